#!/usr/bin/python3
"""Builds every picture of the game: five sprite sheets (PNG atlas + property list) and two image
files, all written into the asset folder given as the only argument; and the icons of the desktop
entry and of the web page beside it."""

import pathlib
import sys

import atlas
import boat
import common
import course_buttons
import diver
import files
import howto

# Sheet name -> (module giving its sources, frames whose darkened copy is the "…Selected.png").
SHEETS = {
    "SailBoatImages": (boat, []),
    "CommonGraphics": (common, []),
    "CourseButtons": (course_buttons, course_buttons.PRESSED_VARIANTS),
    "ScubaDiver": (diver, []),
    "HowToPlayRules": (howto, []),
}


def sheet_frames(module, pressed):
    frames = atlas.rasterise_all(module.sources())
    for name in pressed:
        frames[name.replace(".png", "Selected.png")] = atlas.darkened(frames[name])
    return frames


def main(asset_dir):
    asset_dir = pathlib.Path(asset_dir)
    for sheet, (module, pressed) in SHEETS.items():
        frames = sheet_frames(module, pressed)
        width, height = atlas.write_sheet(frames, asset_dir / f"{sheet}.plist", f"{sheet}.png")
        print(f"art: assets/{sheet}.plist: {len(frames)} frames in a {width} x {height} atlas")
    for name, image in atlas.rasterise_all(files.sources()).items():
        atlas.save_png(image, asset_dir / name)
        print(f"art: assets/{name}: {image.width} x {image.height}")
    write_icon(asset_dir.parent / "desktop" / "brisavel.png", files.ICON_SIZE)
    for size in WEB_ICON_SIZES:
        write_icon(asset_dir.parent / "web" / "icons" / f"icon-{size}.png", size)


# What browsers ask of an installable page's manifest: 192 for the home screen, 512 for the splash.
WEB_ICON_SIZES = (192, 512)


def write_icon(path, size):
    """The desktop entry's or the web page's icon, beside the program or the page; not game content."""
    path.parent.mkdir(parents=True, exist_ok=True)
    atlas.save_png(atlas.rasterise(files.icon_svg(), size, size), path)
    print(f"art: {path.name}: {size} x {size}")


if __name__ == "__main__":
    main(sys.argv[1])
