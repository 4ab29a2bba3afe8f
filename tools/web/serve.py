#!/usr/bin/env python3
"""Serves the browser build's folder as a plain static site and prints its address; a file's
brotli or gzip copy, where the build wrote one, goes to a browser that accepts it.

usage: serve.py FOLDER [--host 127.0.0.1] [--port 8023]
"""
import argparse
import email.utils
import functools
import http.server
import os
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

    # The build writes a brotli (.br) and a gzip (.gz) copy beside every file that shrinks; a
    # browser that accepts one is sent it, so what travels is what the build's size check counts.
    encodings = ((".br", "br"), (".gz", "gzip"))

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        offered = {e.split(";")[0].strip()
                   for e in self.headers.get("Accept-Encoding", "").split(",")}
        for suffix, name in self.encodings:
            if name not in offered or not os.path.isfile(path) or not os.path.isfile(path + suffix):
                continue
            modified = os.stat(path).st_mtime
            since = self.headers.get("If-Modified-Since")
            if since:
                try:
                    if int(modified) <= email.utils.parsedate_to_datetime(since).timestamp():
                        self.send_response(304)
                        self.end_headers()
                        return None
                except (TypeError, ValueError, OverflowError):
                    pass
            f = open(path + suffix, "rb")
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", name)
            self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
            self.send_header("Last-Modified", self.date_time_string(modified))
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return f
        return super().send_head()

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
