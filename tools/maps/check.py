#!/usr/bin/python3
"""Reads the course maps back and checks what the game relies on: the sea layer, the buoys of the
"Buoy path" group (names 0..n-1, type "buoy", a passing side), the "Lines" group (one start and one
arrival band with an entering side), the boat's start point inside the field. Prints the buoys, the
lines and an estimate of a good sailor's race time against each level's limit.

Usage: check.py [--wind-shift DEGREES] [TMX files...]   (default: every course map in assets/TileMaps)
--wind-shift estimates the times with the wind turned that many degrees (positive: counter-clockwise)
from its direction at the start, to see how a course copes with the shifts of a race.
Exits non-zero when a map breaks a rule.
"""

import base64
import math
import os
import sys
import xml.etree.ElementTree as ElementTree
import zlib

import courses

POINTS_PER_METRE = 64.0
BOAT_START_BELOW_START_LINE = 200.0   # points
HULL_HALF_LENGTH = 90.0               # points

# The game's rules for each map, from the layout table: course name, buoys required, the order of
# rounding, level limits.
COURSE_RULES = {course["file"]: (course["title"], len(course["buoys"]), course["route"], course["limits"])
                for course in courses.COURSES.values()}
PASSING_SIDES = {"right", "left", "top", "bottom"}
ENTERING_SIDES = {"bottom", "left"}

# Measured boat speed (m/s) against the true wind angle (degrees) at wind strength 6: best upwind
# VMG 1.78 m/s at 48 degrees, 4.2 m/s on a beam reach, best downwind VMG 2.66 m/s at 166 degrees,
# no drive head to wind or dead downwind.
POLAR = [(0.0, 0.0), (30.0, 1.0), (48.0, 1.78 / math.cos(math.radians(48))), (90.0, 4.2),
         (166.0, 2.66 / math.cos(math.radians(14))), (180.0, 0.0)]
# Time lost per mark rounding and per leg that needs tacks or gybes, fitted to two laps of a
# windward-leeward course with marks 40 m apart sailed in about 80 s.
ROUNDING_LOSS = 1.0
MANOEUVRE_LOSS = 0.5


class MapError(Exception):
    pass


def boat_speed(true_wind_angle):
    angle = abs(true_wind_angle)
    for (a0, s0), (a1, s1) in zip(POLAR, POLAR[1:]):
        if a0 <= angle <= a1:
            return s0 + (s1 - s0) * (angle - a0) / (a1 - a0)
    return 0.0


def velocity(heading):
    """Boat velocity on a heading given in degrees from straight upwind (+y), positive to the right."""
    speed = boat_speed(heading)
    return speed * math.sin(math.radians(heading)), speed * math.cos(math.radians(heading))


def leg_time(dx, dy):
    """Fastest time over (dx, dy) metres, sailing straight or on two headings (tacking or gybing).
    Returns the time and whether the leg needs a manoeuvre."""
    bearing = math.degrees(math.atan2(dx, dy))
    headings = [bearing, 48.0, -48.0, 90.0, -90.0, 166.0, -166.0]
    best, manoeuvre = math.inf, False
    for i, first in enumerate(headings):
        for second in headings[i:]:
            (ax, ay), (bx, by) = velocity(first), velocity(second)
            determinant = ax * by - ay * bx
            if abs(determinant) < 1e-9:
                if first == second and ax * dx + ay * dy > 0 and abs(ax * dy - ay * dx) < 1e-6:
                    time = math.hypot(dx, dy) / math.hypot(ax, ay)
                    if time < best:
                        best, manoeuvre = time, False
                continue
            ta = (dx * by - dy * bx) / determinant
            tb = (ax * dy - ay * dx) / determinant
            if ta >= -1e-9 and tb >= -1e-9 and ta + tb < best:
                best = ta + tb
                manoeuvre = ta > 1e-6 and tb > 1e-6
    return best, manoeuvre


def read_map(path):
    root = ElementTree.parse(path).getroot()
    width, height = int(root.get("width")), int(root.get("height"))
    tile_width, tile_height = int(root.get("tilewidth")), int(root.get("tileheight"))
    size = (width * tile_width, height * tile_height)
    check_sea(path, root, width, height)
    groups = {group.get("name"): group for group in root.findall("objectgroup")}
    for name in ("Buoy path", "Lines"):
        if name not in groups:
            raise MapError(f"no object group \"{name}\"")
    return size, [object_dictionary(o, size) for o in groups["Buoy path"].findall("object")], \
        [object_dictionary(o, size) for o in groups["Lines"].findall("object")]


def check_sea(path, root, width, height):
    tileset = root.find("tileset")
    image = tileset.find("image")
    image_path = os.path.join(os.path.dirname(path), image.get("source"))
    if not os.path.exists(image_path):
        raise MapError(f"tileset image {image.get('source')} is missing")
    tile_count = int(tileset.get("tilecount"))
    first = int(tileset.get("firstgid"))
    layers = root.findall("layer")
    if not layers:
        raise MapError("no tile layer")
    for layer in layers:
        data = layer.find("data")
        if data.get("encoding") == "csv":
            gids = [int(v) for v in data.text.replace("\n", "").split(",")]
        elif data.get("encoding") == "base64" and data.get("compression") == "zlib":
            raw = zlib.decompress(base64.b64decode(data.text.strip()))
            gids = [int.from_bytes(raw[i:i + 4], "little") for i in range(0, len(raw), 4)]
        else:
            raise MapError(f"layer {layer.get('name')}: unexpected data encoding")
        if len(gids) != width * height:
            raise MapError(f"layer {layer.get('name')}: {len(gids)} tiles, not {width * height}")
        if any(g < first or g >= first + tile_count for g in gids):
            raise MapError(f"layer {layer.get('name')}: a tile outside the tileset")


def object_dictionary(element, size):
    """The object as the game sees it: attributes and properties as texts, with (x, y) turned into
    the lower-left corner, y up, in map points."""
    values = {key: value for key, value in element.attrib.items()}
    for prop in element.iter("property"):
        values[prop.get("name")] = prop.get("value")
    x, y = float(values["x"]), float(values["y"])
    w, h = float(values.get("width", 0)), float(values.get("height", 0))
    values["rect"] = (x, size[1] - y - h, w, h)
    if not (0 <= x and x + w <= size[0] and 0 <= y and y + h <= size[1]):
        raise MapError(f"object {values.get('name')} lies outside the map")
    return values


def to_field(point, size):
    """Map points (lower-left origin) to field metres (origin at the middle of the lower edge)."""
    return (point[0] - size[0] / 2) / POINTS_PER_METRE, point[1] / POINTS_PER_METRE


def buoys_in_order(objects, expected):
    named = {}
    for values in objects:
        if values.get("type") != "buoy":
            continue
        name = values.get("name", "")
        if name in named:
            raise MapError(f"two buoys named \"{name}\"")
        if values.get("passingSide") not in PASSING_SIDES:
            raise MapError(f"buoy {name}: passingSide \"{values.get('passingSide')}\"")
        named[name] = values
    if sorted(named) != sorted(str(i) for i in range(len(named))):
        raise MapError(f"buoy names {sorted(named)} are not 0..{len(named) - 1}")
    if len(named) != expected:
        raise MapError(f"{len(named)} buoys, the course needs {expected}")
    return [named[str(i)] for i in range(len(named))]


def find_line(objects, key):
    found = [v for v in objects if v.get(key) is not None and int(v[key]) == 1]
    if len(found) != 1:
        raise MapError(f"{len(found)} objects with {key} = 1, expected one")
    if found[0].get("enteringSide") not in ENTERING_SIDES:
        raise MapError(f"{key}: enteringSide \"{found[0].get('enteringSide')}\"")
    return found[0]


def entering_edge(line):
    x, y, w, h = line["rect"]
    if line["enteringSide"] == "bottom":
        return (x, y), (x + w, y)
    return (x, y), (x, y + h)


def nearest_on_segment(point, segment):
    (ax, ay), (bx, by) = segment
    length2 = (bx - ax) ** 2 + (by - ay) ** 2
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((point[0] - ax) * (bx - ax)
                                                   + (point[1] - ay) * (by - ay)) / length2))
    return ax + t * (bx - ax), ay + t * (by - ay)


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def rotated(dx, dy, degrees):
    """(dx, dy) as seen by a wind turned `degrees` counter-clockwise: the leg turned the other way."""
    angle = math.radians(-degrees)
    return (dx * math.cos(angle) - dy * math.sin(angle), dx * math.sin(angle) + dy * math.cos(angle))


def check_course(path, wind_shift=0.0):
    name, buoy_count, route, limits = COURSE_RULES[os.path.basename(path)]
    size, buoy_objects, line_objects = read_map(path)
    if size[0] <= size[1]:
        raise MapError("the field should be wider than tall")
    buoys = buoys_in_order(buoy_objects, buoy_count)
    start, arrival = find_line(line_objects, "startLine"), find_line(line_objects, "arrivalLine")
    if overlaps(start["rect"], arrival["rect"]):
        raise MapError("the start and arrival bands overlap")
    sx, sy, sw, _ = start["rect"]
    boat = (sx + sw / 2, sy - BOAT_START_BELOW_START_LINE)
    if not (HULL_HALF_LENGTH <= boat[1] and HULL_HALF_LENGTH <= boat[0] <= size[0] - HULL_HALF_LENGTH):
        raise MapError(f"the boat would start at {boat}, too near the edge of the map")

    print(f"{name}: {os.path.basename(path)}, field {size[0]:.0f} x {size[1]:.0f} points "
          f"({size[0] / POINTS_PER_METRE:.0f} x {size[1] / POINTS_PER_METRE:.0f} m), "
          f"{len(buoys)} buoys")
    centres = []
    for values in buoys:
        x, y, w, h = values["rect"]
        centre = (x + w / 2, y + h / 2)
        centres.append(centre)
        fx, fy = to_field(centre, size)
        print(f"  buoy {values['name']}: ({fx:6.2f}, {fy:6.2f}) m, passing side {values['passingSide']}")
    for label, line in (("start", start), ("arrival", arrival)):
        x, y, w, h = line["rect"]
        fx, fy = to_field((x, y), size)
        print(f"  {label} line: lower-left ({fx:6.2f}, {fy:6.2f}) m, {w / POINTS_PER_METRE:.1f} x "
              f"{h / POINTS_PER_METRE:.1f} m, entering side {line['enteringSide']}")
    bx, by = to_field(boat, size)
    print(f"  boat starts at ({bx:.2f}, {by:.2f}) m, head to wind")

    order = route if route is not None else list(range(len(buoys)))
    start_point = ((sx + sw / 2), sy)
    waypoints = [start_point] + [centres[i] for i in order]
    waypoints.append(nearest_on_segment(waypoints[-1], entering_edge(arrival)))
    total, distance = 0.0, 0.0
    stops = ["start"] + [f"buoy {i}" for i in order] + ["finish"]
    for (a, b), (from_name, to_name) in zip(zip(waypoints, waypoints[1:]), zip(stops, stops[1:])):
        dx, dy = rotated((b[0] - a[0]) / POINTS_PER_METRE, (b[1] - a[1]) / POINTS_PER_METRE,
                         wind_shift)
        time, manoeuvre = leg_time(dx, dy)
        time += MANOEUVRE_LOSS if manoeuvre else 0.0
        length = math.hypot(dx, dy)
        bearing = math.degrees(math.atan2(dx, dy))
        print(f"    {from_name:>8} -> {to_name:<8} {length:5.1f} m, {abs(bearing):5.1f} deg off the "
              f"wind{' (tacks or gybes)' if manoeuvre else ''}: {time:5.1f} s")
        total += time
        distance += length
    total += ROUNDING_LOSS * len(order)
    hardest = min(limits)
    shift = f" with the wind turned {wind_shift:+.0f} deg" if wind_shift else ""
    print(f"  estimate{shift}: {distance:.0f} m sailed, about {total:.0f} s "
          f"({100 * total / hardest:.0f} % of the hardest limit {hardest} s; "
          f"limits {', '.join(str(limit) for limit in limits)} s)")
    return True


def main(arguments):
    wind_shift = 0.0
    if arguments[:1] == ["--wind-shift"] and len(arguments) >= 2:
        wind_shift = float(arguments[1])
        arguments = arguments[2:]
    paths = arguments
    if not paths:
        folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                              "TileMaps")
        paths = [os.path.join(folder, name) for name in COURSE_RULES]
    failed = False
    for path in paths:
        try:
            check_course(path, wind_shift)
        except (MapError, OSError, ElementTree.ParseError, KeyError, ValueError, zlib.error) as error:
            print(f"{path}: {error}", file=sys.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
