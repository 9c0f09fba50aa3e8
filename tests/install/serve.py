"""Serves one file on a loopback port and runs a program with its URL.

usage: serve.py [--twice] FILE PROGRAM [ARG...]; "{url}" in an ARG becomes
the file's URL. Prints the program's output and exits with its status;
--twice runs it twice against the same URL, the outputs apart by a line "--".
"""
import http.server
import subprocess
import sys
import threading


def main():
    arguments = sys.argv[1:]
    runs = 1
    if arguments[0] == '--twice':
        runs, arguments = 2, arguments[1:]
    path, command = arguments[0], arguments[1:]
    with open(path, 'rb') as f:
        body = f.read()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            self.send_response(200)
            self.send_header('Content-Type', 'application/rss+xml')
            self.send_header('ETag', '"example"')
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = 'http://127.0.0.1:%d/feed.xml' % server.server_address[1]
    try:
        for run in range(runs):
            done = subprocess.run([a.replace('{url}', url) for a in command], capture_output=True, text=True,
                                  timeout=60)
            if run:
                sys.stdout.write('--\n')
            sys.stdout.write(done.stdout)
            sys.stderr.write(done.stderr)
            if done.returncode:
                break
    finally:
        server.shutdown()
    sys.exit(done.returncode)


if __name__ == '__main__':
    main()
