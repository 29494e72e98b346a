"""The scuba diver's frames: 18 of surfacing (bubbles, a shadow rising, then the head and mask
breaking the surface) and 19 of bobbing, which the game plays forwards then backwards, so they run
from one end of the bob to the other rather than round a loop. 0.05 s a frame."""

import math
import random

from svgkit import (FOAM, INK, LIGHT_BLUE, ORANGE, WHITE, YELLOW, blur_filter, document,
                    linear_gradient, num, radial_gradient)

FRAME_SIZE = 96          # the diver stays within the "floatingObject" radius of 40
EMERGING_FRAMES = 18
FLOATING_FRAMES = 19
NEOPRENE = "#1b1f2a"
SKIN = "#f1c49c"
# The figure drawn at 1.0 spans about 72 points with its arms; a little larger reads better.
DIVER_SCALE = 1.12


def smooth(t):
    t = min(max(t, 0.0), 1.0)
    return t * t * (3 - 2 * t)


def diver_defs(prefix="diver"):
    return (radial_gradient(f"{prefix}Hood", [(0, "#4a5468"), (0.6, NEOPRENE), (1, "#07090d")],
                            cx=0.4, cy=0.35, r=0.7)
            + linear_gradient(f"{prefix}Glass", [(0, "#dff4ff"), (0.45, LIGHT_BLUE),
                                                  (1, "#3f7fb8")])
            + linear_gradient(f"{prefix}Tank", [(0, "#fff2a8"), (0.5, YELLOW), (1, "#c99a12")]))


def diver_snippet(cx, cy, scale=1.0, arm_swing=0.0, submerged=0.0, prefix="diver"):
    """The diver, head out of the water, centred at (cx, cy). `submerged` (0..1) blurs and fades the
    whole figure as if seen through the water; `arm_swing` turns both arms (degrees)."""
    def p(x, y):
        return num(cx + x * scale), num(cy + y * scale)

    def s(value):
        return num(value * scale)

    arms = []
    for side in (-1, 1):
        angle = math.radians(20 + arm_swing * side)
        shoulder = (side * 13, 4)
        hand = (side * (13 + 23 * math.cos(angle)), 4 + 23 * math.sin(angle) * 0.6)
        arms.append(f'<path d="M{p(*shoulder)[0]},{p(*shoulder)[1]} L{p(*hand)[0]},{p(*hand)[1]}" '
                    f'stroke="{NEOPRENE}" stroke-width="{s(8)}" stroke-linecap="round"/>'
                    f'<circle cx="{p(*hand)[0]}" cy="{p(*hand)[1]}" r="{s(4.6)}" fill="{ORANGE}"/>')
    underwater = ('<g opacity="0.62">'
                  + "".join(arms)
                  + f'<ellipse cx="{p(0, 6)[0]}" cy="{p(0, 6)[1]}" rx="{s(17)}" ry="{s(11)}" '
                  f'fill="{NEOPRENE}"/>'
                  f'<rect x="{p(-11, -24)[0]}" y="{p(-11, -24)[1]}" width="{s(22)}" height="{s(16)}" '
                  f'rx="{s(7)}" fill="url(#{prefix}Tank)" stroke="{INK}" stroke-width="{s(1.5)}"/>'
                  f'<rect x="{p(-3, -28)[0]}" y="{p(-3, -28)[1]}" width="{s(6)}" height="{s(6)}" '
                  f'rx="{s(1.5)}" fill="#8a96a6"/></g>')
    head = (f'<ellipse cx="{p(0, 3)[0]}" cy="{p(0, 3)[1]}" rx="{s(20)}" ry="{s(14)}" fill="none" '
            f'stroke="{FOAM}" stroke-opacity="0.85" stroke-width="{s(3)}"/>'
            f'<circle cx="{p(0, -2)[0]}" cy="{p(0, -2)[1]}" r="{s(14.5)}" fill="url(#{prefix}Hood)"/>'
            f'<ellipse cx="{p(0, 5)[0]}" cy="{p(0, 5)[1]}" rx="{s(10)}" ry="{s(6.5)}" fill="{SKIN}"/>'
            f'<rect x="{p(-12.5, -3)[0]}" y="{p(-12.5, -3)[1]}" width="{s(25)}" height="{s(11.5)}" '
            f'rx="{s(4.5)}" fill="url(#{prefix}Glass)" stroke="{ORANGE}" stroke-width="{s(2.6)}"/>'
            f'<path d="M{p(-8, -0.5)[0]},{p(-8, -0.5)[1]} L{p(-2, -0.5)[0]},{p(-2, -0.5)[1]}" '
            f'stroke="{WHITE}" stroke-width="{s(1.8)}" stroke-linecap="round" opacity="0.9"/>'
            f'<rect x="{p(-3.5, 9.5)[0]}" y="{p(-3.5, 9.5)[1]}" width="{s(7)}" height="{s(5)}" '
            f'rx="{s(2)}" fill="#5b6576"/>'
            f'<path d="M{p(14, -10)[0]},{p(14, -10)[1]} L{p(14, 4)[0]},{p(14, 4)[1]}" '
            f'stroke="{YELLOW}" stroke-width="{s(4)}" stroke-linecap="round"/>')
    figure = underwater + head
    if submerged > 0.02:
        # Deeper is fainter and more blurred; the blur fades out as the head breaks the surface.
        return (blur_filter(f"{prefix}Murk", 3.0 * submerged)
                + f'<g opacity="{num(1 - 0.75 * submerged)}" filter="url(#{prefix}Murk)">'
                f'{figure}</g>')
    return figure


def ripple(cx, cy, radius, opacity, width=2.2):
    return (f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(radius)}" fill="none" '
            f'stroke="{WHITE}" stroke-opacity="{num(opacity)}" stroke-width="{num(width)}"/>')


def bubble(x, y, radius, opacity=1.0):
    return (f'<g opacity="{num(opacity)}"><circle cx="{num(x)}" cy="{num(y)}" r="{num(radius)}" '
            f'fill="{LIGHT_BLUE}" fill-opacity="0.45" stroke="{WHITE}" stroke-width="1.6"/>'
            f'<circle cx="{num(x - radius * 0.35)}" cy="{num(y - radius * 0.35)}" '
            f'r="{num(max(radius * 0.28, 0.8))}" fill="{WHITE}"/></g>')


def _bubble_plan():
    """Where and when each surfacing bubble comes up: fixed by a seeded generator."""
    generator = random.Random(20140517)
    plan = [(FRAME_SIZE / 2 - 4, FRAME_SIZE / 2 + 2, -0.05, 4.0)]
    for _ in range(13):
        angle = generator.uniform(0, 2 * math.pi)
        distance = generator.uniform(2, 26)
        plan.append((FRAME_SIZE / 2 + distance * math.cos(angle),
                     FRAME_SIZE / 2 + distance * math.sin(angle),
                     generator.uniform(0.0, 0.5), generator.uniform(2.5, 5.5)))
    return plan


BUBBLES = _bubble_plan()


def emerging_svg(index):
    """Frame index 0..17 of the diver surfacing."""
    t = index / (EMERGING_FRAMES - 1)
    centre = FRAME_SIZE / 2
    parts = []
    # Bubbles: each grows for a while after its start and pops (fades) a little later.
    for x, y, start, radius in BUBBLES:
        age = (t - start) / 0.28
        if 0 <= age <= 1:
            parts.append(bubble(x, y, radius * (0.5 + 0.5 * age), 1.0 - smooth((age - 0.6) / 0.4)))
    rise = smooth((t - 0.25) / 0.6)
    if t >= 0.15:
        # The diver comes up from below: small, blurred and faint first, then sharp at the surface.
        scale = (0.55 + 0.45 * rise) * DIVER_SCALE
        parts.insert(0, diver_snippet(centre, centre + 4 * (1 - rise), scale,
                                      submerged=1.0 - rise))
    for k, share in enumerate((0.0, 0.35)):
        ring = (t - 0.45 - share * 0.5) / 0.55
        if 0 <= ring <= 1:
            parts.insert(0, ripple(centre, centre + 3, 18 + 24 * ring, 0.8 * (1 - ring), 2.6 - k))
    return document(FRAME_SIZE, FRAME_SIZE, "".join(parts), diver_defs())


def floating_svg(index):
    """Frame index 0..18 of the bob, from its low end to its high end."""
    t = smooth(index / (FLOATING_FRAMES - 1))
    centre = FRAME_SIZE / 2
    parts = [ripple(centre, centre + 3, 32 + 6 * t, 0.55 - 0.25 * t, 2.2),
             ripple(centre, centre + 3, 24 + 5 * t, 0.35 + 0.25 * t, 1.6),
             diver_snippet(centre, centre + 1 - 2 * t, (0.97 + 0.05 * t) * DIVER_SCALE,
                           arm_swing=-14 + 28 * t)]
    # A breath of bubbles from the regulator drifts away as the diver bobs.
    for k in range(3):
        age = 0.6 * t + 0.2 * k
        parts.append(bubble(centre + 6 + 10 * age + 3 * k, centre + 16 + 8 * age, 1.8 + 1.6 * age,
                            math.sin(math.pi * age)))
    return document(FRAME_SIZE, FRAME_SIZE, "".join(parts), diver_defs())


def sources():
    frames = [(f"stage/emergingScubaDiver{index + 1:02d}.png", emerging_svg(index), FRAME_SIZE,
               FRAME_SIZE) for index in range(EMERGING_FRAMES)]
    frames += [(f"stage/floatingScubaDiver{index + 1:02d}.png", floating_svg(index), FRAME_SIZE,
                FRAME_SIZE) for index in range(FLOATING_FRAMES)]
    return frames
