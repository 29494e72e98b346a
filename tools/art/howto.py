"""The HowToPlayRules sheet: one picture per tutorial rule, each a small sea card built from the
game's own pieces (boat, sail, buoys, helm, diver, starfish) so the tutorial shows what the race
shows."""

import math

import boat
import common
import diver
from svgkit import (DEEP_BLUE, FONT, GREEN, INK, NAVY, ORANGE, RED, SEA_BLUE, WHITE,
                    YELLOW, blur_filter, document, linear_gradient, num, place)

CARD_SIZE = (280, 220)


def card(body, defs=""):
    """A sea card with a white border; `body` is drawn on it."""
    width, height = CARD_SIZE
    card_defs = (linear_gradient("sea", [(0, "#6cb6f7"), (0.6, SEA_BLUE), (1, DEEP_BLUE)])
                 + blur_filter("cardShadow", 3) + defs)
    frame = (f'<rect x="6" y="9" width="{width - 12}" height="{height - 12}" rx="26" fill="{INK}" '
             f'opacity="0.4" filter="url(#cardShadow)"/>'
             f'<rect x="4" y="4" width="{width - 8}" height="{height - 10}" rx="26" fill="{WHITE}"/>'
             f'<rect x="9" y="9" width="{width - 18}" height="{height - 20}" rx="22" '
             f'fill="url(#sea)"/>')
    return document(width, height, frame + body, card_defs)


def outlined_text(text, x, y, size, fill, anchor="middle"):
    common_attributes = (f'x="{num(x)}" y="{num(y)}" text-anchor="{anchor}" font-family="{FONT}" '
                         f'font-weight="bold" font-size="{num(size)}"')
    return (f'<text {common_attributes} fill="none" stroke="{INK}" stroke-width="6" '
            f'stroke-linejoin="round">{text}</text>'
            f'<text {common_attributes} fill="{fill}">{text}</text>')


def boat_with_sail(cx, cy, heading_deg, sail_frame, sail_side, scale, prefix):
    """The boat as the race draws it: hull, rudder and sail. heading_deg is the picture's clockwise
    rotation (0 = bow right); the sail stands at sail_side degrees from the bow (clockwise)."""
    rudder_offset = -85 * scale
    angle = math.radians(heading_deg)
    rudder_x = cx + rudder_offset * math.cos(angle)
    rudder_y = cy + rudder_offset * math.sin(angle)
    return (place(boat.rudder_svg(), rudder_x, rudder_y, heading_deg, scale, prefix + "r")
            + place(boat.boat_svg(), cx, cy, heading_deg, scale, prefix + "h")
            + place(boat.sail_svg(sail_frame), cx, cy, heading_deg + sail_side, scale,
                    prefix + "s"))


def target_svg():
    """Finish within the time limit: a stopwatch with the allowed time marked, and a finish flag."""
    cx, cy, r = 108, 120, 64
    ticks = []
    for k in range(12):
        angle = math.radians(90 - 30 * k)
        inner = r - (12 if k % 3 == 0 else 8)
        ticks.append(f'<path d="M{num(cx + inner * math.cos(angle))},'
                     f'{num(cy - inner * math.sin(angle))} L{num(cx + (r - 3) * math.cos(angle))},'
                     f'{num(cy - (r - 3) * math.sin(angle))}" stroke="{NAVY}" '
                     f'stroke-width="{4 if k % 3 == 0 else 2.5}" stroke-linecap="round"/>')
    limit = math.radians(90 - 250)
    wedge_end = (cx + (r - 6) * math.cos(limit), cy - (r - 6) * math.sin(limit))
    hand = math.radians(90 - 200)
    flag = []
    for row in range(3):
        for column in range(4):
            colour = INK if (row + column) % 2 == 0 else WHITE
            flag.append(f'<rect x="{204 + column * 13}" y="{46 + row * 13}" width="13" '
                        f'height="13" fill="{colour}"/>')
    body = (f'<rect x="{cx - 10}" y="{cy - r - 22}" width="20" height="16" rx="4" fill="{ORANGE}" '
            f'stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r + 8}" fill="{ORANGE}" stroke="{INK}" '
            f'stroke-width="3"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{WHITE}"/>'
            f'<path d="M{cx},{cy} L{cx},{cy - r + 6} A{r - 6},{r - 6} 0 1 1 {num(wedge_end[0])},'
            f'{num(wedge_end[1])} Z" fill="{GREEN}" opacity="0.55"/>'
            + "".join(ticks)
            + f'<path d="M{cx},{cy} L{num(cx + 50 * math.cos(hand))},{num(cy - 50 * math.sin(hand))}" '
            f'stroke="{RED}" stroke-width="5" stroke-linecap="round"/>'
            f'<circle cx="{cx}" cy="{cy}" r="7" fill="{NAVY}"/>'
            f'<path d="M204,44 L204,168" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
            f'<g stroke="{INK}" stroke-width="2">'
            f'<rect x="204" y="46" width="52" height="39" fill="none"/></g>'
            + "".join(flag)
            + f'<rect x="204" y="46" width="52" height="39" fill="none" stroke="{INK}" '
            f'stroke-width="2.5"/>')
    return card(body)


def next_buoy_svg():
    """The next buoy blinks red and its arrow shows the way round; others are white or green."""
    body = (f'<path d="M60,170 Q110,150 150,112" fill="none" stroke="{WHITE}" stroke-width="4" '
            f'stroke-dasharray="10 8" stroke-linecap="round"/>'
            + place(common.buoy_svg("green"), 56, 172, 0, 0.85, "g")
            + place(common.buoy_svg("white"), 236, 52, 0, 0.85, "w"))
    rays = []
    for k in range(8):
        angle = math.radians(22.5 + 45 * k)
        rays.append(f'<path d="M{num(150 + 32 * math.cos(angle))},{num(104 - 32 * math.sin(angle))} '
                    f'L{num(150 + 40 * math.cos(angle))},{num(104 - 40 * math.sin(angle))}" '
                    f'stroke="{YELLOW}" stroke-width="4" stroke-linecap="round"/>')
    body += ("".join(rays)
             + place(common.buoy_svg("red"), 150, 104, 0, 1.15, "r")
             + place(common.direction_svg(), 150, 104, 90, 1.15, "d"))
    return card(body)


def swipe_svg():
    """Swiping sideways swings the helm's tiller and turns the boat."""
    body = _helm(140, 196)
    arrow = (f'<path d="M62,58 L218,58" stroke="{WHITE}" stroke-width="7" stroke-linecap="round"/>'
             f'<path d="M76,42 L56,58 L76,74 M204,42 L224,58 L204,74" fill="none" stroke="{WHITE}" '
             f'stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')
    finger = (f'<circle cx="176" cy="92" r="15" fill="{WHITE}" opacity="0.5"/>'
              f'<path d="M168,150 L168,98 A9,9 0 0 1 186,98 L186,126 L200,128 A10,10 0 0 1 208,140 '
              f'L204,170 L172,170 Z" fill="#f1c49c" stroke="{INK}" stroke-width="3" '
              f'stroke-linejoin="round"/>')
    return card(body + arrow + finger)


def _helm(pivot_x, pivot_y):
    """The helm indicator as the race shows it: the dial pointing up, the tiller swung right."""
    dial_w, dial_h = common.SEMICIRCLE_SIZE
    tiller_w, tiller_h = common.TILLER_SIZE
    scale = 0.62

    def anchored(svg_text, width, height, rotation, prefix):
        # Anchor at the middle of the left edge, as the game anchors both pictures.
        return (f'<g transform="translate({num(pivot_x)},{num(pivot_y)}) rotate({num(rotation)}) '
                f'scale({num(scale)}) translate(0,{num(-height / 2)})">'
                + place(svg_text, width / 2, height / 2, 0, 1, prefix) + "</g>")
    return (anchored(common.semicircle_svg(), dial_w, dial_h, -90, "dial")
            + anchored(common.tiller_svg(), tiller_w, tiller_h, -90 + 28, "tiller"))


def into_wind_svg():
    """Head to wind the sail only flaps and the boat stops."""
    wind = []
    for x in (60, 110, 160):
        wind.append(f'<path d="M{x},22 L{x},56" stroke="{WHITE}" stroke-width="6" '
                    f'stroke-linecap="round"/>'
                    f'<path d="M{x - 11},46 L{x},60 L{x + 11},46" fill="none" stroke="{WHITE}" '
                    f'stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')
    body = ("".join(wind)
            + boat_with_sail(110, 142, -90, 0, 180, 0.66, "b")
            + f'<circle cx="222" cy="122" r="38" fill="{WHITE}" fill-opacity="0.2" stroke="{RED}" '
            f'stroke-width="10"/>'
            f'<path d="M195,95 L249,149" stroke="{RED}" stroke-width="10" stroke-linecap="round"/>')
    return card(body)


def scuba_svg():
    """Hitting a diver costs five seconds."""
    body = (boat_with_sail(72, 150, -35, 30, 150, 0.5, "b")
            + place(diver.floating_svg(9), 160, 88, 0, 1.3, "diver")
            + outlined_text("+5 s", 212, 180, 36, ORANGE))
    return card(body)


def starfish_svg():
    """A starfish takes three seconds off."""
    body = (boat_with_sail(72, 150, -35, 30, 150, 0.5, "b")
            + place(common.starfish_svg(), 152, 90, 14, 1.2, "star")
            + outlined_text("-3 s", 212, 180, 36, GREEN))
    return card(body)


def sources():
    width, height = CARD_SIZE
    return [("Target.png", target_svg(), width, height),
            ("NextBuoy.png", next_buoy_svg(), width, height),
            ("Swipe.png", swipe_svg(), width, height),
            ("NotSailIntoTheWind.png", into_wind_svg(), width, height),
            ("AvoidScubaDiver.png", scuba_svg(), width, height),
            ("GetStarfish.png", starfish_svg(), width, height)]

