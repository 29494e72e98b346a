#!/usr/bin/python3
"""Writes the course maps (TMX) from the layouts in courses.py.

Each map has one tile layer of sea tiles picked by a seeded generator, the object group "Buoy path"
(one rectangle per buoy, named by its index, type "buoy", property "passingSide") and the object
group "Lines" (the start and arrival bands with "startLine" or "arrivalLine" = 1 and
"enteringSide"). Objects are stored the way every TMX file stores them: x and y are the top-left
corner in map pixels, y growing down; the game's map reader turns them into lower-left, y-up
rectangles.
"""

import base64
import os
import random
import struct
import sys
import zlib
from xml.sax.saxutils import quoteattr

import courses
import make_tiles

TILESET_IMAGE = "sea_tiles.png"
TILESET_SEED = 5
# Tile 0 is the plainest water; it comes up more often so the variations stay occasional.
PLAIN_TILE_WEIGHT = 6


def map_size_points():
    return courses.MAP_WIDTH_TILES * courses.TILE_SIZE, courses.MAP_HEIGHT_TILES * courses.TILE_SIZE


def to_map_rect(left_m, bottom_m, width_pt, height_pt):
    """A rectangle given by its lower-left corner in field metres and its size in points, as the
    TMX (x, y, width, height): top-left corner, y down from the map's top edge."""
    map_width, map_height = map_size_points()
    x = left_m * courses.POINTS_PER_METRE + map_width / 2
    y_up = bottom_m * courses.POINTS_PER_METRE
    return x, map_height - y_up - height_pt, width_pt, height_pt


def number_text(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def sea_layer_data(seed):
    """The tile GIDs of the sea, row by row from the top, base64 of zlib of little-endian uint32."""
    rng = random.Random(seed)
    weights = [PLAIN_TILE_WEIGHT] + [1] * (make_tiles.TILE_COUNT - 1)
    count = courses.MAP_WIDTH_TILES * courses.MAP_HEIGHT_TILES
    tiles = rng.choices(range(make_tiles.TILE_COUNT), weights=weights, k=count)
    raw = b"".join(struct.pack("<I", tile + 1) for tile in tiles)
    return base64.b64encode(zlib.compress(raw, 9)).decode("ascii")


def object_xml(object_id, name, kind, rect, properties):
    x, y, width, height = rect
    attributes = [f'id="{object_id}"', f"name={quoteattr(name)}"]
    if kind:
        attributes.append(f"type={quoteattr(kind)}")
    attributes += [f'x="{number_text(x)}"', f'y="{number_text(y)}"',
                   f'width="{number_text(width)}"', f'height="{number_text(height)}"']
    lines = [f"  <object {' '.join(attributes)}>", "   <properties>"]
    for key, value in properties:
        if isinstance(value, int):
            lines.append(f'    <property name="{key}" type="int" value="{value}"/>')
        else:
            lines.append(f"    <property name=\"{key}\" value={quoteattr(value)}/>")
    lines += ["   </properties>", "  </object>"]
    return lines


def line_rect(line):
    left, bottom = line["lower_left"]
    if line["entering"] == "bottom":
        return to_map_rect(left, bottom, line["length"] * courses.POINTS_PER_METRE,
                           courses.LINE_THICKNESS)
    return to_map_rect(left, bottom, courses.LINE_THICKNESS,
                       line["length"] * courses.POINTS_PER_METRE)


def buoy_rect(buoy):
    size = courses.BUOY_OBJECT_SIZE
    half_m = size / 2 / courses.POINTS_PER_METRE
    x, y = buoy["at"]
    return to_map_rect(x - half_m, y - half_m, size, size)


def map_xml(course):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<map version="1.8" orientation="orthogonal" renderorder="right-down" '
        f'width="{courses.MAP_WIDTH_TILES}" height="{courses.MAP_HEIGHT_TILES}" '
        f'tilewidth="{courses.TILE_SIZE}" tileheight="{courses.TILE_SIZE}" infinite="0" '
        f'nextlayerid="4" nextobjectid="{len(course["buoys"]) + 3}">',
        f' <tileset firstgid="1" name="sea" tilewidth="{courses.TILE_SIZE}" '
        f'tileheight="{courses.TILE_SIZE}" tilecount="{make_tiles.TILE_COUNT}" '
        f'columns="{make_tiles.COLUMNS}">',
        f'  <image source="{TILESET_IMAGE}" width="{make_tiles.TILE * make_tiles.COLUMNS}" '
        f'height="{make_tiles.TILE * make_tiles.ROWS}"/>',
        " </tileset>",
        f' <layer id="1" name="Sea" width="{courses.MAP_WIDTH_TILES}" '
        f'height="{courses.MAP_HEIGHT_TILES}">',
        '  <data encoding="base64" compression="zlib">',
        "   " + sea_layer_data(course["seed"]),
        "  </data>",
        " </layer>",
        ' <objectgroup id="2" name="Buoy path">',
    ]
    object_id = 1
    for index, buoy in enumerate(course["buoys"]):
        lines += object_xml(object_id, str(index), "buoy", buoy_rect(buoy),
                            [("passingSide", buoy["side"])])
        object_id += 1
    lines += [" </objectgroup>", ' <objectgroup id="3" name="Lines">']
    for key in ("startLine", "arrivalLine"):
        line = course["start" if key == "startLine" else "arrival"]
        lines += object_xml(object_id, key, None, line_rect(line),
                            [(key, 1), ("enteringSide", line["entering"])])
        object_id += 1
    lines += [" </objectgroup>", "</map>", ""]
    return "\n".join(lines)


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    make_tiles.main(os.path.join(out_dir, TILESET_IMAGE), TILESET_SEED)
    for course in courses.COURSES.values():
        with open(os.path.join(out_dir, course["file"]), "w", encoding="utf-8") as out:
            out.write(map_xml(course))


if __name__ == "__main__":
    main(sys.argv[1])
