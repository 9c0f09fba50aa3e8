"""A PostgreSQL server of the test's own: initdb into a temporary folder as
an unprivileged user (nobody, when the tests run as root), on a loopback
port, trusting local connections, stopped at the end."""

import os
import pathlib
import pwd
import shutil
import socket
import subprocess
import tempfile

BIN = pathlib.Path("/usr/lib/postgresql/15/bin")


def missing():
    """Why no server can be started; None when one can."""
    if not (BIN / "initdb").is_file():
        return f"no PostgreSQL binaries in {BIN} (scripts/install-deps.sh installs postgresql)"
    return None


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Postgres:
    def __init__(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="rivora-pg-"))
        self.prefix = []
        if os.geteuid() == 0:
            nobody = pwd.getpwnam("nobody")
            os.chown(self.folder, nobody.pw_uid, nobody.pw_gid)
            self.prefix = ["runuser", "-u", "nobody", "--"]
        self.port = free_port()
        data = self.folder / "data"
        self._run(str(BIN / "initdb"), "-D", str(data), "-U", "rivora", "--auth=trust", "-E", "UTF8", "--no-locale")
        options = (
            f"-p {self.port} -k {self.folder} -c listen_addresses=127.0.0.1 -c fsync=off "
            "-c synchronous_commit=off -c full_page_writes=off -c max_connections=200"
        )
        self._run(str(BIN / "pg_ctl"), "-D", str(data), "-o", options, "-l", str(self.folder / "log"), "-w", "start")
        self.started = True

    def _run(self, *command):
        done = subprocess.run([*self.prefix, *command], capture_output=True, text=True, cwd=self.folder)
        if done.returncode != 0:
            raise RuntimeError(f"{command[0]} failed:\n{done.stdout}\n{done.stderr}")

    def database(self, name):
        """The URL of a new database called name."""
        self._run(str(BIN / "createdb"), "-h", "127.0.0.1", "-p", str(self.port), "-U", "rivora", name)
        return f"postgresql://rivora@127.0.0.1:{self.port}/{name}"

    def query(self, database, sql):
        done = subprocess.run(
            [str(BIN / "psql"), "-h", "127.0.0.1", "-p", str(self.port), "-U", "rivora", "-At", "-c", sql, database],
            capture_output=True,
            text=True,
            check=True,
        )
        return done.stdout.splitlines()

    def stop(self):
        subprocess.run(
            [*self.prefix, str(BIN / "pg_ctl"), "-D", str(self.folder / "data"), "-m", "immediate", "stop"],
            capture_output=True,
            cwd=self.folder,
        )
        shutil.rmtree(self.folder, ignore_errors=True)
