"""The native module, built against the Rivora library pkg-config finds
(PKG_CONFIG_PATH=PREFIX/lib/pkgconfig after cmake --install)."""

import pathlib
import shlex
import subprocess

from pybind11.setup_helpers import Pybind11Extension, build_ext
from setuptools import setup


def pkg_config(*args, package="rivora"):
    try:
        run = subprocess.run(["pkg-config", *args, package], check=True, capture_output=True, text=True)
    except (OSError, subprocess.CalledProcessError) as error:
        raise SystemExit(
            "rivora: pkg-config finds no Rivora library. Install it first (cmake --install build "
            "--prefix PREFIX) and set PKG_CONFIG_PATH=PREFIX/lib/pkgconfig"
        ) from error
    return run.stdout.strip()


def has_network():
    return subprocess.run(["pkg-config", "--exists", "rivora-network"]).returncode == 0


libdir = pkg_config("--variable=libdir")
sources = ["src/module.cpp", "src/model.cpp"]
# Python names a member "slots", which Qt would take for its keyword.
macros = [("QT_NO_KEYWORDS", None)]
cflags = shlex.split(pkg_config("--cflags"))
libs = shlex.split(pkg_config("--libs"))
# rivora.fetch writes its results with the tool's code, so it is built from
# a source tree that has the tool's folder beside this one.
tools = pathlib.Path(__file__).resolve().parent.parent / "tools"
if (tools / "resultjson.cpp").is_file() and has_network():
    sources += ["src/fetch.cpp", "../tools/feedoutput.cpp", "../tools/resultjson.cpp"]
    macros += [("RIVORA_PYTHON_FETCH", None), ("RIVORA_PYTHON_VERSION", f'"{pkg_config("--modversion")}"')]
    cflags += shlex.split(pkg_config("--cflags", package="rivora-network")) + [f"-I{tools}"]
    libs = shlex.split(pkg_config("--libs", package="rivora-network")) + libs
extension = Pybind11Extension(
    "rivora._rivora",
    sources,
    cxx_std=17,
    define_macros=macros,
    extra_compile_args=cflags,
    extra_link_args=libs + [f"-Wl,-rpath,{libdir}"],
)

setup(version=pkg_config("--modversion"), ext_modules=[extension], cmdclass={"build_ext": build_ext})
