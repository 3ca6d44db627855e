#!/usr/bin/env python3
"""Writes a part of a virtual display's screen as a PNG picture: the screen
that Xvfb keeps in an XWD file with -fbdir, cut to a rectangle.
framebuffer_to_png.py XWD_FILE LEFT TOP WIDTH HEIGHT OUTPUT.png"""
import struct
import sys
import zlib


def read_screen(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bits_per_pixel, bytes_per_line, colours = fields[11], fields[12], fields[19]
    byte_order = fields[7]  # 0: least significant byte first
    if bits_per_pixel != 32:
        raise SystemExit(f"{path}: {bits_per_pixel} bits per pixel; the screen must have depth 24")
    pixels = header_size + 12 * colours
    return data[pixels:], width, height, bytes_per_line, byte_order


def rgb_rows(screen, left, top, width, height):
    pixels, screen_width, screen_height, line, order = screen
    left, top = max(0, left), max(0, top)
    width, height = min(width, screen_width - left), min(height, screen_height - top)
    rows = []
    for y in range(top, top + height):
        row = bytearray(b"\0")  # no filter
        start = y * line + 4 * left
        for x in range(width):
            b0, b1, b2, b3 = pixels[start + 4 * x:start + 4 * x + 4]
            row += bytes((b2, b1, b0)) if order == 0 else bytes((b1, b2, b3))
        rows.append(bytes(row))
    return rows, width, height


def png(rows, width, height):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


if __name__ == "__main__":
    if len(sys.argv) != 7:
        raise SystemExit(__doc__)
    left, top, width, height = (int(value) for value in sys.argv[2:6])
    rows, width, height = rgb_rows(read_screen(sys.argv[1]), left, top, width, height)
    with open(sys.argv[6], "wb") as output:
        output.write(png(rows, width, height))
