"""The CommonGraphics sheet: buoys and their direction arrow, the round buttons, the HUD pieces
(wind arrow, helm dial, tiller and wheel, the pointer to the next mark), the starfish, the floats of the
race area's rope, the coming-soon overlay and the minimap pieces."""

import math

import boat
from svgkit import (DARK_GREEN, DARK_ORANGE, DARK_RED, DARK_TEAK, DEEP_BLUE, FONT, GREEN, INK,
                    LIGHT_BLUE, NAVY, ORANGE, RED, SEA_BLUE, TEAK, WHITE, YELLOW, blur_filter,
                    document, linear_gradient, num, path_through, radial_gradient)

BUOY_SIZE = 48          # the "Buoy" physics circle has radius 24
DIRECTION_SIZE = 128
BUTTON_SIZE = 180
PAUSE_SIZE = 128
ARROW_SIZE = (96, 48)
SEMICIRCLE_SIZE = (160, 320)
TILLER_SIZE = (160, 32)
WHEEL_SIZE = 224
SETTINGS_SIZE = 128
STARFISH_SIZE = 80      # the "floatingObject" physics circle has radius 40
COMING_SOON_SIZE = 256  # the course buttons' size
MAP_BUOY_SIZE = 12
MAP_DIRECTION_SIZE = 36
BORDER_FLOAT_SIZE = 28  # one float of the rope that closes the race area
POINTER_SIZE = 72       # the pointer at the screen's edge to the next mark

BUOY_COLOURS = {
    # name: (highlight, body, rim)
    "white": ("#ffffff", "#eef3f7", "#8397ab"),
    "red": ("#ff9c73", RED, DARK_RED),
    "green": ("#d4ffb0", GREEN, DARK_GREEN),
}


def buoy_svg(colour):
    """A round mark seen from above: a lit sphere with a dark rim, a lifting ring on top."""
    highlight, body, rim = BUOY_COLOURS[colour]
    size = BUOY_SIZE
    centre = size / 2
    defs = radial_gradient("ball", [(0, highlight), (0.55, body), (1, rim)],
                           cx=0.42, cy=0.4, r=0.62, fx=0.36, fy=0.32)
    body_text = (f'<circle cx="{num(centre)}" cy="{num(centre)}" r="22.6" fill="url(#ball)" '
                 f'stroke="{rim}" stroke-width="2.2"/>'
                 f'<circle cx="{num(centre)}" cy="{num(centre)}" r="6.5" fill="none" '
                 f'stroke="{INK}" stroke-opacity="0.55" stroke-width="2.4"/>'
                 f'<ellipse cx="{num(centre - 8)}" cy="{num(centre - 9)}" rx="6" ry="4" '
                 f'transform="rotate(-35 {num(centre - 8)} {num(centre - 9)})" fill="{WHITE}" '
                 f'opacity="0.75"/>')
    return document(size, size, body_text, defs)


def arc_arrow(size, radius, width, start_deg, end_deg, head_length, head_width, fill, outline,
              outline_width):
    """An arrow along a circle around the picture's centre, from start_deg to end_deg
    (counter-clockwise, 0 = +x), its head at end_deg pointing counter-clockwise."""
    centre = size / 2

    def at(angle_deg, r):
        angle = math.radians(angle_deg)
        return centre + r * math.cos(angle), centre - r * math.sin(angle)

    head_deg = end_deg - math.degrees(head_length / radius)
    steps = 24
    outer = [at(start_deg + (head_deg - start_deg) * k / steps, radius + width / 2)
             for k in range(steps + 1)]
    inner = [at(head_deg - (head_deg - start_deg) * k / steps, radius - width / 2)
             for k in range(steps + 1)]
    head = [at(head_deg, radius + head_width / 2), at(end_deg, radius),
            at(head_deg, radius - head_width / 2)]
    shape = path_through(outer + head + inner)
    return (f'<path d="{shape}" fill="none" stroke="{outline}" stroke-width="{num(outline_width)}" '
            f'stroke-linejoin="round"/>'
            f'<path d="{shape}" fill="{fill}"/>')


def direction_svg():
    """Turning about its centre on the buoy, the arrow runs round the buoy counter-clockwise."""
    size = DIRECTION_SIZE
    body = arc_arrow(size, 46, 9, -40, 42, 16, 25, ORANGE, WHITE, 5)
    return document(size, size, body)


def map_direction_svg():
    size = MAP_DIRECTION_SIZE
    body = arc_arrow(size, 11.5, 3, -45, 50, 6, 8, ORANGE, WHITE, 2)
    return document(size, size, body)


def map_buoy_svg():
    size = MAP_BUOY_SIZE
    return document(size, size, f'<circle cx="6" cy="6" r="5.2" fill="{WHITE}"/>')


# Round buttons: a coloured disc in a white ring with a white icon. (disc light, disc dark)
BUTTON_DISCS = {
    "Back": ("#5aa9f5", DEEP_BLUE),
    "Play": ("#8fdc5a", "#2f8a26"),
    "Exit": ("#ff8a5c", DARK_RED),
    "Help": ("#ffb657", DARK_ORANGE),
    "Pause": ("#5aa9f5", DEEP_BLUE),
    "Settings": ("#9db3c8", "#3e5670"),
}


def button_icon(kind):
    """Icons drawn on a 100 x 100 grid centred on the disc."""
    if kind == "Back":
        return ('<path d="M62,50 L30,50 M46,32 L28,50 L46,68" fill="none" stroke="#ffffff" '
                'stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>')
    if kind == "Play":
        return '<path d="M38,28 L72,50 L38,72 Z" fill="#ffffff" stroke="#ffffff" ' \
               'stroke-width="7" stroke-linejoin="round"/>'
    if kind == "Exit":
        return ('<path d="M34,34 L66,66 M66,34 L34,66" fill="none" stroke="#ffffff" '
                'stroke-width="11" stroke-linecap="round"/>')
    if kind == "Help":
        return (f'<text x="50" y="69" text-anchor="middle" font-family="{FONT}" '
                'font-weight="bold" font-size="56" fill="#ffffff">?</text>')
    if kind == "Pause":
        return ('<path d="M40,32 L40,68 M60,32 L60,68" fill="none" stroke="#ffffff" '
                'stroke-width="12" stroke-linecap="round"/>')
    if kind == "Settings":
        return f'<path d="{_gear_path()}" fill="#ffffff" fill-rule="evenodd"/>'
    raise ValueError(kind)


def _gear_path():
    """A gear of eight square-cut teeth round a hole, on the icons' 100 x 100 grid."""
    teeth, root, tip, hole = 8, 22.5, 31, 9.5
    corners = []
    for k in range(teeth):
        middle = 2 * math.pi * k / teeth
        half_tooth = math.radians(12)
        half_gap = math.pi / teeth - half_tooth
        for angle, radius in ((middle - half_tooth - half_gap * 0.35, root),
                              (middle - half_tooth * 0.8, tip), (middle + half_tooth * 0.8, tip),
                              (middle + half_tooth + half_gap * 0.35, root)):
            corners.append((50 + radius * math.cos(angle), 50 + radius * math.sin(angle)))
    return (path_through(corners) + f" M{num(50 + hole)},50 A{num(hole)},{num(hole)} 0 1 0 "
            f"{num(50 - hole)},50 A{num(hole)},{num(hole)} 0 1 0 {num(50 + hole)},50 Z")


def button_svg(kind, size, pressed=False):
    """A round button; pressed, the disc darkens and the button sinks a little (smaller, flatter
    shadow) while the ring and icon stay white, so it still reads clearly under the finger."""
    light, dark = BUTTON_DISCS[kind]
    if pressed:
        light, dark = _darker(light), _darker(dark)
    defs = (radial_gradient("disc", [(0, light), (1, dark)], cx=0.42, cy=0.36, r=0.7)
            + blur_filter("shadow", 1.2 if pressed else 2.2))
    scale = size / 100
    sink = "translate(50,51) scale(0.95) translate(-50,-50)" if pressed else ""
    body = (f'<g transform="scale({num(scale)})">'
            f'<circle cx="50" cy="{51 if pressed else 52}" r="46" fill="{INK}" opacity="0.35" '
            f'filter="url(#shadow)"/>'
            f'<g transform="{sink}">'
            f'<circle cx="50" cy="50" r="45" fill="{WHITE}"/>'
            f'<circle cx="50" cy="50" r="40.5" fill="url(#disc)"/>'
            f'<path d="M18,40 A33,33 0 0 1 82,40" fill="none" stroke="{WHITE}" '
            f'stroke-opacity="{0.12 if pressed else 0.22}" stroke-width="6" '
            f'stroke-linecap="round"/>'
            f'<g transform="translate(0,1.5)" opacity="0.3">{_ink(button_icon(kind))}</g>'
            f'{button_icon(kind)}</g></g>')
    return document(size, size, body, defs)


def _darker(colour, factor=0.68):
    red, green, blue = (int(colour[k:k + 2], 16) for k in (1, 3, 5))
    return "#" + "".join(f"{int(channel * factor + 0.5):02x}" for channel in (red, green, blue))


def _ink(icon):
    """The icon's soft drop shadow: the same shape in dark ink."""
    return icon.replace("#ffffff", INK)


def wind_arrow_svg():
    """The wind arrow, white (the game tints it while it turns), pointing right."""
    width, height = ARROW_SIZE
    shape = [(6, 18), (58, 18), (56, 6), (90, 24), (56, 42), (58, 30), (6, 30)]
    body = (f'<path d="{path_through(shape)}" fill="{WHITE}" stroke="{NAVY}" stroke-width="3.5" '
            f'stroke-linejoin="round"/>'
            f'<path d="M12,24 L60,24" stroke="{LIGHT_BLUE}" stroke-width="2" '
            f'stroke-linecap="round"/>')
    return document(width, height, body)


def border_float_svg():
    """A float of the rope that closes the race area, seen from above: a yellow barrel with dark bands
    where the rope runs through it (left to right), so a line of them reads as a lane rope."""
    size = BORDER_FLOAT_SIZE
    centre = size / 2
    defs = radial_gradient("float", [(0, "#fff3b0"), (0.6, YELLOW), (1, DARK_ORANGE)],
                           cx=0.42, cy=0.38, r=0.65)
    body = (f'<circle cx="{num(centre)}" cy="{num(centre)}" r="11.5" fill="url(#float)" '
            f'stroke="{INK}" stroke-width="2"/>'
            f'<path d="M{num(centre - 5)},{num(centre - 10.6)} L{num(centre - 5)},{num(centre + 10.6)} '
            f'M{num(centre + 5)},{num(centre - 10.6)} L{num(centre + 5)},{num(centre + 10.6)}" '
            f'stroke="{DARK_RED}" stroke-width="2.4"/>'
            f'<ellipse cx="{num(centre - 4)}" cy="{num(centre - 5)}" rx="3.5" ry="2.2" fill="{WHITE}" '
            f'opacity="0.7"/>')
    return document(size, size, body, defs)


def mark_pointer_svg():
    """The pointer to the next mark at the screen's edge: an orange arrowhead (the next buoy's colour)
    with the HUD's white rim and dark outline, pointing right."""
    size = POINTER_SIZE
    shape = [(10, 12), (64, 36), (10, 60), (22, 36)]
    body = (f'<path d="{path_through(shape)}" fill="{ORANGE}" stroke="{NAVY}" stroke-width="7" '
            f'stroke-linejoin="round"/>'
            f'<path d="{path_through(shape)}" fill="{ORANGE}" stroke="{WHITE}" stroke-width="3" '
            f'stroke-linejoin="round"/>')
    return document(size, size, body)


def semicircle_svg():
    """The helm's dial: a half disc whose centre is the middle of the left edge, bulging right."""
    width, height = SEMICIRCLE_SIZE
    cy = height / 2
    radius = 154
    defs = radial_gradient("dial", [(0, WHITE, 0.1), (0.7, SEA_BLUE, 0.35), (1, NAVY, 0.55)],
                           cx=0, cy=0.5, r=1, user_space=False)
    ticks = []
    for degrees in range(-90, 91, 15):
        angle = math.radians(degrees)
        inner = radius - (26 if degrees % 45 == 0 else 16)
        x0, y0 = inner * math.cos(angle), cy - inner * math.sin(angle)
        x1, y1 = (radius - 6) * math.cos(angle), cy - (radius - 6) * math.sin(angle)
        ticks.append(f'<path d="M{num(x0)},{num(y0)} L{num(x1)},{num(y1)}" stroke="{WHITE}" '
                     f'stroke-width="{5 if degrees % 45 == 0 else 3}" stroke-linecap="round"/>')
    body = (f'<path d="M0,{num(cy - radius)} A{radius},{radius} 0 0 1 0,{num(cy + radius)} Z" '
            f'fill="url(#dial)" stroke="{WHITE}" stroke-opacity="0.9" stroke-width="4"/>'
            + "".join(ticks)
            + f'<path d="M0,{num(cy - 34)} A34,34 0 0 1 0,{num(cy + 34)}" fill="{WHITE}" '
            f'fill-opacity="0.25" stroke="{WHITE}" stroke-width="3"/>'
            f'<path d="M30,{num(cy)} L{radius - 30},{num(cy)}" stroke="{ORANGE}" '
            f'stroke-opacity="0.8" stroke-width="3" stroke-dasharray="8 8"/>')
    return document(width, height, body, defs)


def tiller_svg():
    """The tiller: a tapered wooden bar from the pivot at the middle of the left edge, a grip at
    its end."""
    width, height = TILLER_SIZE
    cy = height / 2
    bar = [(0, cy - 7), (120, cy - 4.5), (128, cy - 6.5), (154, cy - 6.5), (158, cy),
           (154, cy + 6.5), (128, cy + 6.5), (120, cy + 4.5), (0, cy + 7)]
    defs = linear_gradient("wood", [(0, "#f2c48a"), (0.5, "#d9a066"), (1, "#9c6531")])
    body = (f'<path d="{path_through(bar)}" fill="url(#wood)" stroke="{INK}" stroke-width="2.5" '
            f'stroke-linejoin="round"/>'
            f'<path d="M128,{num(cy - 6.5)} L154,{num(cy - 6.5)} L158,{num(cy)} L154,{num(cy + 6.5)} '
            f'L128,{num(cy + 6.5)} Z" fill="{ORANGE}" stroke="{INK}" stroke-width="2.5" '
            f'stroke-linejoin="round"/>'
            f'<path d="M0,{num(cy - 12)} A12,12 0 0 1 0,{num(cy + 12)} Z" fill="{NAVY}" '
            f'stroke="{WHITE}" stroke-width="2"/>')
    return document(width, height, body, defs)


def wheel_svg():
    """The helm as a ship's wheel, seen from the helmsman: a wooden rim on eight spokes whose
    handles stand out of it, turning about the picture's centre. The king spoke, marked orange,
    points right at rotation 0 (up on the screen when the game turns the helm up), so the wheel's
    turn reads at a glance."""
    size = WHEEL_SIZE
    centre = size / 2
    rim, handle_end = 74, 98
    defs = linear_gradient("wheelWood", [(0, "#f2c48a"), (0.5, TEAK), (1, DARK_TEAK)])
    spokes, handles = [], []
    for k in range(8):
        angle = 2 * math.pi * k / 8
        dx, dy = math.cos(angle), -math.sin(angle)
        spokes.append(f'<path d="M{num(centre + 14 * dx)},{num(centre + 14 * dy)} '
                      f'L{num(centre + (rim + 4) * dx)},{num(centre + (rim + 4) * dy)}" '
                      f'stroke="{INK}" stroke-width="11" stroke-linecap="round"/>'
                      f'<path d="M{num(centre + 14 * dx)},{num(centre + 14 * dy)} '
                      f'L{num(centre + (rim + 4) * dx)},{num(centre + (rim + 4) * dy)}" '
                      f'stroke="{TEAK}" stroke-width="6.5" stroke-linecap="round"/>')
        colour = ORANGE if k == 0 else TEAK
        handles.append(f'<path d="M{num(centre + (rim + 6) * dx)},{num(centre + (rim + 6) * dy)} '
                       f'L{num(centre + handle_end * dx)},{num(centre + handle_end * dy)}" '
                       f'stroke="{INK}" stroke-width="17" stroke-linecap="round"/>'
                       f'<path d="M{num(centre + (rim + 6) * dx)},{num(centre + (rim + 6) * dy)} '
                       f'L{num(centre + handle_end * dx)},{num(centre + handle_end * dy)}" '
                       f'stroke="{colour}" stroke-width="12" stroke-linecap="round"/>')
    body = ("".join(handles) + "".join(spokes)
            + f'<circle cx="{num(centre)}" cy="{num(centre)}" r="{rim}" fill="none" '
            f'stroke="{INK}" stroke-width="17"/>'
            f'<circle cx="{num(centre)}" cy="{num(centre)}" r="{rim}" fill="none" '
            f'stroke="url(#wheelWood)" stroke-width="12"/>'
            f'<circle cx="{num(centre)}" cy="{num(centre)}" r="17" fill="{NAVY}" '
            f'stroke="{WHITE}" stroke-width="3"/>'
            f'<circle cx="{num(centre)}" cy="{num(centre)}" r="6" fill="{WHITE}" '
            f'fill-opacity="0.6"/>')
    return document(size, size, body, defs)


def starfish_snippet(cx, cy, outer, inner, prefix="star"):
    """A five-armed starfish with rounded tips, centred at (cx, cy)."""
    def along(angle_deg, radius, side=0.0):
        angle = math.radians(angle_deg)
        return (cx + radius * math.cos(angle) - side * math.sin(angle),
                cy - radius * math.sin(angle) - side * math.cos(angle))

    # Each arm is one cubic from valley to valley whose controls lie beyond the tip on either side,
    # so the arm tapers and ends in a rounded tip at about `outer` from the centre.
    reach = (outer - 0.25 * inner * math.cos(math.radians(36))) / 0.75
    start = along(90 - 36, inner)
    path = f"M{num(start[0])},{num(start[1])} "
    for k in range(5):
        arm = 90 + 72 * k
        first, second = along(arm, reach, -0.3 * outer), along(arm, reach, 0.3 * outer)
        valley = along(arm + 36, inner)
        path += (f"C{num(first[0])},{num(first[1])} {num(second[0])},{num(second[1])} "
                 f"{num(valley[0])},{num(valley[1])} ")
    defs = radial_gradient(f"{prefix}Body", [(0, "#ffd08a"), (0.45, ORANGE), (1, "#d9481c")],
                           cx=cx, cy=cy, r=outer, user_space=True)
    dots = []
    for k in range(5):
        angle = math.radians(90 + 72 * k)
        for share, radius in ((0.35, 2.6), (0.6, 2.1), (0.8, 1.6)):
            x = cx + outer * share * math.cos(angle)
            y = cy - outer * share * math.sin(angle)
            dots.append(f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(radius * outer / 37)}" '
                        f'fill="{YELLOW}"/>')
    body = (f'<path d="{path}Z" fill="url(#{prefix}Body)" stroke="#9b2f0f" '
            f'stroke-width="{num(2.4 * outer / 37)}" stroke-linejoin="round"/>'
            + "".join(dots)
            + f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(4 * outer / 37)}" fill="{RED}"/>')
    return defs, body


def starfish_svg():
    size = STARFISH_SIZE
    defs, body = starfish_snippet(size / 2, size / 2 + 1.5, 37, 15)
    return document(size, size, body, defs)


def coming_soon_svg():
    """Laid over a course button from its lower-left corner: a sash across the top-right corner,
    clear of the course's name at the bottom."""
    size = COMING_SOON_SIZE
    defs = blur_filter("shadow", 2.5)
    sash = [(62, -10), (136, -10), (266, 120), (266, 194)]
    body = (f'<clipPath id="card"><rect x="5" y="5" width="246" height="246" rx="36"/></clipPath>'
            f'<g clip-path="url(#card)">'
            f'<g transform="translate(0,4)" opacity="0.45" filter="url(#shadow)">'
            f'<path d="{path_through(sash)}" fill="{INK}"/></g>'
            f'<path d="{path_through(sash)}" fill="{RED}" stroke="{WHITE}" stroke-width="4"/>'
            f'<text x="184" y="82" transform="rotate(45 184 75)" text-anchor="middle" '
            f'font-family="{FONT}" font-weight="bold" font-size="21" fill="{WHITE}">COMING SOON'
            f'</text></g>')
    return document(size, size, body, defs)


def sources():
    """(frame name, svg, width, height) of the CommonGraphics sheet."""
    frames = [(f"Buoy-{colour}.png", buoy_svg(colour), BUOY_SIZE, BUOY_SIZE)
              for colour in BUOY_COLOURS]
    frames.append(("Buoy-direction.png", direction_svg(), DIRECTION_SIZE, DIRECTION_SIZE))
    for kind, size in (("Back", BUTTON_SIZE), ("Play", BUTTON_SIZE), ("Exit", BUTTON_SIZE),
                       ("Help", BUTTON_SIZE), ("Pause", PAUSE_SIZE),
                       ("Settings", SETTINGS_SIZE)):
        frames.append((f"{kind}Button.png", button_svg(kind, size), size, size))
        frames.append((f"{kind}ButtonSelected.png", button_svg(kind, size, pressed=True), size,
                       size))
    frames += [("Arrow.png", wind_arrow_svg(), *ARROW_SIZE),
               ("SemiCircle.png", semicircle_svg(), *SEMICIRCLE_SIZE),
               ("Rudder3.png", tiller_svg(), *TILLER_SIZE),
               ("HelmWheel.png", wheel_svg(), WHEEL_SIZE, WHEEL_SIZE),
               ("starfish.png", starfish_svg(), STARFISH_SIZE, STARFISH_SIZE),
               ("ComingSoon.png", coming_soon_svg(), COMING_SOON_SIZE, COMING_SOON_SIZE),
               ("playerBoat4map.png", boat.map_boat_svg(), *boat.MAP_BOAT_SIZE),
               ("buoy4map.png", map_buoy_svg(), MAP_BUOY_SIZE, MAP_BUOY_SIZE),
               ("buoy-direction4map.png", map_direction_svg(), MAP_DIRECTION_SIZE,
                MAP_DIRECTION_SIZE),
               ("BorderFloat.png", border_float_svg(), BORDER_FLOAT_SIZE, BORDER_FLOAT_SIZE),
               ("MarkPointer.png", mark_pointer_svg(), POINTER_SIZE, POINTER_SIZE)]
    return frames

