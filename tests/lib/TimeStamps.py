#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""An RFC 3161 time-stamp authority on 127.0.0.1 for the signing tests: each request POSTed
is answered by `openssl ts -reply` with the test's own TSA key.

  TimeStamps.py CONFIG
      CONFIG: an openssl configuration whose [tsa] section names the signer, its key and
      chain. Prints the port it serves on, then serves until ended.
"""
import http.server
import subprocess
import sys
import tempfile


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        with tempfile.NamedTemporaryFile() as request:
            request.write(query)
            request.flush()
            result = subprocess.run(["openssl", "ts", "-reply", "-config", sys.argv[1], "-queryfile",
                                     request.name], capture_output=True)
        if result.returncode != 0:
            self.send_error(500, result.stderr.decode(errors="replace")[:200])
            return
        self.send_response(200)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(result.stdout)))
        self.end_headers()
        self.wfile.write(result.stdout)

    def log_message(self, *args):
        pass


def main(argv):
    if len(argv) != 2 or argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(argv) == 2 else 2
    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
