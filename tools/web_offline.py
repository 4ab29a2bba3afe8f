#!/usr/bin/python3
"""Makes a built browser folder ready to serve: its service worker, its compressed copies and
its size.

  web_offline.py FOLDER [SHIPPED...] [--template web/sw.js] [--page web/page.js]
                [--budget BYTES] [--report FILE]

SHIPPED are the files and folders, relative to FOLDER, that the site serves (a build folder
holds more); without them, everything in FOLDER.

1. Names the build by a digest of every file it ships, and writes FOLDER/sw.js from the
   template with that name and the list of those files (the page itself as "./"). With
   --page, FOLDER/page.js is written from that file with the name in place of "@BUILD@" (the
   name is the digest of the file as given, so running again gives the same files).
2. Writes beside each file that compresses a gzip copy (.gz) and a brotli copy (.br), which the
   static server hands to a browser that accepts them. Already compressed files (PNG, Ogg) and
   files that would not shrink get none.
3. Reports what a browser downloads on the first visit: every file once, as served with gzip
   and as served with brotli. With --budget, fails when the brotli figure is over it (what
   browsers get from an https:// or localhost site; over plain http to another address they
   offer only gzip).

Deterministic: the same folder gives the same files, byte for byte. Needs Debian's
python3-brotli.
"""

import argparse
import gzip
import hashlib
import json
import pathlib
import sys

import brotli

SERVICE_WORKER = "sw.js"
COMPRESSED_SUFFIXES = (".gz", ".br")
COMPRESSIBLE = {".html", ".js", ".mjs", ".wasm", ".data", ".json", ".webmanifest", ".css",
                ".svg", ".ttf", ".txt", ".wav"}
DEFAULT_TEMPLATE = pathlib.Path(__file__).resolve().parents[1] / "web" / SERVICE_WORKER
BUILD_TOKEN = '"@BUILD@"'


def shipped_files(folder, shipped=None):
    """The files the build ships, as paths relative to the folder, sorted: those named (a
    folder stands for the files in it), or all; not the compressed copies, not the service
    worker itself, not hidden files."""
    if shipped:
        paths = []
        for name in shipped:
            p = folder / name
            if not p.exists():
                raise FileNotFoundError(f"{p} is not there to ship")
            paths += sorted(p.rglob("*")) if p.is_dir() else [p]
    else:
        paths = sorted(folder.rglob("*"))
    out = []
    for path in sorted(set(paths)):
        rel = path.relative_to(folder)
        if not path.is_file() or any(part.startswith(".") for part in rel.parts):
            continue
        if path.suffix in COMPRESSED_SUFFIXES or rel.as_posix() == SERVICE_WORKER:
            continue
        out.append(rel.as_posix())
    return out


def build_name(folder, files):
    digest = hashlib.sha256()
    for rel in files:
        digest.update(rel.encode() + b"\0")
        digest.update(hashlib.sha256((folder / rel).read_bytes()).digest())
    return digest.hexdigest()[:16]


def write_service_worker(folder, files, template, name):
    text = pathlib.Path(template).read_text(encoding="utf-8")
    cached = ["./"] + files
    for token in (BUILD_TOKEN, '"@FILES@"'):
        if text.count(token) != 1:
            raise ValueError(f"{template}: expected {token} exactly once")
    text = text.replace(BUILD_TOKEN, json.dumps(name))
    text = text.replace('"@FILES@"', json.dumps(cached, ensure_ascii=False))
    (folder / SERVICE_WORKER).write_text(text, encoding="utf-8")


def page_text(page):
    text = pathlib.Path(page).read_text(encoding="utf-8")
    if text.count(BUILD_TOKEN) != 1:
        raise ValueError(f"{page}: expected {BUILD_TOKEN} exactly once")
    return text


def compress(path):
    """Writes path.gz and path.br where they are smaller than path; removes stale ones.
    Returns the sizes {"raw", "gzip", "brotli"} as served (the raw size where no copy)."""
    data = path.read_bytes()
    sizes = {"raw": len(data), "gzip": len(data), "brotli": len(data)}
    copies = {}
    if path.suffix in COMPRESSIBLE:
        copies["gzip"] = (".gz", gzip.compress(data, compresslevel=9, mtime=0))
        mode = brotli.MODE_FONT if path.suffix == ".ttf" else brotli.MODE_GENERIC
        copies["brotli"] = (".br", brotli.compress(data, quality=11, mode=mode))
    for kind, suffix in (("gzip", ".gz"), ("brotli", ".br")):
        target = path.with_name(path.name + suffix)
        if kind in copies and len(copies[kind][1]) < len(data):
            target.write_bytes(copies[kind][1])
            sizes[kind] = len(copies[kind][1])
        elif target.exists():
            target.unlink()
    return sizes


def prepare(folder, template=DEFAULT_TEMPLATE, shipped=None, page=None):
    """Steps 1 and 2; returns the report: the build's name, per file sizes and the totals."""
    folder = pathlib.Path(folder)
    if page:
        # The digest covers the page's script as given; the name goes into its copy after.
        text = page_text(page)
        page_copy = folder / pathlib.Path(page).name
        page_copy.write_text(text, encoding="utf-8")
    files = shipped_files(folder, shipped)
    name = build_name(folder, files)
    if page:
        page_copy.write_text(text.replace(BUILD_TOKEN, json.dumps(name)), encoding="utf-8")
    write_service_worker(folder, files, template, name)
    per_file = {rel: compress(folder / rel) for rel in files + [SERVICE_WORKER]}
    totals = {kind: sum(s[kind] for s in per_file.values()) for kind in ("raw", "gzip", "brotli")}
    return {"build": name, "files": per_file, "total": totals}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("shipped", nargs="*")
    parser.add_argument("--template", default=str(DEFAULT_TEMPLATE))
    parser.add_argument("--page", help="the page's script, to be written with the build's name")
    parser.add_argument("--budget", type=int, help="largest first download with brotli, bytes")
    parser.add_argument("--report", help="write the sizes as JSON here")
    args = parser.parse_args(argv)

    report = prepare(args.folder, args.template, args.shipped, args.page)
    if args.report:
        pathlib.Path(args.report).write_text(json.dumps(report, indent=1) + "\n")
    t = report["total"]
    print(f"build {report['build']}: {len(report['files'])} files, first download "
          f"{t['raw']} bytes, {t['gzip']} with gzip, {t['brotli']} with brotli")
    if args.budget is not None and t["brotli"] > args.budget:
        largest = sorted(report["files"].items(), key=lambda kv: -kv[1]["brotli"])[:5]
        print(f"over the budget of {args.budget} bytes by {t['brotli'] - args.budget}; largest: "
              + ", ".join(f"{f} {s['brotli']}" for f, s in largest), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
