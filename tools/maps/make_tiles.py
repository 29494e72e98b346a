#!/usr/bin/python3
"""Draws the sea tileset: 16 tiles of calm deep-blue water with soft ripples.

Every tile is the same seamless ripple field (periodic over one tile) plus a variation that fades
to nothing, with a flat slope, towards the tile's edges. All tiles therefore share their edges, so
any arrangement of them joins without a seam, while the insides differ enough that the sea does not
look like one repeated stamp.
"""

import math
import random
import sys

from PIL import Image

TILE = 64
COLUMNS = 4
ROWS = 4
TILE_COUNT = COLUMNS * ROWS

DEEP_BLUE = (24, 86, 160)
RIPPLE_LIGHT = (70, 140, 206)
RIPPLE_DARK = (14, 62, 128)


class PeriodicNoise:
    """Smooth value noise on a grid of cells x cells random values, periodic over one tile."""

    def __init__(self, rng, cells):
        self.cells = cells
        self.values = [[rng.uniform(-1.0, 1.0) for _ in range(cells)] for _ in range(cells)]

    def __call__(self, x, y):
        u = x / TILE * self.cells
        v = y / TILE * self.cells
        i, j = math.floor(u), math.floor(v)
        fu, fv = u - i, v - j
        # Smoothstep weights: continuous slope across grid cells.
        su, sv = fu * fu * (3 - 2 * fu), fv * fv * (3 - 2 * fv)
        n = self.cells
        a = self.values[j % n][i % n]
        b = self.values[j % n][(i + 1) % n]
        c = self.values[(j + 1) % n][i % n]
        d = self.values[(j + 1) % n][(i + 1) % n]
        top = a + (b - a) * su
        bottom = c + (d - c) * su
        return top + (bottom - top) * sv


class RippleTrain:
    """Soft light crests of one train of ripples: a periodic wave whose phase is bent by noise."""

    def __init__(self, rng, wave_numbers, amplitude, bend):
        kx, ky = rng.choice(wave_numbers)
        if rng.random() < 0.5:
            kx = -kx
        self.kx, self.ky = kx, ky
        self.phase = rng.uniform(0, 2 * math.pi)
        self.amplitude = amplitude
        self.bend = bend
        self.warp = PeriodicNoise(rng, 4)

    def __call__(self, x, y):
        phase = 2 * math.pi * (self.kx * x + self.ky * y) / TILE + self.phase
        phase += self.bend * self.warp(x, y)
        crest = max(0.0, math.cos(phase))
        return self.amplitude * crest ** 2


def edge_window(x, y):
    """1 in the middle of the tile, 0 with a flat slope on its edges."""
    return (math.sin(math.pi * x / TILE) * math.sin(math.pi * y / TILE)) ** 2


def mix(a, b, t):
    return tuple(ca + (cb - ca) * t for ca, cb in zip(a, b))


def shade(light):
    """Colour of the sea for a light value around 0 (negative: a darker trough)."""
    if light >= 0:
        colour = mix(DEEP_BLUE, RIPPLE_LIGHT, min(light, 1.0))
    else:
        colour = mix(DEEP_BLUE, RIPPLE_DARK, min(-light, 1.0))
    return tuple(max(0, min(255, round(c))) for c in colour)


def draw_tileset(seed):
    rng = random.Random(seed)
    shared = [RippleTrain(rng, [(1, 2), (2, 1)], 0.06, 1.4) for _ in range(2)]
    shared_swell = PeriodicNoise(rng, 2)
    image = Image.new("RGB", (TILE * COLUMNS, TILE * ROWS))
    pixels = image.load()
    for index in range(TILE_COUNT):
        # Tile 0 is the shared field alone; the others add their own ripples and a gentle swell.
        own = [] if index == 0 else [RippleTrain(rng, [(2, 3), (3, 2), (1, 4), (4, 1)],
                                                 rng.uniform(0.10, 0.18), 2.2)
                                     for _ in range(rng.randint(1, 3))]
        own_swell = PeriodicNoise(rng, 3)
        swell_depth = 0.0 if index == 0 else rng.uniform(0.02, 0.06)
        left, top = (index % COLUMNS) * TILE, (index // COLUMNS) * TILE
        for py in range(TILE):
            for px in range(TILE):
                x, y = px + 0.5, py + 0.5
                light = sum(train(x, y) for train in shared) + 0.06 * shared_swell(x, y)
                window = edge_window(x, y)
                if window > 0:
                    light += window * (sum(train(x, y) for train in own)
                                       + swell_depth * own_swell(x, y))
                pixels[left + px, top + py] = shade(light)
    return image


def main(path, seed):
    draw_tileset(seed).save(path, optimize=True)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5)
