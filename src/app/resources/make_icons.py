#!/usr/bin/env python3
"""Draws Brimlet's pictures and writes the files beside this script:

  window-256.png  the main window's icon (256 x 256 RGBA)
  brimlet.ico     the executable's icon for Explorer, the taskbar, the window's small icon and the
                  notification area at every common scale (16 to 256 pixels)

A blue rounded square holding three white windows laid out side by side. Run it again only to
change the picture; what it writes is committed.
"""
import os
import struct
import zlib

SUBSAMPLES = 4
TOP = (0x3B, 0x8B, 0xF7)
BOTTOM = (0x1F, 0x4F, 0xD6)
# The three windows as fractions of the side: (left, top, right, bottom).
WINDOWS = [(0.17, 0.23, 0.57, 0.77), (0.63, 0.23, 0.83, 0.47), (0.63, 0.53, 0.83, 0.77)]


def inside_rounded(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def sample(u, v, detailed):
    """Straight RGBA at (u, v) in [0, 1): background square, then the windows over it."""
    if not inside_rounded(u, v, 0.04, 0.04, 0.96, 0.96, 0.2):
        return (0, 0, 0, 0)
    colour = tuple(round(a + (b - a) * v) for a, b in zip(TOP, BOTTOM))
    for left, top, right, bottom in WINDOWS:
        if inside_rounded(u, v, left, top, right, bottom, 0.035):
            # A title strip on the larger pictures.
            if detailed and v < top + 0.07:
                return (0xD6, 0xE6, 0xFF, 255)
            return (255, 255, 255, 255)
    return colour + (255,)


def pixels(side, detailed):
    rows = []
    for y in range(side):
        row = []
        for x in range(side):
            acc = [0, 0, 0, 0]
            for sy in range(SUBSAMPLES):
                for sx in range(SUBSAMPLES):
                    r, g, b, a = sample((x + (sx + 0.5) / SUBSAMPLES) / side, (y + (sy + 0.5) / SUBSAMPLES) / side, detailed)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SUBSAMPLES * SUBSAMPLES
            alpha = acc[3] / n
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(c / acc[3]) for c in acc[:3]) + (round(alpha),))
        rows.append(row)
    return rows


def png(rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def dib(rows):
    """An icon directory entry's bitmap: 32-bit BGRA bottom-up, then a 1-bit AND mask."""
    side = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, side, side * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((side + 31) // 32) * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + colour + mask


def ico(images):
    """images: (side, bytes); the 256 entry is stored as PNG, the small ones as bitmaps."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for side, data in images:
        out += struct.pack("<BBBBHHII", side % 256, side % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in images)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    big = pixels(256, True)
    with open(os.path.join(here, "window-256.png"), "wb") as f:
        f.write(png(big))
    # The small icon's sizes at 100, 125, 150, 200 and 250 % and the large icon's at 100 to 200 %:
    # a size the file holds is shown as drawn, any other is scaled from the nearest.
    entries = [(side, dib(pixels(side, side >= 48))) for side in (16, 20, 24, 32, 40, 48, 64)]
    entries.append((256, png(big)))
    with open(os.path.join(here, "brimlet.ico"), "wb") as f:
        f.write(ico(entries))
