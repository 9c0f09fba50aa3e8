"""The package as a user installs it: cmake --install into a prefix, read
through PYTHONPATH, and pip install in a virtual environment, built against
the installed library with no package index."""

import os
import re
import shutil
import subprocess
import sys

import pytest

from conftest import BUILD, ROOT

FEED = b'<rss version="2.0"><channel><title>Installed</title><item><title>One</title></item></channel></rss>'
CHECK = (
    "import sys, rivora, rivora.feedparser\n"
    "data = sys.stdin.buffer.read()\n"
    "print(rivora.__file__)\n"
    "print(rivora.parse(data)['title'], rivora.feedparser.parse(data).entries[0].title,\n"
    "      [r['outcome'] for r in rivora.fetch(['http://'])])\n"
)


def run(command, **kwargs):
    done = subprocess.run(command, capture_output=True, text=True, **kwargs)
    assert done.returncode == 0, f"{command}:\n{done.stdout}\n{done.stderr}"
    return done.stdout


def clean_environment(**extra):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("PYTHON", "VIRTUAL_ENV"))}
    env.update(extra)
    return env


def check(python, env):
    done = subprocess.run([str(python), "-c", CHECK], input=FEED, capture_output=True, env=env, cwd="/")
    assert done.returncode == 0, done.stderr.decode()
    path, values = done.stdout.decode().splitlines()
    assert values == "Installed One ['RetrieverError']"
    return path


@pytest.fixture(scope="module")
def prefix(tmp_path_factory):
    if not (BUILD / "python" / "rivora").is_dir():
        pytest.skip(f"no Python package in {BUILD}")
    prefix = tmp_path_factory.mktemp("prefix")
    output = run(["cmake", "--install", str(BUILD), "--prefix", str(prefix)])
    (folder,) = re.findall(r"Python package rivora: (\S+)", output)
    return prefix, folder


def test_cmake_install_and_pythonpath(prefix):
    prefix, folder = prefix
    assert folder.startswith(str(prefix))
    path = check(sys.executable, clean_environment(PYTHONPATH=folder))
    assert path == os.path.join(folder, "rivora", "__init__.py")
    for name in ("py.typed", "__init__.pyi", "feedparser.py", "feedparser.pyi"):
        assert os.path.isfile(os.path.join(folder, "rivora", name))


def test_pip_install_in_a_virtual_environment(prefix, tmp_path):
    prefix, _ = prefix
    if shutil.which("pkg-config") is None:
        pytest.skip("no pkg-config")
    venv = tmp_path / "venv"
    made = subprocess.run([sys.executable, "-m", "venv", "--system-site-packages", str(venv)], capture_output=True)
    if made.returncode != 0:
        pytest.skip(f"no venv with pip: {made.stderr.decode()}")
    # A copy: pip builds in the source folder; rivora.fetch takes the
    # tool's JSON from the folder beside it.
    source = tmp_path / "python"
    shutil.copytree(ROOT / "python", source, ignore=shutil.ignore_patterns("build", "*.egg-info", "__pycache__"))
    shutil.copytree(ROOT / "tools", tmp_path / "tools")
    env = clean_environment(PKG_CONFIG_PATH=str(prefix / "lib" / "pkgconfig"), PIP_NO_INDEX="1")
    run([str(venv / "bin" / "pip"), "install", "--no-build-isolation", "--no-index", str(source)], env=env)
    path = check(venv / "bin" / "python", clean_environment())
    assert path.startswith(str(venv))
