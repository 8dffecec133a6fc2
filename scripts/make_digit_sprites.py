#!/usr/bin/env python3
"""Writes the sprite digits of the number displays: Numbers/Digit0..Digit9, Numbers/Dot, Numbers/Dollar."""
import os
import struct
import zlib

# 5 x 7 glyphs, top row first.
GLYPHS = {
    "Digit0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "Digit1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "Digit2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "Digit3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "Digit4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "Digit5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "Digit6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "Digit7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "Digit8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "Digit9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "Dot": ["0", "0", "0", "0", "0", "0", "1"],
    "Dollar": ["00100", "01111", "10100", "01110", "00101", "11110", "00100"],
}
SCALE = 4
PAD = 2
INK = (255, 214, 64, 255)
CLEAR = (0, 0, 0, 0)


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def glyph_rows(glyph):
    width = len(glyph[0]) * SCALE + 2 * PAD
    rows = [[CLEAR] * width for _ in range(PAD)]
    for line in glyph:
        row = [CLEAR] * PAD + [INK if bit == "1" else CLEAR for bit in line for _ in range(SCALE)] + [CLEAR] * PAD
        rows.extend([list(row) for _ in range(SCALE)])
    rows.extend([[CLEAR] * width for _ in range(PAD)])
    return width, len(rows), rows


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Resources", "Numbers")
    os.makedirs(out, exist_ok=True)
    for name, glyph in GLYPHS.items():
        width, height, rows = glyph_rows(glyph)
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(png(width, height, rows))


if __name__ == "__main__":
    main()
