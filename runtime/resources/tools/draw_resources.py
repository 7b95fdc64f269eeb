#!/usr/bin/env python3
"""Draws the grid's three bitmap strips and writes them as BMP files.

    draw_resources.py [--out DIR] [--preview DIR]

Every glyph is kept below as ASCII art, one character a pixel, with a small palette per strip.
'.' is always the mask colour (olive, 128,128,0): the image lists treat it as transparent.
The output is byte-for-byte deterministic, so the committed BMPs can be regenerated and diffed.

Placement: a centred image-list draw puts image column 8 (and row 8) on the middle pixel of an
odd-sized cell (the indicator column is 11 px wide), so odd-width glyphs are centred on column 8.
"""

import argparse
import os
import struct
import sys
import zlib

OLIVE = (128, 128, 0)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
SILVER = (192, 192, 192)

# The standard 16-colour palette; the indicator strip is written with it (4 bits a pixel).
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def art(text, width, height):
    """Turns a block of ASCII art into a list of rows; checks its size."""
    rows = [line.strip() for line in text.strip().splitlines()]
    if len(rows) != height or any(len(r) != width for r in rows):
        raise ValueError("art must be %dx%d:\n%s" % (width, height, text))
    return rows


def paint(rows, palette):
    return [[palette[ch] for ch in row] for row in rows]


# --- Indicators: black on olive, 16 x 16 ------------------------------------------------------

INDICATOR_ART = [
    # 0 current row: a solid triangle pointing right
    """
    ................
    ................
    ................
    ................
    ......#.........
    ......##........
    ......###.......
    ......####......
    ......#####.....
    ......####......
    ......###.......
    ......##........
    ......#.........
    ................
    ................
    ................
    """,
    # 1 editing: an I-beam
    """
    ................
    ................
    ................
    ......##.##.....
    ........#.......
    ........#.......
    ........#.......
    ........#.......
    ........#.......
    ........#.......
    ........#.......
    ........#.......
    ......##.##.....
    ................
    ................
    ................
    """,
    # 2 inserting: a bold asterisk
    """
    ................
    ................
    ................
    ................
    ................
    ........#.......
    .....#..#..#....
    ......#####.....
    .......###......
    ......#####.....
    .....#..#..#....
    ........#.......
    ................
    ................
    ................
    ................
    """,
    # 3 selected row: a dot
    """
    ................
    ................
    ................
    ................
    ................
    ................
    .......###......
    ......#####.....
    ......#####.....
    ......#####.....
    .......###......
    ................
    ................
    ................
    ................
    ................
    """,
    # 4 current and selected: a small dot, then the arrow
    """
    ................
    ................
    ................
    ................
    ........#.......
    ........##......
    ........###.....
    ....###.####....
    ....###.#####...
    ....###.####....
    ........###.....
    ........##......
    ........#.......
    ................
    ................
    ................
    """,
    # 5 filler button: a triangle pointing down
    """
    ................
    ................
    ................
    ................
    ................
    ................
    ................
    .....#######....
    ......#####.....
    .......###......
    ........#.......
    ................
    ................
    ................
    ................
    ................
    """,
    # 6 selection anchor: an inverted T
    """
    ................
    ................
    ................
    ................
    ................
    ................
    ................
    ........#.......
    ........#.......
    ........#.......
    ........#.......
    .....#######....
    ................
    ................
    ................
    ................
    """,
    # 7 selected anchor: a dot above the inverted T
    """
    ................
    ................
    ................
    .......###......
    .......###......
    .......###......
    ................
    ........#.......
    ........#.......
    ........#.......
    ........#.......
    .....#######....
    ................
    ................
    ................
    ................
    """,
]

INDICATOR_PALETTE = {".": OLIVE, "#": BLACK}


def indicator_images():
    return [paint(art(a, 16, 16), INDICATOR_PALETTE) for a in INDICATOR_ART]


# --- Sort markers: 16 x 16, a triangle and, for the numbered ones, a digit beside it -----------
# Ascending points up, descending down (the small end of the order at the tip). The plain
# markers are an 11 x 6 triangle; the numbered ones a 9 x 5 triangle with the sort position in a
# 5 x 7 digit to its right, both centred on row 8. Near-black ink, so that a marker reads at a
# glance on the title's face colour.

MARKER_DARK = (32, 32, 32)
MARKER_PALETTE = {".": OLIVE, "#": MARKER_DARK}

TRIANGLE_UP = """
.....#.....
....###....
...#####...
..#######..
.#########.
###########
"""

SMALL_TRIANGLE_UP = """
....#....
...###...
..#####..
.#######.
#########
"""

DIGITS = {
    1: """
       ..#..
       .##..
       ..#..
       ..#..
       ..#..
       ..#..
       .###.
       """,
    2: """
       .###.
       #...#
       ....#
       ...#.
       ..#..
       .#...
       #####
       """,
    3: """
       #####
       ...#.
       ..#..
       ...#.
       ....#
       #...#
       .###.
       """,
    4: """
       ...#.
       ..##.
       .#.#.
       #..#.
       #####
       ...#.
       ...#.
       """,
    5: """
       #####
       #....
       ####.
       ....#
       ....#
       #...#
       .###.
       """,
    6: """
       ..##.
       .#...
       #....
       ####.
       #...#
       #...#
       .###.
       """,
    7: """
       #####
       ....#
       ...#.
       ..#..
       .#...
       .#...
       .#...
       """,
    8: """
       .###.
       #...#
       #...#
       .###.
       #...#
       #...#
       .###.
       """,
    9: """
       .###.
       #...#
       #...#
       .####
       ....#
       ...#.
       .##..
       """,
}


def blank(width, height, colour=OLIVE):
    return [[colour] * width for _ in range(height)]


def stamp(image, rows, left, top, palette):
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != ".":
                image[top + y][left + x] = palette[ch]


def marker_image(descending, digit):
    image = blank(16, 16)
    if digit is None:
        tri = art(TRIANGLE_UP, 11, 6)
        stamp(image, tri[::-1] if descending else tri, 3, 5, MARKER_PALETTE)
    else:
        tri = art(SMALL_TRIANGLE_UP, 9, 5)
        stamp(image, tri[::-1] if descending else tri, 0, 6, MARKER_PALETTE)
        stamp(image, art(DIGITS[digit], 5, 7), 10, 5, MARKER_PALETTE)
    return image


def marker_images():
    images = [marker_image(False, None), marker_image(True, None)]
    for n in range(1, 10):
        images.append(marker_image(False, n))
        images.append(marker_image(True, n))
    return images


# --- Check boxes: 13 x 13, a sunken frame with a white well ------------------------------------

CHECKBOX_FRAME = """
ggggggggggggw
gkkkkkkkkkksw
gk.........sw
gk.........sw
gk.........sw
gk.........sw
gk.........sw
gk.........sw
gk.........sw
gk.........sw
gk.........sw
gsssssssssssw
wwwwwwwwwwwww
"""

CHECK_TICK = """
.............
.............
.............
.........#...
........##...
...#...###...
...##.###....
...#####.....
....###......
.....#.......
.............
.............
.............
"""


def checkbox_image(tick_colour):
    frame = art(CHECKBOX_FRAME, 13, 13)
    image = paint(frame, {"g": GREY, "k": BLACK, "s": SILVER, "w": WHITE, ".": WHITE})
    if tick_colour is not None:
        stamp(image, art(CHECK_TICK, 13, 13), 0, 0, {"#": tick_colour})
    return image


def checkbox_images():
    return [checkbox_image(None), checkbox_image(BLACK), checkbox_image(GREY)]


# --- Strips and file formats ------------------------------------------------------------------

def strip(images):
    height = len(images[0])
    rows = []
    for y in range(height):
        row = []
        for image in images:
            row.extend(image[y])
        rows.append(row)
    return rows


def bmp_bytes(rows, bits):
    """A bottom-up BI_RGB bitmap with a BITMAPINFOHEADER; 4 bits use PALETTE16, else 24 bits."""
    height, width = len(rows), len(rows[0])
    stride = ((width * bits + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        if bits == 4:
            index = [PALETTE16.index(c) for c in row]
            if len(index) % 2:
                index.append(0)
            for i in range(0, len(index), 2):
                line.append((index[i] << 4) | index[i + 1])
        elif bits == 24:
            for r, g, b in row:
                line += bytes((b, g, r))
        else:
            raise ValueError("unsupported bit depth")
        line += b"\0" * (stride - len(line))
        pixels += line
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE16) if bits == 4 else b""
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels),
                       3780, 3780, len(PALETTE16) if bits == 4 else 0, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return header + info + palette + bytes(pixels)


def png_bytes(rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


# --- Previews ---------------------------------------------------------------------------------

BTN_FACE = (240, 240, 240)
CLASSIC_FACE = (212, 208, 200)
SCALE = 8


def enlarged(image):
    """The image x8, olive as a light checkerboard, with faint lines between the pixels."""
    height, width = len(image), len(image[0])
    out = []
    for y in range(height * SCALE):
        row = []
        for x in range(width * SCALE):
            px = image[y // SCALE][x // SCALE]
            if px == OLIVE:
                px = (236, 236, 236) if ((x // 4 + y // 4) % 2) else (250, 250, 250)
            if x % SCALE == SCALE - 1 or y % SCALE == SCALE - 1:
                px = tuple(max(0, c - 18) for c in px)
            row.append(px)
        out.append(row)
    return out


def on_background(image, colour, scale):
    return [[(colour if px == OLIVE else px) for px in row for _ in range(scale)]
            for row in image for _ in range(scale)]


def sheet(images, per_row, background=(170, 190, 210), gap=12):
    """Each image enlarged, then at x1 and x3 on two button-face colours, in a grid."""
    tiles = []
    for image in images:
        big = enlarged(image)
        small = [on_background(image, face, s) for face in (BTN_FACE, CLASSIC_FACE, WHITE)
                 for s in (1, 3)]
        width = max(len(big[0]), sum(len(t[0]) for t in small) + 4 * len(small))
        height = len(big) + 6 + max(len(t) for t in small)
        tile = blank(width, height, background)
        paste(tile, big, 0, 0)
        x = 0
        for t in small:
            paste(tile, t, x, len(big) + 6)
            x += len(t[0]) + 4
        tiles.append(tile)
    tw = max(len(t[0]) for t in tiles)
    th = max(len(t) for t in tiles)
    cols = min(per_row, len(tiles))
    lines = (len(tiles) + per_row - 1) // per_row
    out = blank(gap + cols * (tw + gap), gap + lines * (th + gap), background)
    for i, t in enumerate(tiles):
        paste(out, t, gap + (i % per_row) * (tw + gap), gap + (i // per_row) * (th + gap))
    return out


def indicator_column(images, width=11, height=17, scale=6):
    """The images as a grid paints them: centred in raised fixed cells of the indicator column."""
    out = blank(width * len(images) + 2 * (len(images) - 1), height, (170, 190, 210))
    for i, image in enumerate(images):
        left = i * (width + 2)
        for y in range(height):
            for x in range(width):
                edge = WHITE if x == 0 or y == 0 else GREY if x == width - 1 or y == height - 1 \
                    else BTN_FACE
                out[y][left + x] = edge
        ox = width // 2 - len(image[0]) // 2
        oy = height // 2 - len(image) // 2
        for y in range(1, height - 1):
            for x in range(1, width - 1):
                iy, ix = y - oy, x - ox
                if 0 <= iy < len(image) and 0 <= ix < len(image[0]) and image[iy][ix] != OLIVE:
                    out[y][left + x] = image[iy][ix]
    return on_background(out, None, scale)


def paste(target, image, left, top):
    for y, row in enumerate(image):
        target[top + y][left:left + len(row)] = row


# --- Main -------------------------------------------------------------------------------------

def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.dirname(here),
                        help="folder for the BMP files (default: the resources folder)")
    parser.add_argument("--preview", metavar="DIR", help="also write enlarged PNG previews here")
    args = parser.parse_args(argv)

    strips = [
        ("VeskDBIndicators", indicator_images(), 4, 4),
        ("VeskDBMarkers", marker_images(), 24, 6),
        ("VeskDBCheckBoxes", checkbox_images(), 24, 3),
    ]
    for name, images, bits, per_row in strips:
        with open(os.path.join(args.out, name + ".bmp"), "wb") as f:
            f.write(bmp_bytes(strip(images), bits))
        if args.preview:
            os.makedirs(args.preview, exist_ok=True)
            with open(os.path.join(args.preview, name + ".png"), "wb") as f:
                f.write(png_bytes(sheet(images, per_row)))
            if name == "VeskDBIndicators":
                with open(os.path.join(args.preview, name + "-column.png"), "wb") as f:
                    f.write(png_bytes(indicator_column(images)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
