#!/usr/bin/env python3
"""Reads an X screen dump (xwd) and crops a rectangle of it into a PNG, or tells whether a colour shows in it.

  xwdshot.py png  DUMP X Y W H OUT.png   writes the rectangle as a PNG (palette when it has <= 256 colours)
  xwdshot.py find DUMP X Y W H RRGGBB N  exits 0 when at least N pixels of the rectangle have that colour

Only the standard library: an Xvfb screen of depth 24 dumps pixels of 3 or 4 bytes, blue first.
"""
import struct
import sys
import zlib


def load(path):
    with open(path, "rb") as f:
        d = f.read()
    h = struct.unpack(">25I", d[:100])
    header, width, height, byte_order, bits, line = h[0], h[4], h[5], h[7], h[11], h[12]
    masks, ncolors = h[14:17], h[19]
    if bits not in (24, 32) or byte_order != 0 or masks != (0xFF0000, 0xFF00, 0xFF):
        sys.exit(f"xwdshot: {path}: a little-endian dump of 24 or 32 bits with 8-bit red, green, blue was expected "
                 f"(got {bits} bits, byte order {byte_order}, masks {[hex(m) for m in masks]})")
    return d[header + 12 * ncolors:], width, height, line, bits // 8


def rgb_rows(dump, x, y, w, h):
    pixels, width, height, line, step = dump
    if x < 0 or y < 0 or w <= 0 or h <= 0 or x + w > width or y + h > height:
        sys.exit(f"xwdshot: the rectangle {x} {y} {w} {h} is not inside the {width} x {height} screen")
    for row in range(y, y + h):
        bgr = pixels[row * line + step * x: row * line + step * (x + w)]
        rgb = bytearray(3 * w)
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::step], bgr[1::step], bgr[0::step]
        yield bytes(rgb)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_png(rows, w, h, out):
    colours = {}
    indexed = []
    for rgb in rows:
        for i in range(0, len(rgb), 3):
            colours.setdefault(rgb[i:i + 3], len(colours))
        indexed.append(rgb)
    if len(colours) <= 256:
        # A window is mostly flat colour: a palette makes the file a fraction of the size.
        raw = b"".join(b"\0" + bytes(colours[rgb[i:i + 3]] for i in range(0, len(rgb), 3)) for rgb in indexed)
        head = struct.pack(">IIBBBBB", w, h, 8, 3, 0, 0, 0)
        extra = chunk(b"PLTE", b"".join(colours))
    else:
        raw = b"".join(b"\0" + rgb for rgb in indexed)
        head = struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)
        extra = b""
    with open(out, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + extra +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) == 8 and argv[1] == "png":
        x, y, w, h = map(int, argv[3:7])
        write_png(rgb_rows(load(argv[2]), x, y, w, h), w, h, argv[7])
        return 0
    if len(argv) == 9 and argv[1] == "find":
        x, y, w, h = map(int, argv[3:7])
        want, least = bytes.fromhex(argv[7]), int(argv[8])
        found = 0
        for rgb in rgb_rows(load(argv[2]), x, y, w, h):
            i = rgb.find(want)
            while i >= 0 and found < least:
                if i % 3 == 0:
                    found += 1
                i = rgb.find(want, i + 1)
        return 0 if found >= least else 1
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
