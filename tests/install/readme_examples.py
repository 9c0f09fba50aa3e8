"""Checks that every C++ block of the README is part of a program under
examples/, which the install test builds and runs: a snippet that does not
compile then fails the suite.

usage: readme_examples.py README EXAMPLES_DIR
"""
import os
import re
import sys
import textwrap


def blocks(readme):
    return re.findall(r'^```cpp\n(.*?)^```$', readme, re.S | re.M)


def lines_of(text):
    return textwrap.dedent(text).rstrip('\n').split('\n')


def contains(program, block):
    """Whether the block's lines stand in the program, in a row, each at the
    same indentation relative to the first."""
    want = lines_of(block)
    have = program.split('\n')
    for start in range(len(have) - len(want) + 1):
        if lines_of('\n'.join(have[start:start + len(want)])) == want:
            return True
    return False


def main():
    readme_path, examples = sys.argv[1], sys.argv[2]
    with open(readme_path, encoding='utf-8') as f:
        readme = f.read()
    programs = {}
    for name in sorted(os.listdir(examples)):
        if name.endswith('.cpp'):
            with open(os.path.join(examples, name), encoding='utf-8') as f:
                programs[name] = f.read()
    found = blocks(readme)
    missing = [b for b in found if not any(contains(p, b) for p in programs.values())]
    for block in missing:
        print('README block in no file of examples/:\n' + block)
    print('%d C++ blocks, %d in examples/' % (len(found), len(found) - len(missing)))
    sys.exit(1 if missing or not found else 0)


if __name__ == '__main__':
    main()
