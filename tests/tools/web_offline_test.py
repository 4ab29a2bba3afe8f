#!/usr/bin/python3
"""The browser folder's preparation: the service worker's list and build name, the compressed
copies, and the size budget."""

import gzip
import json
import pathlib
import re
import sys
import tempfile
import unittest

import brotli

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import web_offline  # noqa: E402


def worker_constants(folder):
    text = (folder / "sw.js").read_text(encoding="utf-8")
    build = json.loads(re.search(r"const BUILD = (.*);", text).group(1))
    files = json.loads(re.search(r"const FILES = (.*);", text).group(1))
    return build, files


class WebOfflineTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.folder = pathlib.Path(self.tmp.name) / "web"
        (self.folder / "icons").mkdir(parents=True)
        (self.folder / "index.html").write_text("<!doctype html>" + "<p>ハム</p>" * 200)
        (self.folder / "game.wasm").write_bytes(bytes(range(256)) * 64)
        (self.folder / "icons" / "icon-192.png").write_bytes(b"\x89PNG" + bytes(100))
        (self.folder / ".hidden").write_text("not shipped")

    def tearDown(self):
        self.tmp.cleanup()

    def test_the_worker_caches_every_shipped_file_and_the_page(self):
        report = web_offline.prepare(self.folder)
        build, files = worker_constants(self.folder)
        self.assertEqual(files, ["./", "game.wasm", "icons/icon-192.png", "index.html"])
        self.assertEqual(build, report["build"])
        self.assertNotIn("@", (self.folder / "sw.js").read_text())

    def test_only_the_named_files_and_folders_ship(self):
        (self.folder / "libgame.a").write_bytes(b"build output, not for the site")
        web_offline.prepare(self.folder, shipped=["index.html", "icons"])
        _, files = worker_constants(self.folder)
        self.assertEqual(files, ["./", "icons/icon-192.png", "index.html"])
        self.assertFalse((self.folder / "libgame.a.br").exists())
        with self.assertRaises(FileNotFoundError):
            web_offline.prepare(self.folder, shipped=["missing.js"])

    def test_the_page_script_is_given_the_build_name_again_on_every_run(self):
        page = pathlib.Path(self.tmp.name) / "page.js"
        page.write_text('const kBuild = "@BUILD@";\n')
        names = [web_offline.prepare(self.folder, page=page)["build"] for _ in range(2)]
        self.assertEqual(names[0], names[1])
        self.assertEqual((self.folder / "page.js").read_text(),
                         f'const kBuild = "{names[0]}";\n')
        self.assertIn("page.js", worker_constants(self.folder)[1])
        page.write_text('const kBuild = "@BUILD@";  // changed\n')
        self.assertNotEqual(web_offline.prepare(self.folder, page=page)["build"], names[0])
        page.write_text("no name here\n")
        with self.assertRaises(ValueError):
            web_offline.prepare(self.folder, page=page)

    def test_the_build_name_changes_with_any_file_and_only_then(self):
        first = web_offline.prepare(self.folder)["build"]
        self.assertEqual(web_offline.prepare(self.folder)["build"], first)  # copies ignored
        (self.folder / "icons" / "icon-192.png").write_bytes(b"\x89PNG" + bytes(101))
        self.assertNotEqual(web_offline.prepare(self.folder)["build"], first)

    def test_compressed_copies_hold_the_file_and_only_where_they_help(self):
        report = web_offline.prepare(self.folder)
        for name in ("index.html", "game.wasm", "sw.js"):
            data = (self.folder / name).read_bytes()
            self.assertEqual(gzip.decompress((self.folder / (name + ".gz")).read_bytes()), data)
            self.assertEqual(brotli.decompress((self.folder / (name + ".br")).read_bytes()), data)
            self.assertLess(report["files"][name]["brotli"], len(data))
        self.assertFalse((self.folder / "icons" / "icon-192.png.gz").exists())
        png = report["files"]["icons/icon-192.png"]
        self.assertEqual(png["gzip"], png["raw"])
        total = report["total"]
        self.assertEqual(total["gzip"], sum(f["gzip"] for f in report["files"].values()))

    def test_a_file_that_stopped_compressing_loses_its_stale_copy(self):
        web_offline.prepare(self.folder)
        (self.folder / "game.wasm").write_bytes(b"x")  # too small to shrink
        web_offline.prepare(self.folder)
        self.assertFalse((self.folder / "game.wasm.gz").exists())
        self.assertFalse((self.folder / "game.wasm.br").exists())

    def test_the_budget_fails_the_step_when_the_download_is_too_big(self):
        total = web_offline.prepare(self.folder)["total"]["brotli"]
        self.assertEqual(web_offline.main([str(self.folder), "--budget", str(total)]), 0)
        self.assertEqual(web_offline.main([str(self.folder), "--budget", str(total - 1)]), 1)


if __name__ == "__main__":
    unittest.main()
