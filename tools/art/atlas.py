"""Rasterising SVG sources and packing frames into a sprite sheet: a PNG atlas plus its property list
(format 1: frames by name with their top-left corner and size in atlas pixels, no rotation, no
trimming). Every frame is padded by PADDING pixels into which its edge pixels are extruded, so a
scaled or rotated sprite never samples its neighbour."""

import io
import plistlib
import struct
import subprocess
import zlib
from concurrent.futures import ThreadPoolExecutor

from PIL import Image

PADDING = 2
# Atlas sides are powers of two; the packer takes the smallest, squarest area that fits.
ATLAS_SIDES = [128, 256, 512, 1024, 2048, 4096]


def rasterise(svg_text, width, height):
    """Renders an SVG document to an RGBA image of exactly width x height pixels."""
    result = subprocess.run(["rsvg-convert", "--format=png", f"--width={width}",
                             f"--height={height}"],
                            input=svg_text.encode("utf-8"), capture_output=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"rsvg-convert failed: {result.stderr.decode(errors='replace').strip()}")
    image = Image.open(io.BytesIO(result.stdout)).convert("RGBA")
    if image.size != (width, height):
        raise RuntimeError(f"rsvg-convert gave {image.size}, expected {(width, height)}")
    return image


def rasterise_all(sources):
    """sources: list of (name, svg_text, width, height) -> dict name -> image, rendered in parallel."""
    with ThreadPoolExecutor(max_workers=8) as pool:
        images = pool.map(lambda source: rasterise(source[1], source[2], source[3]), sources)
        return {source[0]: image for source, image in zip(sources, images)}


def darkened(image, factor=0.72):
    """The pressed look of a button: the same picture, colours darkened, alpha kept."""
    red, green, blue, alpha = image.split()
    red, green, blue = (channel.point(lambda value: int(value * factor + 0.5))
                        for channel in (red, green, blue))
    return Image.merge("RGBA", (red, green, blue, alpha))


def _shelf_layout(sizes, atlas_width):
    """Places (name, w, h) cells in rows, tallest first; returns positions and the height used."""
    positions = {}
    x = y = row_height = 0
    for name, width, height in sizes:
        cell_width, cell_height = width + 2 * PADDING, height + 2 * PADDING
        if cell_width > atlas_width:
            return None, None
        if x + cell_width > atlas_width:
            x, y, row_height = 0, y + row_height, 0
        positions[name] = (x + PADDING, y + PADDING)
        x += cell_width
        row_height = max(row_height, cell_height)
    return positions, y + row_height


def pack(frames):
    """frames: dict name -> image. Returns (atlas image, dict name -> (x, y, w, h))."""
    order = sorted(frames, key=lambda name: (-frames[name].height, -frames[name].width, name))
    sizes = [(name, frames[name].width, frames[name].height) for name in order]
    best = None
    for atlas_width in ATLAS_SIDES:
        positions, used_height = _shelf_layout(sizes, atlas_width)
        if positions is None:
            continue
        atlas_height = next((side for side in ATLAS_SIDES if side >= used_height), None)
        if atlas_height is None:
            continue
        # Smallest area first, then the squarer of equal areas (long thin textures help nobody).
        score = (atlas_width * atlas_height, max(atlas_width, atlas_height))
        if best is None or score < best[0]:
            best = (score, atlas_width, atlas_height, positions)
    if best is None:
        raise RuntimeError("frames do not fit in a 4096 x 4096 atlas")
    _, atlas_width, atlas_height, positions = best
    atlas = Image.new("RGBA", (atlas_width, atlas_height), (0, 0, 0, 0))
    rects = {}
    for name in order:
        x, y = positions[name]
        _paste_extruded(atlas, frames[name], x, y)
        rects[name] = (x, y, frames[name].width, frames[name].height)
    return atlas, rects


def _paste_extruded(atlas, image, x, y):
    width, height = image.size
    atlas.paste(image, (x, y))
    for step in range(1, PADDING + 1):
        atlas.paste(image.crop((0, 0, width, 1)), (x, y - step))
        atlas.paste(image.crop((0, height - 1, width, height)), (x, y + height - 1 + step))
    column_left = atlas.crop((x, y - PADDING, x + 1, y + height + PADDING))
    column_right = atlas.crop((x + width - 1, y - PADDING, x + width, y + height + PADDING))
    for step in range(1, PADDING + 1):
        atlas.paste(column_left, (x - step, y - PADDING))
        atlas.paste(column_right, (x + width - 1 + step, y - PADDING))


def write_sheet(frames, plist_path, png_name):
    """Packs the frames and writes the atlas PNG next to the property list."""
    atlas, rects = pack(frames)
    png_path = plist_path.parent / png_name
    save_png(atlas, png_path)
    plist = {
        "metadata": {"format": 1, "textureFileName": png_name,
                     "width": atlas.width, "height": atlas.height},
        "frames": {name: {"x": x, "y": y, "width": w, "height": h}
                   for name, (x, y, w, h) in sorted(rects.items())},
    }
    plist_path.write_bytes(plistlib.dumps(plist, sort_keys=True))
    return atlas.size


# The game decodes these files on its first frame. Unfiltered rows at one of zlib's fast levels decode
# two to three times faster than PIL's adaptive filters at level 9, for files of about the same size.
PNG_COMPRESS_LEVEL = 3


def _png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def save_png(image, path):
    """Writes an 8-bit RGBA PNG, every row unfiltered. No metadata chunks and a fixed compression
    level: the same pixels give the same bytes."""
    rgba = image.convert("RGBA")
    width, height = rgba.size
    raw = rgba.tobytes()
    row_bytes = width * 4
    rows = b"".join(b"\0" + raw[y * row_bytes:(y + 1) * row_bytes] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + _png_chunk(b"IHDR", header)
                  + _png_chunk(b"IDAT", zlib.compress(rows, PNG_COMPRESS_LEVEL)) + _png_chunk(b"IEND", b""))
