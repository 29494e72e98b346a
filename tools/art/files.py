"""Pictures that the game reads as image files rather than sheet frames: the logo and the text
field's nine-slice background; and the desktop entry's icon."""

from svgkit import (DEEP_BLUE, FONT, INK, LIGHT_BLUE, NAVY, ORANGE, RED, SAIL_SHADE, WHITE,
                    blur_filter, document, linear_gradient)

LOGO_SIZE = (340, 300)
TEXT_FIELD_SIZE = 48   # nine-slice: the middle third stretches, the corners (radius 14) stay


def sail_gradients():
    """The mainsail's and the jib's fills, shared by the logo and the icon."""
    return (linear_gradient("main", [(0, WHITE), (0.7, "#f1f6fa"), (1, SAIL_SHADE)],
                            x1=0, y1=0, x2=1, y2=0)
            + linear_gradient("jib", [(0, "#ffb657"), (1, ORANGE)], x1=0, y1=0, x2=1, y2=0)
            + linear_gradient("wave", [(0, LIGHT_BLUE), (0.5, DEEP_BLUE), (1, NAVY)]))


def sails_and_hull():
    """The mainsail with its band, the jib, the mast and the hull, in the logo's coordinates."""
    return (f'<path d="M178,18 C214,70 250,140 268,196 L178,196 Z" fill="url(#main)" '
            f'stroke="{NAVY}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M178,150 L252,150" stroke="{RED}" stroke-width="9"/>'
            f'<path d="M166,42 C140,96 112,150 86,196 L166,196 Z" fill="url(#jib)" '
            f'stroke="{NAVY}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M172,10 L172,200" stroke="{NAVY}" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="M60,202 L292,202 C280,222 256,230 226,230 L112,230 C88,230 70,220 60,202 Z" '
            f'fill="{NAVY}"/>')


def logo_svg():
    """A mainsail and jib over a breaking wave, the game's name underneath; transparent around."""
    width, height = LOGO_SIZE
    defs = sail_gradients() + blur_filter("shadow", 4)
    sails = ('<path d="M178,18 C214,70 250,140 268,196 L178,196 Z"/>'
             '<path d="M166,42 C140,96 112,150 86,196 L166,196 Z"/>')
    body = (f'<g fill="{INK}" opacity="0.35" transform="translate(4,6)" filter="url(#shadow)">'
            f'{sails}</g>'
            + sails_and_hull() +
            f'<path d="M20,226 C64,200 104,246 150,226 C196,206 236,248 282,224 C300,214 314,206 '
            f'324,196 C322,226 300,250 262,252 L60,252 C40,250 26,240 20,226 Z" fill="url(#wave)" '
            f'stroke="{WHITE}" stroke-width="4" stroke-linejoin="round"/>'
            f'<path d="M44,238 C80,224 108,250 146,238" fill="none" stroke="{WHITE}" '
            f'stroke-opacity="0.7" stroke-width="3" stroke-linecap="round"/>'
            f'<text x="170" y="292" text-anchor="middle" font-family="{FONT}" font-weight="bold" '
            f'font-size="52" fill="none" stroke="{NAVY}" stroke-width="9" '
            f'stroke-linejoin="round">Brisavel</text>'
            f'<text x="170" y="292" text-anchor="middle" font-family="{FONT}" font-weight="bold" '
            f'font-size="52" fill="{WHITE}">Brisavel</text>')
    return document(width, height, body, defs)


ICON_SIZE = 256


def icon_svg():
    """The desktop icon: the logo's sails on a rounded square of sea, over a shorter wave, no name."""
    size = ICON_SIZE
    defs = sail_gradients() + linear_gradient("sea", [(0, LIGHT_BLUE), (1, DEEP_BLUE)])
    body = (f'<rect x="8" y="8" width="240" height="240" rx="44" fill="url(#sea)" stroke="{NAVY}" '
            f'stroke-width="6"/>'
            f'<g transform="translate(-24,16) scale(0.9)">'
            + sails_and_hull() +
            f'<path d="M52,226 C84,204 112,244 150,226 C188,208 222,244 260,224 C268,220 276,212 '
            f'282,206 C282,232 268,244 250,246 L70,246 C60,244 54,236 52,226 Z" fill="url(#wave)" '
            f'stroke="{WHITE}" stroke-width="4" stroke-linejoin="round"/>'
            f'</g>')
    return document(size, size, body, defs)


def text_field_svg():
    """A white rounded box with an even grey border, so that every edge stretches the same."""
    size = TEXT_FIELD_SIZE
    body = (f'<rect x="1" y="1" width="{size - 2}" height="{size - 2}" rx="14" fill="#8a9bb0"/>'
            f'<rect x="3" y="3" width="{size - 6}" height="{size - 6}" rx="12" fill="{WHITE}"/>')
    return document(size, size, body)


def sources():
    """(file name, svg, width, height) of the image files at the top of assets/."""
    return [("logo-transparent.png", logo_svg(), *LOGO_SIZE),
            ("textfieldBackground.png", text_field_svg(), TEXT_FIELD_SIZE, TEXT_FIELD_SIZE)]
