"""Small helpers for writing SVG by hand in Python: a document wrapper, number formatting and the
game's palette, so every picture draws from the same few colours."""

import re

# The palette. Sea blues, white, warm orange and red, green accents; the exact ORANGE/GREEN/RED
# values are the game's own colour constants, so tinted HUD pieces and pictures agree.
NAVY = "#17385c"
DEEP_BLUE = "#1f5fa8"
SEA_BLUE = "#4798ed"
LIGHT_BLUE = "#a9d6f5"
FOAM = "#e8f4fc"
WHITE = "#ffffff"
SAIL_SHADE = "#c9d8e6"
ORANGE = "#f7931e"
DARK_ORANGE = "#c96a0c"
RED = "#f15a24"
DARK_RED = "#a8300e"
GREEN = "#9ded5f"
DARK_GREEN = "#4c9a2a"
YELLOW = "#ffd23f"
TEAK = "#d9a066"
DARK_TEAK = "#9c6531"
INK = "#10243a"

FONT = "DejaVu Sans"


def num(value):
    """Coordinates with at most two decimals, so the sources stay readable and stable."""
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def points(pairs):
    return " ".join(f"{num(x)},{num(y)}" for x, y in pairs)


def path_through(pairs, closed=True):
    """A polyline path through the points (dense enough samples read as a smooth curve)."""
    head, *rest = pairs
    text = f"M{num(head[0])},{num(head[1])} " + " ".join(f"L{num(x)},{num(y)}" for x, y in rest)
    return text + (" Z" if closed else "")


def document(width, height, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n'
            + (f"<defs>{defs}</defs>\n" if defs else "")
            + body + "\n</svg>\n")


def linear_gradient(ident, stops, x1=0, y1=0, x2=0, y2=1, user_space=False):
    units = ' gradientUnits="userSpaceOnUse"' if user_space else ""
    stop_text = "".join(f'<stop offset="{num(offset)}" stop-color="{colour}"'
                        + (f' stop-opacity="{num(opacity)}"' if opacity != 1 else "") + "/>"
                        for offset, colour, opacity in _with_opacity(stops))
    return (f'<linearGradient id="{ident}" x1="{num(x1)}" y1="{num(y1)}" x2="{num(x2)}" '
            f'y2="{num(y2)}"{units}>{stop_text}</linearGradient>')


def radial_gradient(ident, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user_space=False):
    units = ' gradientUnits="userSpaceOnUse"' if user_space else ""
    focus = f' fx="{num(fx)}" fy="{num(fy)}"' if fx is not None else ""
    stop_text = "".join(f'<stop offset="{num(offset)}" stop-color="{colour}"'
                        + (f' stop-opacity="{num(opacity)}"' if opacity != 1 else "") + "/>"
                        for offset, colour, opacity in _with_opacity(stops))
    return (f'<radialGradient id="{ident}" cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}"{focus}'
            f'{units}>{stop_text}</radialGradient>')


def blur_filter(ident, deviation):
    return (f'<filter id="{ident}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{num(deviation)}"/></filter>')


def _with_opacity(stops):
    for stop in stops:
        if len(stop) == 2:
            yield stop[0], stop[1], 1
        else:
            yield stop


def place(svg_text, cx, cy, angle_deg=0.0, scale=1.0, prefix="p"):
    """Another picture's SVG drawn inside this one: centred at (cx, cy), turned clockwise by
    angle_deg and scaled; its ids are prefixed so that several copies can share one document."""
    match = re.search(r'<svg[^>]*width="([\d.]+)" height="([\d.]+)"[^>]*>(.*)</svg>', svg_text,
                      re.S)
    width, height, inner = float(match.group(1)), float(match.group(2)), match.group(3)
    inner = inner.replace('id="', f'id="{prefix}_').replace("url(#", f"url(#{prefix}_")
    return (f'<g transform="translate({num(cx)},{num(cy)}) rotate({num(angle_deg)}) '
            f'scale({num(scale)}) translate({num(-width / 2)},{num(-height / 2)})">{inner}</g>')
