"""The native module, built against the Rivora library pkg-config finds
(PKG_CONFIG_PATH=PREFIX/lib/pkgconfig after cmake --install)."""

import shlex
import subprocess

from pybind11.setup_helpers import Pybind11Extension, build_ext
from setuptools import setup


def pkg_config(*args):
    try:
        run = subprocess.run(["pkg-config", *args, "rivora"], check=True, capture_output=True, text=True)
    except (OSError, subprocess.CalledProcessError) as error:
        raise SystemExit(
            "rivora: pkg-config finds no Rivora library. Install it first (cmake --install build "
            "--prefix PREFIX) and set PKG_CONFIG_PATH=PREFIX/lib/pkgconfig"
        ) from error
    return run.stdout.strip()


libdir = pkg_config("--variable=libdir")
extension = Pybind11Extension(
    "rivora._rivora",
    ["src/module.cpp", "src/model.cpp"],
    cxx_std=17,
    # Python names a member "slots", which Qt would take for its keyword.
    define_macros=[("QT_NO_KEYWORDS", None)],
    extra_compile_args=shlex.split(pkg_config("--cflags")),
    extra_link_args=shlex.split(pkg_config("--libs")) + [f"-Wl,-rpath,{libdir}"],
)

setup(version=pkg_config("--modversion"), ext_modules=[extension], cmdclass={"build_ext": build_ext})
