#!/usr/bin/python3
"""Draws a course map as the game would lay it out, for a look while tuning courses.py: the sea
tiles, the buoys with the ray of their passing side, the route, the start and arrival bands and the
boat's start point.

Usage: preview.py MAP.tmx OUT.png [scale]   (scale: pixels per map point, default 0.125)
"""

import os
import sys
import xml.etree.ElementTree as ElementTree

from PIL import Image, ImageDraw

import check

SIDE_RAYS = {"right": (1, 0), "left": (-1, 0), "top": (0, 1), "bottom": (0, -1)}


def sea_image(path, root, scale):
    tileset = root.find("tileset")
    tiles = Image.open(os.path.join(os.path.dirname(path), tileset.find("image").get("source")))
    tile_w, tile_h = int(root.get("tilewidth")), int(root.get("tileheight"))
    columns = int(tileset.get("columns"))
    width, height = int(root.get("width")), int(root.get("height"))
    data = root.find("layer/data")
    raw = check.zlib.decompress(check.base64.b64decode(data.text.strip()))
    gids = [int.from_bytes(raw[i:i + 4], "little") for i in range(0, len(raw), 4)]
    sea = Image.new("RGB", (width * tile_w, height * tile_h))
    for index, gid in enumerate(gids):
        tile = gid - int(tileset.get("firstgid"))
        left, top = (tile % columns) * tile_w, (tile // columns) * tile_h
        sea.paste(tiles.crop((left, top, left + tile_w, top + tile_h)),
                  ((index % width) * tile_w, (index // width) * tile_h))
    return sea.resize((round(sea.width * scale), round(sea.height * scale)), Image.LANCZOS)


def main(path, out, scale):
    root = ElementTree.parse(path).getroot()
    size, buoys, lines = check.read_map(path)
    image = sea_image(path, root, scale)
    draw = ImageDraw.Draw(image)

    def pixel(point):
        return point[0] * scale, (size[1] - point[1]) * scale

    rules = check.COURSE_RULES[os.path.basename(path)]
    ordered = check.buoys_in_order(buoys, rules[1])
    start, arrival = check.find_line(lines, "startLine"), check.find_line(lines, "arrivalLine")
    for line, colour in ((start, (247, 147, 30)), (arrival, (247, 147, 30))):
        x, y, w, h = line["rect"]
        draw.rectangle([pixel((x, y + h)), pixel((x + w, y))], fill=colour)
        a, b = check.entering_edge(line)
        draw.line([pixel(a), pixel(b)], fill=(255, 255, 255), width=2)
    centres = []
    for values in ordered:
        x, y, w, h = values["rect"]
        centre = (x + w / 2, y + h / 2)
        centres.append(centre)
        rx, ry = SIDE_RAYS[values["passingSide"]]
        draw.line([pixel(centre), pixel((centre[0] + rx * 400, centre[1] + ry * 400))],
                  fill=(157, 237, 95), width=2)
        cx, cy = pixel(centre)
        draw.ellipse([cx - 5, cy - 5, cx + 5, cy + 5], fill=(255, 255, 255))
        draw.text((cx + 7, cy - 14), values["name"], fill=(255, 255, 255))
    route = rules[2] if rules[2] is not None else list(range(len(ordered)))
    sx, sy, sw, _ = start["rect"]
    points = [(sx + sw / 2, sy)] + [centres[i] for i in route]
    points.append(check.nearest_on_segment(points[-1], check.entering_edge(arrival)))
    draw.line([pixel(p) for p in points], fill=(255, 255, 160), width=1)
    bx, by = pixel((sx + sw / 2, sy - check.BOAT_START_BELOW_START_LINE))
    draw.polygon([(bx, by - 8), (bx - 4, by + 6), (bx + 4, by + 6)], fill=(255, 255, 255))
    image.save(out)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], float(sys.argv[3]) if len(sys.argv) > 3 else 0.125)
