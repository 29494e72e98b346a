"""The boat's pictures: the hull, the rudder, the 39 sail frames and the minimap marker.

The hull outline is the physics outline itself (tools/shapes/make_shapes.py), so picture and fixtures
cannot drift apart. Coordinates below are boat coordinates (origin at the hull's centre, x towards
the bow, y to port = up in the picture); `to_image` turns them into SVG pixels (y down)."""

import math
import pathlib
import sys

from svgkit import (DARK_ORANGE, DARK_TEAK, FOAM, INK, LIGHT_BLUE, NAVY, ORANGE, RED, SAIL_SHADE,
                    TEAK, WHITE, blur_filter, document, linear_gradient, num, path_through)

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "shapes"))
from make_shapes import BOW_X, TRANSOM_X, hull_half_beam  # noqa: E402  (the shared outline)

BOAT_SIZE = (180, 64)
RUDDER_SIZE = (48, 16)
SAIL_SIZE = (200, 96)
SAIL_FRAME_COUNT = 39
BOOM_LENGTH = 86.0
MAP_BOAT_SIZE = (28, 12)


def sail_frame_name(index):
    """Frame i: "Sail_" + two-digit (1 + i // 2) + "_" + ("0" even, "5" odd) + ".png"."""
    return f"Sail_{1 + index // 2:02d}_{index % 2 * 5}.png"


def hull_outline(inset=0.0, samples=48):
    """The hull's outline, counter-clockwise, shrunk by `inset` points (for deck edges)."""
    xs = [TRANSOM_X + inset + (BOW_X - TRANSOM_X - 2.2 * inset) * k / samples
          for k in range(samples + 1)]
    starboard = [(x, -max(hull_half_beam(x) - inset, 0.0)) for x in xs]
    port = [(x, max(hull_half_beam(x) - inset, 0.0)) for x in reversed(xs)]
    return starboard + port


def to_image(pairs, width, height, scale=1.0):
    return [(width / 2 + x * scale, height / 2 - y * scale) for x, y in pairs]


def hull_snippet(width, height, scale=1.0, prefix="hull"):
    """The hull seen from above, drawn into a width x height picture centred on the hull's origin."""
    def shape(inset):
        return path_through(to_image(hull_outline(inset), width, height, scale))

    def box(x0, y0, x1, y1):
        (ax, ay), (bx, by) = to_image([(x0, y1), (x1, y0)], width, height, scale)
        return ax, ay, bx - ax, by - ay

    defs = (linear_gradient(f"{prefix}Deck", [(0, "#dfe9f2"), (0.35, WHITE), (0.65, WHITE),
                                               (1, "#c7d6e4")])
            + linear_gradient(f"{prefix}Cockpit", [(0, DARK_TEAK), (0.25, TEAK), (0.75, TEAK),
                                                   (1, DARK_TEAK)]))
    cx, cy, cw, ch = box(-80, -19, -14, 19)
    case_x, case_y, case_w, case_h = box(-40, -2.2, -20, 2.2)
    thwart_x, thwart_y, thwart_w, thwart_h = box(-42, -19, -36, 19)
    mast_x, mast_y = to_image([(0, 0)], width, height, scale)[0]
    body = (
        f'<path d="{shape(0)}" fill="{NAVY}"/>'
        f'<path d="{shape(2.6)}" fill="url(#{prefix}Deck)"/>'
        f'<path d="{shape(5.2)}" fill="none" stroke="{ORANGE}" stroke-width="{num(2.2 * scale)}"/>'
        f'<rect x="{num(cx)}" y="{num(cy)}" width="{num(cw)}" height="{num(ch)}" '
        f'rx="{num(9 * scale)}" fill="url(#{prefix}Cockpit)" stroke="{DARK_TEAK}" '
        f'stroke-width="{num(1.6 * scale)}"/>'
        f'<rect x="{num(thwart_x)}" y="{num(thwart_y)}" width="{num(thwart_w)}" '
        f'height="{num(thwart_h)}" fill="{DARK_TEAK}" opacity="0.8"/>'
        f'<rect x="{num(case_x)}" y="{num(case_y)}" width="{num(case_w)}" height="{num(case_h)}" '
        f'rx="{num(1.5 * scale)}" fill="{NAVY}"/>'
        f'<circle cx="{num(mast_x)}" cy="{num(mast_y)}" r="{num(5 * scale)}" fill="#b9c8d6" '
        f'stroke="{NAVY}" stroke-width="{num(1.4 * scale)}"/>'
    )
    return defs, body


def boat_svg():
    width, height = BOAT_SIZE
    defs, body = hull_snippet(width, height)
    return document(width, height, body, defs)


def rudder_svg():
    """The blade trails aft (left) from the pivot at the centre; the right half stays empty."""
    width, height = RUDDER_SIZE
    pivot_x, pivot_y = width / 2, height / 2
    blade = [(pivot_x - 1, pivot_y - 3.2), (pivot_x - 16, pivot_y - 3.0), (3.5, pivot_y - 2.0),
             (2, pivot_y), (3.5, pivot_y + 2.0), (pivot_x - 16, pivot_y + 3.0),
             (pivot_x - 1, pivot_y + 3.2)]
    body = (f'<path d="{path_through(blade)}" fill="{NAVY}" stroke="{INK}" stroke-width="1.2" '
            f'stroke-linejoin="round"/>'
            f'<path d="M{num(pivot_x - 3)},{num(pivot_y)} L5,{num(pivot_y)}" stroke="{LIGHT_BLUE}" '
            f'stroke-width="1.3" stroke-linecap="round"/>'
            f'<path d="M{num(pivot_x)},{num(pivot_y - 4)} A4,4 0 0 0 {num(pivot_x)},'
            f'{num(pivot_y + 4)} Z" fill="{ORANGE}"/>')
    return document(width, height, body)


def sail_curve(fullness, samples=40):
    """The sail's foot seen from above, from the mast (t = 0) to the clew (t = 1), in sail
    coordinates (x along the boom, y towards the belly). A slack sail (fullness 0) lies almost on
    the boom and ripples across it; the belly deepens with the wind, deepest 40 % aft of the mast."""
    depth = 3.0 + 27.0 * fullness ** 0.85
    ripple = 5.5 * (1.0 - fullness) ** 2.2
    curve = []
    for k in range(samples + 1):
        t = k / samples
        belly = depth * math.sin(math.pi * t ** 0.78)
        flutter = ripple * math.sin(2 * math.pi * 2.5 * t) * math.sin(math.pi * t)
        curve.append((BOOM_LENGTH * t, belly + flutter))
    return curve


def sail_svg(index):
    """Frame `index` of 39: mast at the centre of the frame, boom along +x, belly towards the top."""
    width, height = SAIL_SIZE
    mast_x, mast_y = width / 2, height / 2
    fullness = index / (SAIL_FRAME_COUNT - 1)
    curve = [(mast_x + x, mast_y - y) for x, y in sail_curve(fullness)]
    clew = curve[-1]
    cloth = path_through(curve + [(mast_x, mast_y)])
    # Soft shading: the cloth darkens towards the belly, where it turns away from the light.
    defs = (linear_gradient("cloth", [(0, WHITE), (0.55, "#f4f8fb"), (1, SAIL_SHADE)],
                            x1=0, y1=mast_y, x2=0, y2=mast_y - 30, user_space=True)
            + blur_filter("soft", 1.6))
    seams = []
    for share in (0.5, 0.78):
        seam = [(mast_x + x, mast_y - y * share) for x, y in sail_curve(fullness)]
        seams.append(f'<path d="{path_through(seam, closed=False)}" fill="none" '
                     f'stroke="{SAIL_SHADE}" stroke-width="1.2" opacity="0.8"/>')
    # The telltale streams aft from the leech when the sail draws and flaps while it luffs.
    tail_angle = math.radians(12.0 * (1.0 - fullness) * (1 if index % 2 else -1))
    tail_end = (clew[0] + 9 * math.cos(tail_angle), clew[1] - 9 * math.sin(tail_angle))
    shadow = path_through([(x + 1.5, y + 2.5) for x, y in curve] + [(mast_x + 1.5, mast_y + 2.5)])
    body = (
        f'<path d="{shadow}" fill="{INK}" opacity="0.22" filter="url(#soft)"/>'
        f'<path d="M{num(mast_x)},{num(mast_y)} L{num(mast_x + BOOM_LENGTH)},{num(mast_y)}" '
        f'stroke="{NAVY}" stroke-width="3.4" stroke-linecap="round"/>'
        f'<path d="{cloth}" fill="url(#cloth)" stroke="#8ea4b8" stroke-width="1.6" '
        f'stroke-linejoin="round"/>'
        + "".join(seams)
        + f'<path d="{path_through(curve, closed=False)}" fill="none" stroke="#6f879e" '
        f'stroke-width="2" stroke-linecap="round"/>'
        f'<path d="M{num(clew[0])},{num(clew[1])} L{num(tail_end[0])},{num(tail_end[1])}" '
        f'stroke="{RED}" stroke-width="2" stroke-linecap="round"/>'
        f'<circle cx="{num(mast_x)}" cy="{num(mast_y)}" r="4.6" fill="{ORANGE}" stroke="{NAVY}" '
        f'stroke-width="1.8"/>'
        f'<circle cx="{num(mast_x - 1.2)}" cy="{num(mast_y - 1.2)}" r="1.3" fill="{FOAM}"/>'
    )
    return document(width, height, body, defs)


def map_boat_svg():
    """The minimap's boat: a plain bright arrowhead hull, bow +x, readable at a dozen points."""
    width, height = MAP_BOAT_SIZE
    scale = (width - 2) / (BOW_X - TRANSOM_X)
    outline = path_through(to_image(hull_outline(samples=16), width, height, scale))
    body = (f'<path d="{outline}" fill="{ORANGE}" stroke="{WHITE}" stroke-width="1.5" '
            f'stroke-linejoin="round"/>'
            f'<path d="M{num(width / 2 - 6)},{num(height / 2)} L{num(width - 4)},{num(height / 2)}" '
            f'stroke="{DARK_ORANGE}" stroke-width="1.6" stroke-linecap="round"/>')
    return document(width, height, body)


def sources():
    """(frame name, svg, width, height) of the SailBoatImages sheet."""
    frames = [("Boat.png", boat_svg(), *BOAT_SIZE), ("Rudder.png", rudder_svg(), *RUDDER_SIZE)]
    frames += [(sail_frame_name(index), sail_svg(index), *SAIL_SIZE)
               for index in range(SAIL_FRAME_COUNT)]
    return frames
