#!/usr/bin/python3
"""Puts the built sprites together as the race shows them, at actual size on the sea tiles: boats
on three points of sailing with the sail frame and mirroring the game picks, buoys in their three
states with the next buoy's arrow, a starfish and a diver. race_preview.py ASSET_DIR OUT.png

The sail's angle, frame and mirroring follow the game's rules, so a sail bellying to windward or
a frame out of order shows up here."""

import math
import pathlib
import plistlib
import sys

from PIL import Image

WIDTH, HEIGHT = 1100, 560
SEA = (71, 152, 237, 255)
TWO_PI = 2 * math.pi


class Sheets:
    """Frames by name from every sheet of the asset folder."""

    def __init__(self, asset_dir):
        self.frames = {}
        for plist_path in sorted(asset_dir.glob("*.plist")):
            root = plistlib.loads(plist_path.read_bytes())
            if "frames" not in root:
                continue
            atlas = Image.open(plist_path.parent / root["metadata"]["textureFileName"])
            atlas = atlas.convert("RGBA")
            for name, r in root["frames"].items():
                self.frames[name] = atlas.crop((r["x"], r["y"], r["x"] + r["width"],
                                                r["y"] + r["height"]))

    def __getitem__(self, name):
        return self.frames[name]


def draw(canvas, image, x, y, rotation=0.0, mirrored=False):
    """Draws a centre-anchored sprite at (x, y) (y up), rotated clockwise by `rotation` degrees,
    mirrored vertically first when asked (the node's scale y = -1)."""
    if mirrored:
        image = image.transpose(Image.FLIP_TOP_BOTTOM)
    turned = image.rotate(-rotation, resample=Image.BICUBIC, expand=True)
    canvas.alpha_composite(turned, (round(x - turned.width / 2),
                                    round(HEIGHT - y - turned.height / 2)))


def sail_delta(wind, hull):
    """The sail's angle to the hull for a wind and hull angle (the boat's rule)."""
    a = math.fmod(math.atan2(wind[1], wind[0]) - hull, TWO_PI)
    if a > math.pi:
        a -= TWO_PI
    elif a < -math.pi:
        a += TWO_PI
    k = abs(math.cos(a / 2)) ** 500
    c = (math.pi - abs(a)) / 2.5 * (1 - k)
    return math.pi - c if a >= 0 else c - math.pi


def sail_frame(wind, sail_angle):
    """The frame name and mirroring for a sail angle in a wind (the sail's rule)."""
    w = math.atan2(wind[1], wind[0])
    a = math.fmod(sail_angle - w, TWO_PI)
    if a < 0:
        a += TWO_PI
    v = 4 * abs(math.sin(a) * math.hypot(*wind))
    index = int(v / 0.5) if v <= 19 else 38
    return f"Sail_{1 + index // 2:02d}_{index % 2 * 5}.png", a < math.pi


def draw_boat(canvas, sheets, x, y, hull, wind):
    rotation = -math.degrees(hull)
    draw(canvas, sheets["Boat.png"], x, y, rotation)
    draw(canvas, sheets["Rudder.png"], x - 85 * math.cos(hull), y - 85 * math.sin(hull), rotation)
    sail_angle = hull + sail_delta(wind, hull)
    name, mirrored = sail_frame(wind, sail_angle)
    draw(canvas, sheets[name], x, y, -math.degrees(sail_angle), mirrored)
    return name


def sea(asset_dir):
    canvas = Image.new("RGBA", (WIDTH, HEIGHT), SEA)
    tiles_path = asset_dir / "TileMaps" / "sea_tiles.png"
    if tiles_path.exists():
        tile = Image.open(tiles_path).convert("RGBA").crop((0, 0, 64, 64))
        for ty in range(0, HEIGHT, 64):
            for tx in range(0, WIDTH, 64):
                canvas.alpha_composite(tile, (tx, ty))
    return canvas


def main(asset_dir, out_path):
    asset_dir = pathlib.Path(asset_dir)
    sheets = Sheets(asset_dir)
    canvas = sea(asset_dir)
    wind = (0.0, -6.0)   # blowing down the screen, as at the start of a race
    names = [draw_boat(canvas, sheets, 130, 300, math.pi / 2, wind),        # head to wind
             draw_boat(canvas, sheets, 360, 300, math.radians(50), wind),   # close-hauled
             draw_boat(canvas, sheets, 620, 300, 0.0, wind),                # beam reach
             draw_boat(canvas, sheets, 880, 330, math.radians(200), wind)]  # broad reach
    draw(canvas, sheets["Arrow.png"], 1040, 480, -math.degrees(math.atan2(wind[1], wind[0])))
    for colour, x in (("white", 160), ("red", 330), ("green", 500)):
        draw(canvas, sheets[f"Buoy-{colour}.png"], x, 90)
    # The next buoy's arrow mid-sweep, for a buoy passed on its "top" side: rotation -90 + 30.
    draw(canvas, sheets["Buoy-direction.png"], 330, 90, -90 + 30)
    draw(canvas, sheets["starfish.png"], 680, 90, 20)
    draw(canvas, sheets["stage/floatingScubaDiver10.png"], 820, 90)
    draw(canvas, sheets["stage/emergingScubaDiver09.png"], 940, 90)
    out_path = pathlib.Path(out_path)
    out_path.parent.mkdir(parents=True, exist_ok=True)
    canvas.convert("RGB").save(out_path)
    print(f"race preview: {out_path} (sails {', '.join(names)})")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
