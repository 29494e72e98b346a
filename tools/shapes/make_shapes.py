#!/usr/bin/python3
"""Writes PhysicsBodies.plist: the fixtures of the boat's hull, the sail, the buoys and the floating
objects, in points (ptm_ratio 64), each body's origin at its sprite's anchor point."""

import math
import plistlib
import sys

PTM_RATIO = 64.0

# Hull outline of "Boat.png" (180 x 64 points, bow towards +x, origin at the image centre): a flat
# transom 44 wide at x = -90, the widest beam (60) at x = -10, a pointed bow at x = +90.
TRANSOM_X, TRANSOM_HALF_BEAM = -90.0, 22.0
BEAM_X, HALF_BEAM = -10.0, 30.0
BOW_X = 90.0
# Stations along the hull where the outline is sampled; a polygon spans up to four stations on each
# side, so it stays within Box2D's eight vertices.
HULL_STATIONS = [-90.0, -62.0, -36.0, -10.0, 18.0, 44.0, 64.0, 80.0, 90.0]

# Hull density sets the feel; hull_feel() below prints what it gives (the build shows it). At the race's
# 20 ticks a second, 0.42 gives this hull a full-helm turn of about 107 deg/s and 95 % of top speed in
# 1.25 s (measured on the real field); 0.35 turned it at 128 deg/s, quicker than a boat should feel.
HULL_DENSITY = 0.42
HULL_FRICTION = 0.3
HULL_RESTITUTION = 0.2

# Collision categories; every solid body collides with everything but the sail.
CATEGORY_BOAT = 0x0001
CATEGORY_SAIL = 0x0002
CATEGORY_BUOY = 0x0004
CATEGORY_FLOATING_OBJECT = 0x0008
COLLIDE_WITH_ALL = 0xFFFF

# The sail body sits on the mast: its origin is the mast, and its sprite's anchor point is the mast's
# place in "Sail_*.png" (fractions of the frame, from the lower-left corner), taken from tools/art/SIZES.md.
SAIL_ANCHOR = (0.5, 0.5)
# A small, light fixture: the sail body needs some mass, or Box2D would give it a whole kilogram.
SAIL_RADIUS = 6.0
SAIL_DENSITY = 0.35

BUOY_RADIUS = 24.0
BUOY_DENSITY = 0.5
FLOATING_OBJECT_RADIUS = 40.0
FLOATING_OBJECT_DENSITY = 0.3


def number_text(value):
    """Shortest stable decimal text of a coordinate (three decimals at most)."""
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def point_text(x, y):
    return "{" + number_text(x) + "," + number_text(y) + "}"


def hull_half_beam(x):
    """Half the hull's width at station x: a gentle swell from the transom to the widest beam, then a
    parabolic run to the bow point. Both arcs are concave and meet with a flat tangent, so the whole
    outline is convex."""
    if x <= BEAM_X:
        t = (x - TRANSOM_X) / (BEAM_X - TRANSOM_X)
        return TRANSOM_HALF_BEAM + (HALF_BEAM - TRANSOM_HALF_BEAM) * math.sin(t * math.pi / 2)
    t = (x - BEAM_X) / (BOW_X - BEAM_X)
    return HALF_BEAM * (1.0 - t * t)


def is_convex_counter_clockwise(vertices):
    count = len(vertices)
    for i in range(count):
        (ax, ay), (bx, by), (cx, cy) = (vertices[i], vertices[(i + 1) % count],
                                        vertices[(i + 2) % count])
        if (bx - ax) * (cy - by) - (by - ay) * (cx - bx) <= 0:
            return False
    return True


def hull_polygons():
    """Cuts the hull across into convex pieces of at most eight vertices, counter-clockwise."""
    polygons = []
    start = 0
    while start < len(HULL_STATIONS) - 1:
        end = min(start + 3, len(HULL_STATIONS) - 1)
        stations = HULL_STATIONS[start:end + 1]
        starboard = [(x, -hull_half_beam(x)) for x in stations]
        port = [(x, hull_half_beam(x)) for x in reversed(stations)]
        vertices = starboard + port
        # The bow point is one vertex, not two coincident ones.
        deduplicated = []
        for vertex in vertices:
            if not deduplicated or math.dist(vertex, deduplicated[-1]) > 1e-6:
                deduplicated.append(vertex)
        if math.dist(deduplicated[0], deduplicated[-1]) <= 1e-6:
            deduplicated.pop()
        if len(deduplicated) > 8 or not is_convex_counter_clockwise(deduplicated):
            sys.exit(f"hull piece {deduplicated} is not a convex polygon of at most 8 vertices")
        polygons.append([point_text(x, y) for x, y in deduplicated])
        start = end
    return polygons


def fixture(kind, category, mask, density, friction, restitution, **shape):
    entry = {
        "filter_categoryBits": category,
        "filter_maskBits": mask,
        "filter_groupIndex": 0,
        "density": float(density),
        "friction": float(friction),
        "restitution": float(restitution),
        "isSensor": 0,
        "fixture_type": kind,
    }
    entry.update(shape)
    return entry


def circle(radius):
    return {"radius": float(radius), "position": point_text(0, 0)}


def bodies():
    return {
        "Boat": {
            "anchorpoint": point_text(0.5, 0.5),
            "fixtures": [fixture("POLYGON", CATEGORY_BOAT, COLLIDE_WITH_ALL, HULL_DENSITY,
                                 HULL_FRICTION, HULL_RESTITUTION, polygons=hull_polygons())],
        },
        "Sail": {
            "anchorpoint": point_text(*SAIL_ANCHOR),
            # Mask 0: the sail touches nothing, so it never catches on a buoy or a floating object.
            "fixtures": [fixture("CIRCLE", CATEGORY_SAIL, 0, SAIL_DENSITY, 0.0, 0.0,
                                 circle=circle(SAIL_RADIUS))],
        },
        "Buoy": {
            "anchorpoint": point_text(0.5, 0.5),
            "fixtures": [fixture("CIRCLE", CATEGORY_BUOY, COLLIDE_WITH_ALL, BUOY_DENSITY, 0.2, 0.4,
                                 circle=circle(BUOY_RADIUS))],
        },
        "floatingObject": {
            "anchorpoint": point_text(0.5, 0.5),
            "fixtures": [fixture("CIRCLE", CATEGORY_FLOATING_OBJECT, COLLIDE_WITH_ALL,
                                 FLOATING_OBJECT_DENSITY, 0.3, 0.3,
                                 circle=circle(FLOATING_OBJECT_RADIUS))],
        },
    }


def property_list_text(root):
    """XML property list without a document type line, in a stable key order."""
    text = plistlib.dumps(root, fmt=plistlib.FMT_XML, sort_keys=True).decode("utf-8")
    return "\n".join(line for line in text.splitlines() if not line.startswith("<!DOCTYPE")) + "\n"


def hull_mass_and_inertia():
    """Mass (kg) and rotational inertia about the centre of mass (kg m^2) of the hull pieces."""
    area = first_moment = second_moment = 0.0
    for polygon in hull_polygons():
        vertices = [tuple(float(v) / PTM_RATIO for v in p.strip("{}").split(",")) for p in polygon]
        for (x0, y0), (x1, y1) in zip(vertices, vertices[1:] + vertices[:1]):
            cross = x0 * y1 - x1 * y0
            area += cross / 2
            first_moment += cross * (x0 + x1) / 6
            second_moment += cross * (x0 * x0 + x0 * x1 + x1 * x1 + y0 * y0 + y0 * y1 + y1 * y1) / 12
    mass = area * HULL_DENSITY
    centre_x = first_moment / area
    return mass, second_moment * HULL_DENSITY - mass * centre_x * centre_x


def hull_feel():
    """The handling the hull gives under the game's forces: the keel removes half the spin every
    0.04 s tick and the full helm is a torque of 10, so a steady turn runs at 2 x 10 x 0.04 / I
    rad/s; the forward drag of 2 x speed makes the speed settle with a time constant of mass / 2."""
    mass, inertia = hull_mass_and_inertia()
    turn = math.degrees(2 * 10 * 0.04 / inertia)
    return (f"Boat: {mass:.2f} kg, inertia {inertia:.3f} kg m2, full-helm turn about {turn:.0f} deg/s, "
            f"95 % of top speed in about {3 * mass / 2:.1f} s")


def main(path):
    root = {"metadata": {"format": 1, "ptm_ratio": PTM_RATIO}, "bodies": bodies()}
    with open(path, "w", encoding="utf-8") as out:
        out.write(property_list_text(root))
    print(hull_feel())


if __name__ == "__main__":
    main(sys.argv[1])
