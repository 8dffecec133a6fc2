#!/usr/bin/env python3
"""Draws the screenshot buttons' icons (camera, photo stack) and the counter dot as RGBA PNGs."""
import os
import struct
import sys
import zlib

ORANGE = (255, 140, 66, 255)
BLUE = (46, 123, 214, 255)
WHITE = (255, 255, 255, 255)
DARK = (40, 44, 60, 255)
RED = (226, 60, 60, 255)
SKY = (120, 200, 255, 255)
GREEN = (90, 190, 90, 255)
NONE = (0, 0, 0, 0)


def rr(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def circle(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def camera(x, y):
    if not rr(x, y, 0, 0, 96, 96, 22):
        return NONE
    if circle(x, y, 48, 52, 13):
        return SKY if not circle(x, y, 44, 48, 4) else WHITE
    if circle(x, y, 48, 52, 19):
        return DARK
    if rr(x, y, 16, 30, 80, 76, 8) or rr(x, y, 36, 22, 60, 34, 4):
        return WHITE
    return ORANGE


def gallery(x, y):
    if not rr(x, y, 0, 0, 96, 96, 22):
        return NONE
    if rr(x, y, 24, 28, 80, 72, 4):  # front photo
        if rr(x, y, 29, 33, 75, 67, 2):
            if y > 56 and (x - 36) ** 2 + (y - 44) ** 2 > 0 and y > 80 - 0.6 * abs(x - 52) - 2:
                return GREEN
            if circle(x, y, 64, 44, 5):
                return (255, 214, 90, 255)
            return SKY
        return WHITE
    if rr(x, y, 16, 20, 72, 64, 4):  # photo behind
        return (220, 226, 240, 255)
    return BLUE


def dot(x, y):
    return RED if circle(x, y, 16, 16, 15.5) else NONE


def png(w, h, fn):
    rows = [[fn(x + 0.5, y + 0.5) for x in range(w)] for y in range(h)]
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "data/Resources/UI"
    for name, size, fn in (("ShotIcon", 96, camera), ("GalleryIcon", 96, gallery), ("Dot", 32, dot)):
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(png(size, size, fn))
