"""The Python blocks of the README's Python section run as they stand."""

import os
import re

import pytest

from conftest import ROOT


def blocks():
    readme = (ROOT / "README.md").read_text(encoding="utf-8")
    section = readme.split("\n## Python\n", 1)[1].split("\n## ", 1)[0]
    return re.findall(r"^```python\n(.*?)^```$", section, re.S | re.M)


BLOCKS = blocks()


def test_the_section_has_blocks():
    assert BLOCKS, os.fspath(ROOT / "README.md")


@pytest.mark.parametrize("block", BLOCKS, ids=[f"block{i}" for i in range(len(BLOCKS))])
def test_readme_block_runs(block, monkeypatch):
    monkeypatch.chdir(ROOT)
    exec(compile(block, "README.md", "exec"), {})
