#!/usr/bin/env python3
"""Cuts a TrueType font down to the characters the font atlas bakes, for the browser download.

    subset_font.py FONT OUT GLYPHS_HEADER [CONTENT_DIR]

The ranges come from the atlas's own list (platform/gl/FontAtlasGlyphs.h). Only what the atlas
reads is kept: outlines, metrics and pair kerning; hinting, glyph substitution and the other
layout tables go. Characters in the level data that the atlas does not bake are reported, since
they would draw as '?'. Needs pyftsubset (Debian package fonttools).
"""
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile


def ranges_of(header):
    pairs = re.findall(r"\{\s*0x([0-9A-Fa-f]+)\s*,\s*0x([0-9A-Fa-f]+)\s*\}", header.read_text())
    return [(int(a, 16), int(b, 16)) for a, b in pairs]


def shown_strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from shown_strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from shown_strings(v)


def report_unbaked(content, ranges):
    baked = lambda c: any(a <= ord(c) <= b for a, b in ranges) or c in "\n\r\t"
    for f in sorted(content.rglob("*.json")):
        try:
            data = json.loads(f.read_text(encoding="utf-8"))
        except (OSError, ValueError):
            continue  # the game's own loader names bad files
        odd = sorted({c for s in shown_strings(data) for c in s if not baked(c)})
        if odd:
            codes = ", ".join(f"U+{ord(c):04X}" for c in odd)
            print(f"warning: {f.relative_to(content)} uses {codes}, which the font atlas does not bake",
                  file=sys.stderr)


def main(argv):
    if len(argv) not in (4, 5):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    font, out, header = pathlib.Path(argv[1]), pathlib.Path(argv[2]), pathlib.Path(argv[3])
    ranges = ranges_of(header)
    if not ranges:
        print(f"no glyph ranges found in {header}", file=sys.stderr)
        return 1
    if len(argv) == 5:
        report_unbaked(pathlib.Path(argv[4]), ranges)
    tool = shutil.which("pyftsubset")
    if not tool:
        print("pyftsubset is missing: install the Debian package fonttools", file=sys.stderr)
        return 1
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        unicodes = pathlib.Path(tmp) / "unicodes.txt"
        unicodes.write_text("\n".join(f"U+{a:04X}-{b:04X}" for a, b in ranges) + "\n")
        partial = pathlib.Path(tmp) / "font.ttf"
        subprocess.run([tool, str(font), f"--unicodes-file={unicodes}", f"--output-file={partial}",
                        "--layout-features=kern", "--no-hinting", "--drop-tables+=GSUB,MATH,FFTM,kern",
                        "--name-IDs=0,1,2,3,4,5,6,13,14", "--name-languages=0x409",
                        "--notdef-outline"], check=True)
        shutil.move(str(partial), out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
