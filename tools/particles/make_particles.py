#!/usr/bin/python3
"""Writes the two particle descriptions and their textures:

- particle4waves.plist with wave_glint.png: a few soft glints of light on the water, scattered over
  the whole screen. The game sets their position type, spread and emission rate itself (the spread
  is the screen, the rate refills the pool once per lifetime), so the file only gives their look: few
  particles, long and slow lives, faint colours.
- particle4waterTrail.plist with wake_foam.png: the white foam of the boat's wake. The game sets the
  life (0.5 s), the emission rate, the sizes (from the boat's speed) and the push backwards; the file
  gives the pool, the colours and a little spread.
"""

import math
import os
import plistlib
import random
import sys

from PIL import Image


def colour(red, green, blue, alpha):
    return {"red": float(red), "green": float(green), "blue": float(blue), "alpha": float(alpha)}


NO_VARIANCE = colour(0, 0, 0, 0)

WAVES = {
    "format": 1,
    "maxParticles": 36,
    "duration": -1.0,
    "lifespan": 3.2,
    "lifespanVariance": 1.2,
    "startSize": 52.0,
    "startSizeVariance": 20.0,
    "endSize": 30.0,
    "endSizeVariance": 10.0,
    "startColor": colour(0.86, 0.94, 1.0, 0.32),
    "startColorVariance": colour(0.04, 0.03, 0.0, 0.08),
    "endColor": colour(0.80, 0.90, 1.0, 0.0),
    "endColorVariance": NO_VARIANCE,
    "speed": 5.0,
    "speedVariance": 3.0,
    "angle": 0.0,
    "angleVariance": 180.0,
    "gravityX": 0.0,
    "gravityY": 0.0,
    "startSpin": 0.0,
    "startSpinVariance": 8.0,
    "endSpin": 0.0,
    "endSpinVariance": 8.0,
    "positionType": 1,
    "textureFileName": "wave_glint.png",
    "blendAdditive": True,
}

WATER_TRAIL = {
    "format": 1,
    "maxParticles": 40,
    "duration": -1.0,
    "lifespan": 0.5,
    "lifespanVariance": 0.1,
    "startSize": 0.0,
    "startSizeVariance": 2.0,
    "endSize": 0.0,
    "endSizeVariance": 1.0,
    "startColor": colour(1.0, 1.0, 1.0, 0.7),
    "startColorVariance": colour(0.0, 0.02, 0.02, 0.1),
    "endColor": colour(0.92, 0.97, 1.0, 0.0),
    "endColorVariance": NO_VARIANCE,
    "speed": 8.0,
    "speedVariance": 5.0,
    "angle": 0.0,
    "angleVariance": 180.0,
    "gravityX": 0.0,
    "gravityY": 0.0,
    "sourcePositionX": 0.0,
    "sourcePositionY": 0.0,
    "sourcePositionVarianceX": 3.0,
    "sourcePositionVarianceY": 3.0,
    "startSpin": 0.0,
    "startSpinVariance": 90.0,
    "endSpin": 0.0,
    "endSpinVariance": 90.0,
    "positionType": 1,
    "textureFileName": "wake_foam.png",
    "blendAdditive": False,
}


def smooth(edge0, edge1, value):
    t = max(0.0, min(1.0, (value - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def glint_texture(size=64):
    """A soft, slightly bowed streak of light, as a low sun catches the crest of a ripple."""
    image = Image.new("RGBA", (size, size))
    pixels = image.load()
    centre = size / 2
    for y in range(size):
        for x in range(size):
            u = (x + 0.5 - centre) / centre          # -1 .. 1 along the streak
            v = (y + 0.5 - centre) / centre
            bow = 0.18 * (1 - u * u)                 # the crest bends a little
            across = (v + bow) / 0.16
            along = 1 - smooth(0.35, 1.0, abs(u))
            alpha = math.exp(-across * across) * along
            pixels[x, y] = (255, 255, 255, round(255 * alpha))
    return image


def foam_texture(size=32, seed=3):
    """A soft white blob with a lumpy edge, so overlapping blobs read as foam, not as dots."""
    rng = random.Random(seed)
    lumps = [(rng.uniform(0, 2 * math.pi), rng.uniform(0.03, 0.06), rng.randint(2, 3))
             for _ in range(2)]
    image = Image.new("RGBA", (size, size))
    pixels = image.load()
    centre = size / 2
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5 - centre) / centre, (y + 0.5 - centre) / centre
            radius = math.hypot(dx, dy)
            angle = math.atan2(dy, dx)
            edge = 0.82 + sum(a * math.sin(k * angle + p) for p, a, k in lumps)
            alpha = 1 - smooth(edge * 0.25, edge, radius)
            pixels[x, y] = (255, 255, 255, round(255 * alpha))
    return image


def property_list_text(root):
    text = plistlib.dumps(root, fmt=plistlib.FMT_XML, sort_keys=True).decode("utf-8")
    return "\n".join(line for line in text.splitlines() if not line.startswith("<!DOCTYPE")) + "\n"


def main(out_dir):
    for name, description, texture in (("particle4waves.plist", WAVES, glint_texture()),
                                       ("particle4waterTrail.plist", WATER_TRAIL, foam_texture())):
        with open(os.path.join(out_dir, name), "w", encoding="utf-8") as out:
            out.write(property_list_text(description))
        texture.save(os.path.join(out_dir, description["textureFileName"]), optimize=True)


if __name__ == "__main__":
    main(sys.argv[1])
