#!/usr/bin/python3
"""The font subset tool: which characters it finds in C++ sources and JSON resources, and what
its check reports. Run with the path of the game's full font as the one argument."""

import json
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import font_subset  # noqa: E402

FULL_FONT = None


def literals(source):
    return [text for text, _ in font_subset.string_literals(source)]


class StringLiteralsTest(unittest.TestCase):
    def test_finds_the_texts_and_only_the_texts(self):
        cases = [
            ('SetText("はい");', ["はい"]),
            ('// "コメント"\nf("本文");', ["本文"]),
            ('/* "ブロック" \n "二行" */ g("残り");', ["残り"]),
            ('a = "x // y"; // "no"', ["x // y"]),
            ('q = \'"\'; s = "引用";', ["引用"]),       # a quote in a character literal
            ("n = 1'000'000; t = \"万\";", ["万"]),     # digit separators
            ('u8"八" u"十" U"百" L"千"', ["八", "十", "百", "千"]),
            ('R"(生の"文字"列)"', ['生の"文字"列']),
            ('u8R"xy(区切り)" )xy"', ['区切り)" ']),
            ('"\\u00d7 \\U0001F600 \\x41 \\101 \\n \\""', ['\u00d7 \U0001F600 A A \n "']),
            ('"連結" "される"', ["連結", "される"]),
            ('#include "platform/ui.h"', ["platform/ui.h"]),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(literals(source), expected)

    def test_line_numbers_count_lines_inside_comments_and_raw_strings(self):
        source = '/*\n\n*/ R"(\n)" \n"三行目の後"'
        self.assertEqual(list(font_subset.string_literals(source))[-1], ("三行目の後", 5))

    def test_an_unterminated_literal_is_an_error_not_a_silent_gap(self):
        with self.assertRaises(ValueError):
            literals('f("閉じない);\n')


class CollectAndCheckTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        root = pathlib.Path(self.dir.name)
        (root / "src" / "deep").mkdir(parents=True)
        (root / "res" / "Data").mkdir(parents=True)
        (root / "src" / "deep" / "scene.cpp").write_text(
            '// 注釈は数えない\nShow("採掘");\n', encoding="utf-8")
        (root / "src" / "units.h").write_text('constexpr auto u = "万";\n', encoding="utf-8")
        (root / "src" / "notes.txt").write_text('"読まない"', encoding="utf-8")
        (root / "res" / "Data" / "list.json").write_text(
            json.dumps({"items": [{"name": "木のタンス", "value": 5}]}), encoding="utf-8")
        self.src, self.res = str(root / "src"), str(root / "res")
        self.subset = str(root / "out" / "subset.ttf")

    def tearDown(self):
        self.dir.cleanup()

    def test_collects_sources_json_and_ascii_but_not_comments_or_other_files(self):
        found = font_subset.collect(self.src, self.res)
        for ch in "採掘万木のタンス0aZ.E+%":
            self.assertIn(ch, found)
        for ch in "注釈読":
            self.assertNotIn(ch, found)
        self.assertTrue(found["採"].endswith("scene.cpp:2"))
        self.assertTrue(found["木"].endswith("list.json"))

    def test_check_passes_on_a_built_subset_and_names_what_is_missing(self):
        found = font_subset.collect(self.src, self.res)
        font_subset.build(FULL_FONT, [c for c in found if c != "掘"], self.subset)
        faults = font_subset.check(FULL_FONT, self.subset, found)
        self.assertEqual(len(faults), 1)
        self.assertIn("U+6398", faults[0])
        self.assertIn("scene.cpp:2", faults[0])

        font_subset.build(FULL_FONT, found, self.subset)
        self.assertEqual(font_subset.check(FULL_FONT, self.subset, found), [])

    def test_a_character_the_font_lacks_is_a_fault_unless_never_shown(self):
        found = font_subset.collect(self.src, self.res)
        font_subset.build(FULL_FONT, found, self.subset)
        found["\u00e9"] = "menu.cpp:7"
        for ch in font_subset.NEVER_SHOWN:
            found[ch] = "units.cpp:1"
        faults = font_subset.check(FULL_FONT, self.subset, found)
        self.assertEqual(len(faults), 1)
        self.assertIn("U+00E9", faults[0])
        self.assertIn("has no glyph", faults[0])


if __name__ == "__main__":
    FULL_FONT = sys.argv.pop(1)
    unittest.main()
