#!/usr/bin/env python3
"""Draws the badge stamped on screenshots: a toy car on an orange rounded tag (RGBA PNG)."""
import struct
import sys
import zlib

W, H = 176, 56
ORANGE = (255, 140, 66)
WHITE = (255, 255, 255)
DARK = (40, 44, 60)
SKY = (120, 200, 255)


def inside_round_rect(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def pixel(x, y):
    px, py = x + 0.5, y + 0.5
    if not inside_round_rect(px, py, 0, 0, W, H, 14):
        return (0, 0, 0, 0)
    if not inside_round_rect(px, py, 3, 3, W - 3, H - 3, 11):
        return WHITE + (255,)
    # wheels
    for wx in (58, 118):
        d = (px - wx) ** 2 + (py - 40) ** 2
        if d <= 8 ** 2:
            return (WHITE if d <= 3 ** 2 else DARK) + (255,)
    # body and cabin
    if inside_round_rect(px, py, 38, 26, 138, 40, 5):
        return WHITE + (255,)
    if inside_round_rect(px, py, 62, 13, 112, 30, 6):
        if inside_round_rect(px, py, 68, 17, 106, 27, 3) and not (86 <= px <= 89):
            return SKY + (255,)
        return WHITE + (255,)
    # road stripe
    if 46 <= py <= 49 and (int(px) // 12) % 2 == 0 and (px < 30 or px > 146):
        return WHITE + (200,)
    return ORANGE + (255,)


def png(rows):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else "data/Resources/UI/ScreenshotLogo.png"
    with open(out, "wb") as f:
        f.write(png([[pixel(x, y) for x in range(W)] for y in range(H)]))
