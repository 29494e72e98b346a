#!/usr/bin/python3
"""Stages the content the page downloads: a copy of assets/ made lighter for a phone's link.

Usage: web/stage-assets.py ASSETS SOURCE-DIR... OUT

- The fonts keep only the characters the game can show: Latin with its accents (Latin-1, Latin
  Extended-A and the Romanian comma letters), the replacement character that the engine draws for any
  other, and every character of the game's own texts (the string literals of SOURCE-DIR's C++
  files). Every name record stays, the copyright and the licence among them; a font whose licence
  reserves its name (the SIL Open Font License's Reserved Font Names) takes another one once cut.
- The sounds are the Ogg Vorbis files beside the MP3 ones (the engine plays X.ogg when X.mp3 is not
  shipped): smaller, and decoded without the MP3 encoder's delay and padding, so the sea loops without
  a gap in the page's decoder.
- The sprite sheets (a PNG with its .plist beside it) are cut to a palette of 256 colours with alpha
  (pngquant) where that keeps them within its quality 80 (the flat art shows no difference at its
  size; a sheet it cannot keep so stays as it is, as the diver's blurred frames do); every other
  picture, and such a sheet, is recompressed without loss (optipng, colour type and bit depth kept).
  The tile sets stay exact: a map may name one of their colours as transparent.
- What the page never reads stays out: the licences file (each font carries its own) and the course
  template.
"""
import logging
import pathlib
import re
import shutil
import subprocess
import sys

from fontTools import subset

LATIN = [(0x20, 0x7E), (0xA0, 0x17F), (0x218, 0x21B)]
REPLACEMENT_CHARACTER = 0xFFFD
LEFT_OUT = {"LICENSES", "CourseTemplate"}

RESERVED_NAMES = re.compile(r'Reserved Font Names? ((?:"[^"]+"(?:,? (?:and )?)?)+)')
FAMILY_NAME_IDS = {1, 3, 4, 6, 16, 18, 21}
RENAMED_AS = "Brisavel"

STRING_LITERAL = re.compile(r'(?:u8)?"((?:[^"\\\n]|\\.)*)"')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
UNICODE_ESCAPE = re.compile(r'\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})')


def text_characters(source_dirs):
    """The code points above ASCII in the string literals of the C++ files under source_dirs."""
    found = set()
    for directory in source_dirs:
        for path in sorted(pathlib.Path(directory).rglob("*")):
            if path.suffix not in (".cpp", ".h"):
                continue
            code = COMMENT.sub("", path.read_text(encoding="utf-8"))
            for literal in STRING_LITERAL.finditer(code):
                text = literal.group(1)
                found.update(int(a or b, 16) for a, b in UNICODE_ESCAPE.findall(text))
                found.update(ord(c) for c in UNICODE_ESCAPE.sub("", text) if ord(c) > 0x7E)
    return found


def rename_reserved(font):
    """Replaces each Reserved Font Name that the copyright notice declares in the family's names."""
    notice = font["name"].getDebugName(0) or ""
    declared = RESERVED_NAMES.search(notice)
    if not declared:
        return
    reserved = re.findall(r'"([^"]+)"', declared.group(1))
    for record in font["name"].names:
        if record.nameID not in FAMILY_NAME_IDS:
            continue
        text = record.toUnicode()
        for name in reserved:
            text = text.replace(name, RENAMED_AS)
        record.string = text


def subset_font(source, target, code_points):
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    font = subset.load_font(str(source), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(code_points))
    subsetter.subset(font)
    rename_reserved(font)
    subset.save_font(font, str(target), options)


PNGQUANT_KEPT_AS_IS = (98, 99)  # not smaller, or not within the quality asked for


def recompress_png(source, target):
    subprocess.run(["optipng", "-quiet", "-o2", "-nc", "-nb", "-out", str(target), str(source)],
                   check=True)


def quantize_sheet(source, target):
    done = subprocess.run(["pngquant", "--quality", "80-100", "--speed", "1", "--strip", "--skip-if-larger",
                           "--force", "--output", str(target), str(source)])
    if done.returncode in PNGQUANT_KEPT_AS_IS:
        recompress_png(source, target)
    elif done.returncode != 0:
        sys.exit(f"stage-assets.py: pngquant failed on {source} ({done.returncode})")


def stage(assets, source_dirs, out):
    code_points = {c for low, high in LATIN for c in range(low, high + 1)}
    code_points.add(REPLACEMENT_CHARACTER)
    code_points |= text_characters(source_dirs)
    if out.exists():
        shutil.rmtree(out)
    for source in sorted(assets.rglob("*")):
        relative = source.relative_to(assets)
        if relative.parts[0] in LEFT_OUT or source.is_dir():
            continue
        if source.suffix == ".mp3" and source.with_suffix(".ogg").exists():
            continue
        target = out / relative
        target.parent.mkdir(parents=True, exist_ok=True)
        if source.suffix == ".ttf":
            subset_font(source, target, code_points)
        elif source.suffix == ".png" and source.with_suffix(".plist").exists():
            quantize_sheet(source, target)
        elif source.suffix == ".png":
            recompress_png(source, target)
        else:
            shutil.copyfile(source, target)


def main(arguments):
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # not a line per table it drops
    if len(arguments) < 3:
        sys.exit("usage: stage-assets.py ASSETS SOURCE-DIR... OUT")
    stage(pathlib.Path(arguments[0]), arguments[1:-1], pathlib.Path(arguments[-1]))


if __name__ == "__main__":
    main(sys.argv[1:])
