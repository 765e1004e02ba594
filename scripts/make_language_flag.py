#!/usr/bin/env python3
"""Writes the English flag of the language picker: a 20x13 24-bit bitmap, white with a red cross.

Usage: scripts/make_language_flag.py resources/Language/English.bmp
"""
import struct
import sys

WIDTH, HEIGHT = 20, 13
WHITE = (255, 255, 255)
RED = (206, 17, 36)


def pixel(x, y):
    in_bar = abs(x - (WIDTH - 1) / 2) <= 1.5 or abs(y - (HEIGHT - 1) / 2) <= 1
    return RED if in_bar else WHITE


def main(path):
    row_bytes = (WIDTH * 3 + 3) // 4 * 4
    pixels = bytearray()
    for y in reversed(range(HEIGHT)):  # bitmaps are stored bottom-up
        row = bytearray()
        for x in range(WIDTH):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        row += bytes(row_bytes - len(row))
        pixels += row
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


if __name__ == "__main__":
    main(sys.argv[1])
