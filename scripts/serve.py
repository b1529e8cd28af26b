#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves a folder on 127.0.0.1 until Ctrl+C, for a look at the page; --check only tells
whether the port can be had. A taken port is said in one line, with how to choose another."""
import argparse
import functools
import http.server
import sys


def main():
    parser = argparse.ArgumentParser(prog="python3 scripts/serve.py", description=__doc__)
    parser.add_argument("--check", action="store_true", help="only check that the port is free")
    parser.add_argument("port", type=int)
    parser.add_argument("folder", nargs="?", default=".")
    # An option it does not take is refused as the shell scripts refuse one.
    for argument in sys.argv[1:]:
        if argument.startswith("-") and argument not in ("-h", "--help", "--check"):
            print(f"serve.py: unknown option '{argument}'", parser.format_usage().strip(), "(--help says more)",
                  sep="\n", file=sys.stderr)
            sys.exit(2)
    args = parser.parse_args()
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=args.folder)
    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    except (OSError, OverflowError) as error:
        reason = getattr(error, "strerror", None) or str(error)
        sys.exit(f"web.sh: cannot serve on 127.0.0.1:{args.port}: {reason}."
                 f" Choose another port with PORT=, for example: PORT=8080 bash scripts/web.sh")
    with server:
        if args.check:
            return
        print(f"Serving the page on http://127.0.0.1:{args.port}/ (Ctrl+C stops it)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            print()


if __name__ == "__main__":
    main()
