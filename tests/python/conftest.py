"""Finds the package and the tool of a build tree: RIVORA_BUILD_DIR, else
build/ at the top of the tree. An installed package is used when the build
tree has none."""

import os
import pathlib
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ.get("RIVORA_BUILD_DIR", ROOT / "build"))
CORPUS = ROOT.parent / "shared" / "corpus"

if (BUILD / "python" / "rivora").is_dir():
    sys.path.insert(0, str(BUILD / "python"))

# Every fixture of the C++ tests that is a feed or a page.
FIXTURES = sorted(p for p in ROOT.glob("tests/*/fixtures/*") if p.is_file())


def fixture_id(path):
    return f"{path.parent.parent.name}/{path.name}"


@pytest.fixture(scope="session")
def tool():
    path = BUILD / "tools" / "rivora"
    if not path.is_file():
        pytest.skip(f"no rivora tool in {BUILD}/tools (build the tree first)")
    return path


def corpus_files():
    real = CORPUS / "real"
    return sorted(p for p in real.iterdir() if p.is_file()) if real.is_dir() else []


@pytest.fixture(scope="module")
def postgres():
    """A PostgreSQL server of the module's own, stopped at its end."""
    import pgserver

    reason = pgserver.missing()
    if reason:
        pytest.skip(reason)
    server = pgserver.Postgres()
    yield server
    server.stop()
