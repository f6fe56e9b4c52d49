#!/usr/bin/env python3
"""Draws the game's icon, a cube seen from above a corner on a rounded tile, as dist/icons/runcube.svg
and as PNGs of 48, 128 and 256 pixels (dist/icons/runcube-<size>.png). Run it and commit what it
writes; the PNGs are drawn here with 4x4 samples a pixel, so no image tool is needed."""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "dist", "icons")

# In a 256 unit square: the tile, then the cube's three faces (top, left, right).
TILE = (16, 16, 224, 224, 44)  # x, y, width, height, corner radius
TILE_COLOUR = (0x1d, 0x2b, 0x53, 255)
C = (128, 132)   # the cube's near corner, where its three faces meet
S = 78           # edge length on screen
DX, DY = S * math.cos(math.radians(30)), S * math.sin(math.radians(30))
TOP = [(C[0], C[1]), (C[0] - DX, C[1] - DY), (C[0], C[1] - 2 * DY), (C[0] + DX, C[1] - DY)]
LEFT = [(C[0], C[1]), (C[0] - DX, C[1] - DY), (C[0] - DX, C[1] - DY + S), (C[0], C[1] + S)]
RIGHT = [(C[0], C[1]), (C[0] + DX, C[1] - DY), (C[0] + DX, C[1] - DY + S), (C[0], C[1] + S)]
FACES = [(TOP, (0xff, 0xd8, 0x4d, 255)), (LEFT, (0xf0, 0xa5, 0x00, 255)), (RIGHT, (0xb8, 0x6e, 0x00, 255))]


def inside(poly, x, y):
    hit = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % len(poly)]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def in_tile(x, y):
    tx, ty, w, h, r = TILE
    if not (tx <= x <= tx + w and ty <= y <= ty + h):
        return False
    cx = min(max(x, tx + r), tx + w - r)
    cy = min(max(y, ty + r), ty + h - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(x, y):
    for poly, colour in FACES:
        if inside(poly, x, y):
            return colour
    return TILE_COLOUR if in_tile(x, y) else (0, 0, 0, 0)


def png(size):
    n = 4
    rows = []
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = colour_at((px + (sx + 0.5) / n) * 256 / size, (py + (sy + 0.5) / n) * 256 / size)
                    for k in range(3):
                        acc[k] += c[k] * c[3]
                    acc[3] += c[3]
            a = acc[3] / (n * n)
            row += bytes([round(acc[k] / acc[3]) if acc[3] else 0 for k in range(3)] + [round(a)])
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def svg():
    tx, ty, w, h, r = TILE
    hexc = lambda c: "#%02x%02x%02x" % c[:3]
    pts = lambda p: " ".join("%.2f,%.2f" % q for q in p)
    faces = "\n".join('  <polygon points="%s" fill="%s"/>' % (pts(p), hexc(c)) for p, c in FACES)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            '  <rect x="%d" y="%d" width="%d" height="%d" rx="%d" fill="%s"/>\n%s\n</svg>\n'
            % (tx, ty, w, h, r, hexc(TILE_COLOUR), faces))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "runcube.svg"), "w") as f:
        f.write(svg())
    for size in (48, 128, 256):
        with open(os.path.join(OUT, "runcube-%d.png" % size), "wb") as f:
            f.write(png(size))
    print("wrote", os.path.normpath(OUT))
