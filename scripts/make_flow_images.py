#!/usr/bin/env python3
"""Writes the plain pictures of the scene changers, the loading bar and the level list
(the star and lock icons come from make_menu_scenes.py)."""
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(__file__), "..", "data", "Resources", "UI")


# 5x7 digit shapes, one string per row, top first.
DIGITS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def solid(width, height, rgba):
    return [[rgba] * width for _ in range(height)]


def glyph(rows, scale, rgba):
    out = []
    for row in rows:
        line = []
        for bit in row:
            line += [rgba if bit == "1" else (0, 0, 0, 0)] * scale
        out += [line] * scale
    return out


def png(path, width, height, rgba):
    write_png(path, solid(width, height, rgba))


def write_png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    os.makedirs(ROOT, exist_ok=True)
    png(os.path.join(ROOT, "Black.png"), 4, 4, (0, 0, 0, 255))
    png(os.path.join(ROOT, "White.png"), 4, 4, (255, 255, 255, 255))
    png(os.path.join(ROOT, "BarFill.png"), 64, 8, (255, 196, 32, 255))
    png(os.path.join(ROOT, "BarBack.png"), 64, 8, (40, 40, 48, 255))
    png(os.path.join(ROOT, "PageBg.png"), 8, 8, (30, 44, 70, 220))
    png(os.path.join(ROOT, "LevelTile.png"), 8, 8, (60, 120, 200, 255))
    os.makedirs(os.path.join(ROOT, "Digits"), exist_ok=True)
    for d, rows in DIGITS.items():
        write_png(os.path.join(ROOT, "Digits", d + ".png"), glyph(rows, 4, (255, 255, 255, 255)))
