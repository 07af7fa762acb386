#!/usr/bin/env python3
"""Draws the program's small pictures (about logo, three menu glyphs, program icon) as PNG files.

Run from anywhere: python3 tools/pictures/make_pictures.py  (writes src/window/pictures/*.png).
Plain pixel drawing with the standard library only, so the pictures can be redrawn on any machine.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "src", "window", "pictures")


def png(path, width, height, pixels, palette=None):
    """pixels: rows of (r, g, b) tuples, or of palette indexes when a palette is given."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for p in row:
            if palette is None:
                raw.extend(p)
            else:
                raw.append(p)
    colour_type = 3 if palette else 2
    depth = 8
    head = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head)
    if palette:
        data += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.p = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.put(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, c)

    def ring(self, cx, cy, r, width, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(x - cx, y - cy)
                if r - width <= d <= r:
                    self.put(x, y, c)


NIGHT = (8, 16, 48)
WHITE = (255, 255, 255)
BLUE = (64, 128, 255)
RED = (220, 48, 48)

# Orion's stick figure in a 60 x 80 box: shoulders, belt, feet.
ORION = [(18, 12), (42, 16), (27, 40), (31, 41), (35, 42), (16, 66), (44, 62), (30, 6)]
ORION_LINES = [(7, 0), (7, 1), (0, 2), (1, 4), (2, 3), (3, 4), (2, 5), (4, 6)]


def logo():
    c = Canvas(60, 80, NIGHT)
    for i in range(60):  # a faint background of small stars
        c.put((i * 37) % 60, (i * 53 + 11) % 80, (90, 100, 140))
    for a, b in ORION_LINES:
        c.line(*ORION[a], *ORION[b], BLUE)
    for k, (x, y) in enumerate(ORION):
        c.disc(x, y, 2.6 if k in (0, 6) else 1.8, WHITE)
    c.disc(18, 12, 1.2, (255, 170, 120))  # Betelgeuse, reddish
    png(os.path.join(OUT, "logo.png"), 60, 80, c.p)


def exit_glyph():
    grey, door, frame = (192, 192, 192), (150, 90, 40), (80, 50, 20)
    c = Canvas(16, 15, grey)
    c.rect(2, 1, 9, 13, frame)
    c.rect(3, 2, 8, 13, door)
    c.put(7, 8, (255, 220, 0))
    c.line(10, 7, 15, 7, (0, 128, 0))
    c.line(13, 5, 15, 7, (0, 128, 0))
    c.line(13, 9, 15, 7, (0, 128, 0))
    png(os.path.join(OUT, "exit.png"), 16, 15, c.p)


def help_glyph():
    grey, blue = (192, 192, 192), (0, 64, 200)
    c = Canvas(19, 19, grey)
    c.disc(9, 9, 8.6, blue)
    for x, y in [(7, 5), (8, 4), (9, 4), (10, 4), (11, 5), (11, 6), (11, 7), (10, 8), (9, 9),
                 (9, 10), (9, 11), (9, 13), (9, 14), (8, 13), (8, 14)]:
        c.put(x, y, WHITE)
    c.put(7, 6, WHITE)
    png(os.path.join(OUT, "help.png"), 19, 19, c.p)


def version_glyph():
    grey, teal = (192, 192, 192), (0, 128, 128)
    c = Canvas(14, 14, grey)
    c.disc(6.5, 6.5, 6.4, teal)
    c.rect(6, 3, 7, 4, WHITE)
    c.rect(6, 6, 7, 10, WHITE)
    c.rect(5, 10, 8, 10, WHITE)
    png(os.path.join(OUT, "version.png"), 14, 14, c.p)


def icon():
    # Sixteen colours at most: a palette image.
    palette = [NIGHT, WHITE, BLUE, RED, (255, 170, 120), (90, 100, 140)]
    c = Canvas(40, 40, 0)
    pts = [(x * 40 // 60, y * 40 // 80 + 1) for x, y in ORION]
    for i in range(25):
        c.put((i * 23) % 40, (i * 31 + 7) % 40, 5)
    for a, b in ORION_LINES:
        c.line(*pts[a], *pts[b], 2)
    for k, (x, y) in enumerate(pts):
        c.disc(x, y, 2.0 if k in (0, 6) else 1.4, 1)
    c.disc(pts[0][0], pts[0][1], 1.0, 4)
    png(os.path.join(OUT, "MAINICON.png"), 40, 40, c.p, palette)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    logo()
    exit_glyph()
    help_glyph()
    version_glyph()
    icon()
