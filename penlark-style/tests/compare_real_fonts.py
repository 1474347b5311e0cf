#!/usr/bin/python3
# Compares what sfnt-dump reads from every face of the installed Debian font
# packages (fonts-liberation2, fonts-crosextra-carlito, fonts-noto-core) with
# fontTools, the reader behind ttx: head, maxp, hhea, OS/2 and the Unicode
# character map; and the advances of Latin and Cyrillic letters with
# hb-shape, features that change glyphs or positions switched off.
#
#   compare_real_fonts.py SFNT_DUMP FOLDER...
import os
import re
import subprocess
import sys

from fontTools.ttLib import TTFont

LETTERS = [c for c in range(0x41, 0x5B)] + [c for c in range(0x61, 0x7B)] + list(range(0x410, 0x450))
HB = re.compile(r"(\d+)=\d+(?:@-?\d+,-?\d+)?\+(-?\d+)")


def dump(tool, path):
    out = subprocess.run([tool, path] + ["%x" % c for c in LETTERS], check=True, capture_output=True,
                         text=True).stdout
    faces, face = [], None
    for line in out.splitlines():
        key, _, rest = line.partition(" ")
        if key == "face":
            face = {"parsed": rest.endswith("ok")}
            faces.append(face)
        elif key in ("cmap", "advances"):
            face[key] = {int(c, 16): int(v) for c, v in (item.split(":") for item in rest.split())}
        else:
            face[key] = rest.split()
    return faces


def expected(path, index):
    font = TTFont(path, fontNumber=index, lazy=True)
    head, maxp, hhea = font["head"], font["maxp"], font["hhea"]
    facts = {
        "head": [str(head.unitsPerEm), str(head.macStyle)],
        "maxp": [str(maxp.numGlyphs)],
        "hhea": [str(hhea.ascent), str(hhea.descent), str(hhea.lineGap), str(hhea.numberOfHMetrics)],
    }
    if "OS/2" in font:
        os2 = font["OS/2"]
        facts["os2"] = [str(v) for v in (os2.version, os2.usWeightClass, os2.usWidthClass, os2.fsSelection,
                                         os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap,
                                         os2.usWinAscent, os2.usWinDescent)]
    else:
        facts["os2"] = ["-"]
    best = font.getBestCmap() or {}
    cmap = {}
    for cp, name in best.items():
        gid = font.getGlyphID(name)
        if gid != 0 and cp < 0x40000:
            cmap[cp] = gid
    facts["cmap"] = cmap
    return facts


def shaped_advances(path, index, face):
    letters = [c for c in LETTERS if c in face["cmap"]]
    if not letters:
        return {}
    out = subprocess.run(["hb-shape", "--no-glyph-names", "--face-index=%d" % index,
                          "--features=-kern,-liga,-clig,-calt", path, "".join(map(chr, letters))],
                         check=True, capture_output=True, text=True).stdout
    glyphs = HB.findall(out)
    if len(glyphs) != len(letters):
        return None  # the font composes or decomposes: nothing to compare glyph by glyph
    return {c: int(advance) for c, (_, advance) in zip(letters, glyphs)}


def main():
    tool, folders = sys.argv[1], sys.argv[2:]
    failures, faces_seen = [], 0
    for folder in folders:
        for name in sorted(os.listdir(folder)):
            if not name.lower().endswith((".ttf", ".otf", ".ttc", ".otc")):
                continue
            path = os.path.join(folder, name)
            for index, face in enumerate(dump(tool, path)):
                faces_seen += 1
                where = "%s#%d" % (path, index)
                if not face["parsed"]:
                    failures.append(where + ": not parsed")
                    continue
                want = expected(path, index)
                for key in ("head", "maxp", "hhea", "os2", "cmap"):
                    if face[key] != want[key]:
                        failures.append("%s: %s differs" % (where, key))
                shaped = shaped_advances(path, index, face)
                if shaped is not None and shaped != {c: a for c, a in face["advances"].items() if c in shaped}:
                    failures.append(where + ": advances differ from hb-shape")
    for failure in failures:
        print(failure)
    print("%d faces compared, %d differences" % (faces_seen, len(failures)))
    return 1 if failures or faces_seen == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
