#!/usr/bin/python3
"""Draws every frame of every sprite sheet in the asset folder, each on sea blue with its frame
outline and its name under it, into one PNG for review: contact_sheet.py ASSET_DIR OUT.png"""

import pathlib
import plistlib
import sys

from PIL import Image, ImageDraw, ImageFont

SHEET_WIDTH = 2200
MAX_CELL = 256          # larger frames are shown scaled down to this size
GAP = 14
LABEL_HEIGHT = 16
SEA = (71, 152, 237, 255)
PAGE = (38, 44, 56, 255)
FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
BOLD_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def sheet_frames(plist_path):
    """(name, image) of every frame of one of our sheets, or nothing for other property lists."""
    try:
        root = plistlib.loads(plist_path.read_bytes())
    except Exception:  # noqa: BLE001  (not a property list we can read: not a sheet)
        return []
    if not isinstance(root, dict) or "frames" not in root or "metadata" not in root:
        return []
    texture = root["metadata"].get("textureFileName")
    if not texture:
        return []
    atlas = Image.open(plist_path.parent / texture).convert("RGBA")
    frames = []
    for name, rect in sorted(root["frames"].items()):
        x, y, w, h = (int(rect[key]) for key in ("x", "y", "width", "height"))
        frames.append((name, atlas.crop((x, y, x + w, y + h))))
    return frames


def collect(asset_dir):
    """Sections of the sheet: one per sprite sheet, then the loose images our pipeline writes."""
    sections = []
    for plist_path in sorted(asset_dir.rglob("*.plist")):
        frames = sheet_frames(plist_path)
        if frames:
            sections.append((str(plist_path.relative_to(asset_dir)), frames))
    loose = [(name, Image.open(asset_dir / name).convert("RGBA"))
             for name in ("logo-transparent.png", "textfieldBackground.png")
             if (asset_dir / name).exists()]
    if loose:
        sections.append(("image files", loose))
    return sections


def cell_image(image):
    scale = min(1.0, MAX_CELL / max(image.width, image.height))
    if scale < 1.0:
        image = image.resize((max(1, round(image.width * scale)), max(1, round(image.height * scale))),
                             Image.LANCZOS)
    cell = Image.new("RGBA", image.size, SEA)
    cell.alpha_composite(image)
    return cell, scale


def layout(sections, font, heading_font):
    """Yields drawing operations with their positions; returns the page height at the end."""
    operations = []
    y = GAP
    for title, frames in sections:
        operations.append(("heading", title, (GAP, y)))
        y += 30
        x, row_height = GAP, 0
        for name, image in frames:
            cell, scale = cell_image(image)
            label = name if scale == 1.0 else f"{name} ({scale:.2f}x)"
            width = max(cell.width, int(font.getlength(label)) + 4)
            if x + width > SHEET_WIDTH - GAP:
                x, y, row_height = GAP, y + row_height + GAP, 0
            operations.append(("cell", (cell, label), (x, y)))
            x += width + GAP
            row_height = max(row_height, cell.height + LABEL_HEIGHT + 4)
        y += row_height + 2 * GAP
    return operations, y


def main(asset_dir, out_path):
    font = ImageFont.truetype(FONT_PATH, 12)
    heading_font = ImageFont.truetype(BOLD_FONT_PATH, 20)
    sections = collect(pathlib.Path(asset_dir))
    operations, height = layout(sections, font, heading_font)
    page = Image.new("RGBA", (SHEET_WIDTH, height), PAGE)
    draw = ImageDraw.Draw(page)
    for kind, content, (x, y) in operations:
        if kind == "heading":
            draw.text((x, y), content, font=heading_font, fill=(255, 255, 255, 255))
            continue
        cell, label = content
        page.alpha_composite(cell, (x, y))
        draw.rectangle((x - 1, y - 1, x + cell.width, y + cell.height), outline=(255, 255, 255, 90))
        draw.text((x, y + cell.height + 3), label, font=font, fill=(230, 236, 245, 255))
    out_path = pathlib.Path(out_path)
    out_path.parent.mkdir(parents=True, exist_ok=True)
    page.convert("RGB").save(out_path)
    count = sum(len(frames) for _, frames in sections)
    print(f"contact sheet: {out_path} ({count} pictures from {len(sections)} sections)")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
