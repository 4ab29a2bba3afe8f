#!/usr/bin/python3
"""The game's font cut down to the characters the game can show.

The browser build ships this subset instead of the whole Japanese font. The characters are
collected from every string literal in the C++ sources (the tutorial's texts live there too) and
every string in the JSON resources (the furniture catalogue), plus every printable ASCII
character (digits, Latin letters and the marks of the readable numbers such as "1.23E+05").

  font_subset.py build --font FULL.ttf --sources src --resources resources --out SUBSET.ttf
  font_subset.py check --font FULL.ttf --sources src --resources resources --subset SUBSET.ttf

`check` fails, naming each character and the first place it is used, when a character the game
can show is not in the subset, or when the full font itself lacks one (it would show as an empty
box on every platform). Needs fontTools (Debian: python3-fonttools).
"""

import argparse
import json
import pathlib
import re
import sys

from fontTools import subset as ft_subset
from fontTools.ttLib import TTFont

SOURCE_SUFFIXES = (".cpp", ".h")

# Units of 10^(4k) named in the readable-number table past the highest amount play can reach
# (the cap reads "1京"); the font has no glyph for them and no screen ever shows them.
NEVER_SHOWN = {"\U00025771"}  # 10^24

# Tables a subset has no use for: the legacy Apple layout table, vertical metrics.
DROPPED_TABLES = ["mort", "morx", "vhea", "vmtx", "VORG"]


def _decode_escape(body, i):
    """The character of the escape at body[i] (just after the backslash) and the index after."""
    c = body[i]
    simple = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "a": "\a", "b": "\b", "f": "\f",
              "v": "\v", "\\": "\\", "'": "'", '"': '"', "?": "?"}
    if c == "u" or c == "U":
        n = 4 if c == "u" else 8
        return chr(int(body[i + 1:i + 1 + n], 16)), i + 1 + n
    if c == "x":
        m = re.match(r"[0-9a-fA-F]+", body[i + 1:])
        return chr(int(m.group(0), 16)), i + 1 + len(m.group(0))
    if c in "01234567":
        m = re.match(r"[0-7]{1,3}", body[i:])
        return chr(int(m.group(0), 8)), i + len(m.group(0))
    return simple.get(c, c), i + 1


def _unescape(body):
    out, i = [], 0
    while i < len(body):
        if body[i] == "\\":
            ch, i = _decode_escape(body, i + 1)
            out.append(ch)
        else:
            out.append(body[i])
            i += 1
    return "".join(out)


def string_literals(text):
    """Every string literal in C++ source text, unescaped, with its line number; comments and
    character literals are skipped. Handles encoding prefixes and raw strings."""
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "'":
            # A character literal, or a digit separator (1'000): skip to the closing quote only
            # when one follows soon on the same line.
            m = re.compile(r"'(\\.|[^'\\\n]){1,10}'").match(text, i)
            i = m.end() if m and not text[i - 1:i].isalnum() else i + 1
        elif c == '"':
            raw = re.compile(r'(?:u8|u|U|L)?R$').search(text, max(0, i - 3), i)
            if raw and (raw.start() == 0 or not (text[raw.start() - 1].isalnum()
                                                  or text[raw.start() - 1] == "_")):
                delim_end = text.index("(", i)
                closing = ")" + text[i + 1:delim_end] + '"'
                end = text.index(closing, delim_end)
                yield text[delim_end + 1:end], line
                line += text.count("\n", i, end)
                i = end + len(closing)
            else:
                m = re.compile(r'"((?:\\.|[^"\\\n])*)"').match(text, i)
                if not m:
                    raise ValueError(f"unterminated string literal at line {line}")
                yield _unescape(m.group(1)), line
                i = m.end()
        elif c.isalnum() or c == "_":
            m = re.compile(r"\w+").match(text, i)
            i = m.end()
        else:
            i += 1


def _json_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from _json_strings(v)
    elif isinstance(value, dict):
        for v in value.values():
            yield from _json_strings(v)


def collect(sources, resources):
    """Every character the game can show, mapped to the first place ("file:line") it occurs."""
    found = {}
    for ch in map(chr, range(0x20, 0x7F)):
        found[ch] = "printable ASCII"

    def add(text, where):
        for ch in text:
            if ch.isprintable() and ch not in found:
                found[ch] = where

    for path in sorted(p for p in pathlib.Path(sources).rglob("*") if p.suffix in SOURCE_SUFFIXES):
        for literal, line in string_literals(path.read_text(encoding="utf-8")):
            add(literal, f"{path}:{line}")
    for path in sorted(pathlib.Path(resources).rglob("*.json")):
        for text in _json_strings(json.loads(path.read_text(encoding="utf-8"))):
            add(text, str(path))
    return found


def build(font, chars, out):
    options = ft_subset.Options()
    options.drop_tables += DROPPED_TABLES
    options.layout_features = ["*"]
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    subsetter = ft_subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    out = pathlib.Path(out)
    out.parent.mkdir(parents=True, exist_ok=True)
    tmp = out.with_suffix(out.suffix + ".tmp")
    with TTFont(font) as full:
        subsetter.subset(full)
        full.save(tmp)
    tmp.replace(out)


def _cmap(path):
    with TTFont(path, lazy=True) as f:
        return f.getBestCmap()


def check(font, subset_path, found):
    """The lines describing every fault; empty when the subset holds every shown character."""
    full, sub = _cmap(font), _cmap(subset_path)
    faults = []
    for ch, where in sorted(found.items(), key=lambda kv: ord(kv[0])):
        if ch in NEVER_SHOWN:
            continue
        if ord(ch) not in full:
            faults.append(f"U+{ord(ch):04X} {ch!r} ({where}) has no glyph in {font}")
        elif ord(ch) not in sub:
            faults.append(f"U+{ord(ch):04X} {ch!r} ({where}) is missing from {subset_path}")
    return faults


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("command", choices=["build", "check"])
    parser.add_argument("--font", required=True)
    parser.add_argument("--sources", required=True)
    parser.add_argument("--resources", required=True)
    parser.add_argument("--out", help="build: the subset font to write")
    parser.add_argument("--subset", help="check: the subset font to check")
    args = parser.parse_args(argv)

    found = collect(args.sources, args.resources)
    if args.command == "build":
        if not args.out:
            parser.error("build needs --out")
        full = _cmap(args.font)
        build(args.font, [c for c in found if ord(c) in full], args.out)
        return 0
    if not args.subset:
        parser.error("check needs --subset")
    faults = check(args.font, args.subset, found)
    for line in faults:
        print(line, file=sys.stderr)
    print(f"{len(found)} characters, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
