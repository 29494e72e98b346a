"""The CourseButtons sheet: one card per course showing the course's buoys and route, drawn from the
course layout table itself (tools/maps/courses.py), with the course's name; and the card of the
players' own courses, a slalom with an empty name band, on which the game writes each course's name.
All cards have the same size; the pressed variants are the cards darkened."""

import pathlib
import sys

from svgkit import (DEEP_BLUE, FONT, INK, NAVY, ORANGE, RED, SEA_BLUE, WHITE, blur_filter,
                    document, linear_gradient, num)

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "maps"))
from courses import COURSES  # noqa: E402  (the one layout table of the courses)

CARD_SIZE = 256
# Frame names as the game knows them, from the layout table.
FRAME_NAMES = {key: course["button"] for key, course in COURSES.items()}
# The card of every player's course (the game writes the name on its band).
PLAYER_FRAME = "PlayerCourseButton.png"
# Its slalom: buoys rounded either way, in card pixels.
PLAYER_BUOYS = [(78, 150), (128, 104), (178, 150), (128, 52)]
# Where the course drawing goes on the card (x0, y0, x1, y1), above the name band.
DRAWING_BOX = (36, 30, 220, 176)


def selected_name(name):
    return name.replace(".png", "Selected.png")


def _fit(course):
    """Maps field metres to card pixels, the course's buoys and start line filling the box."""
    xs = [buoy["at"][0] for buoy in course["buoys"]]
    ys = [buoy["at"][1] for buoy in course["buoys"]]
    start_x, start_y = course["start"]["lower_left"]
    xs += [start_x, start_x + course["start"]["length"]]
    ys.append(start_y)
    x0, y0, x1, y1 = DRAWING_BOX
    span_x, span_y = max(max(xs) - min(xs), 1.0), max(max(ys) - min(ys), 1.0)
    scale = min((x1 - x0) / span_x, (y1 - y0) / span_y)
    mid_x, mid_y = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    centre_x, centre_y = (x0 + x1) / 2, (y0 + y1) / 2

    def to_card(x, y):
        return centre_x + (x - mid_x) * scale, centre_y - (y - mid_y) * scale
    return to_card


def card_svg(key):
    course = COURSES[key]
    to_card = _fit(course)
    buoys = [to_card(*buoy["at"]) for buoy in course["buoys"]]
    route = [buoys[index] for index in course["route"]]
    start_x, start_y = course["start"]["lower_left"]
    start_a = to_card(start_x, start_y)
    start_b = to_card(start_x + course["start"]["length"], start_y)
    route_text = " ".join(f"{'M' if k == 0 else 'L'}{num(x)},{num(y)}"
                          for k, (x, y) in enumerate(route))
    if len(set(course["route"])) > 2:
        route_text += " Z"
    return _card(buoys, route_text, start_a, start_b, course["title"])


def player_card_svg():
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = PLAYER_BUOYS
    route_text = (f"M128,176 C{x0 - 40},{y0 + 10} {x0 - 30},{y0 - 40} {x1},{y1 + 18} "
                  f"S{x2 + 40},{y2 - 40} {x3 + 24},{y3 + 6}")
    return _card(PLAYER_BUOYS, route_text, (104, 176), (152, 176), "")


def _card(buoys, route_text, start_a, start_b, title):
    defs = (linear_gradient("card", [(0, "#6cb6f7"), (0.55, SEA_BLUE), (1, DEEP_BLUE)])
            + linear_gradient("band", [(0, NAVY, 0.8), (1, INK, 0.95)])
            + blur_filter("shadow", 3))
    marks = "".join(f'<circle cx="{num(x)}" cy="{num(y)}" r="12" fill="{RED}" stroke="{WHITE}" '
                    f'stroke-width="4"/>' for x, y in buoys)
    body = (f'<rect x="8" y="11" width="240" height="240" rx="34" fill="{INK}" opacity="0.4" '
            f'filter="url(#shadow)"/>'
            f'<rect x="5" y="5" width="246" height="246" rx="36" fill="{WHITE}"/>'
            f'<rect x="11" y="11" width="234" height="234" rx="31" fill="url(#card)"/>'
            f'<path d="M30,58 Q60,48 90,58 T150,58" fill="none" stroke="{WHITE}" '
            f'stroke-opacity="0.18" stroke-width="3"/>'
            f'<path d="M120,120 Q150,110 180,120 T240,120" fill="none" stroke="{WHITE}" '
            f'stroke-opacity="0.14" stroke-width="3"/>'
            f'<path d="{route_text}" fill="none" stroke="{WHITE}" stroke-width="5" '
            f'stroke-dasharray="12 9" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M{num(start_a[0])},{num(start_a[1])} L{num(start_b[0])},{num(start_b[1])}" '
            f'stroke="{ORANGE}" stroke-width="8" stroke-linecap="round"/>'
            + marks
            + f'<path d="M11,190 L245,190 L245,214 A31,31 0 0 1 214,245 L42,245 A31,31 0 0 1 11,214 Z" '
            f'fill="url(#band)"/>'
            f'<text x="128" y="230" text-anchor="middle" font-family="{FONT}" font-weight="bold" '
            f'font-size="38" fill="{WHITE}">{title}</text>')
    return document(CARD_SIZE, CARD_SIZE, body, defs)


def sources():
    return ([(FRAME_NAMES[key], card_svg(key), CARD_SIZE, CARD_SIZE) for key in FRAME_NAMES]
            + [(PLAYER_FRAME, player_card_svg(), CARD_SIZE, CARD_SIZE)])


PRESSED_VARIANTS = list(FRAME_NAMES.values()) + [PLAYER_FRAME]
