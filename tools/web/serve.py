#!/usr/bin/env python3
"""Serves the browser build's folder as a plain static site and prints its address.

usage: serve.py FOLDER [--host 127.0.0.1] [--port 8023]
"""
import argparse
import functools
import http.server
import socket


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".json": "application/json",
        ".webmanifest": "application/manifest+json",
    }

    def end_headers(self):
        # Every build is new: the browser asks again rather than keeping an old game.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()


def network_address():
    """This machine's address on its network (the one a phone beside it would use)."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        try:
            probe.connect(("192.0.2.1", 9))  # no packet is sent: this only picks the route
            return probe.getsockname()[0]
        except OSError:
            return socket.gethostbyname(socket.gethostname())


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8023)
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer((args.host, args.port), handler) as server:
        shown = args.host
        if args.host in ("0.0.0.0", ""):
            shown = network_address()
        print(f"hamster-mine: serving {args.folder} at http://{shown}:{args.port}/ (Ctrl-C stops)",
              flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
