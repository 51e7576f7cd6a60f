#!/usr/bin/env python3
"""Draws the pictures under content/. Run it after changing one; what it writes is committed.

A shape is a function from a point, in pixels from the middle of its picture with y up, to the distance from its edge,
negative inside.
"""

import json
import math
import struct
import zlib
from pathlib import Path

CONTENT = Path(__file__).resolve().parents[2] / "content"


def disc(radius):
    return lambda x, y: math.hypot(x, y) - radius


def rounded_square(side, radius):
    def distance(x, y):
        dx, dy = abs(x) - side / 2 + radius, abs(y) - side / 2 + radius
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - radius

    return distance


def outline(shape, width):
    """The outermost `width` pixels of a shape."""
    return lambda x, y: abs(shape(x, y) + width / 2) - width / 2


def stroke(points, width):
    """A line through the points, with round ends and joints."""

    def to_segment(x, y, start, end):
        (ax, ay), (bx, by) = start, end
        along = ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / ((bx - ax) ** 2 + (by - ay) ** 2)
        along = min(max(along, 0), 1)
        return math.hypot(x - ax - (bx - ax) * along, y - ay - (by - ay) * along)

    return lambda x, y: min(to_segment(x, y, a, b) for a, b in zip(points, points[1:])) - width / 2


class Picture:
    """RGBA pixels, the bottom row first. What is not drawn is clear white, so that filtering leaves no dark fringe."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.rows = [bytearray(b"\xff\xff\xff\x00" * width) for _ in range(height)]

    def draw_white(self, shape, left, bottom, side):
        for row in range(side):
            for column in range(side):
                coverage = 0.5 - shape(column + 0.5 - side / 2, row + 0.5 - side / 2)
                self.rows[bottom + row][(left + column) * 4 + 3] = round(255 * min(max(coverage, 0), 1))

    def save(self, path):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        pixels = zlib.compress(b"".join(b"\0" + row for row in reversed(self.rows)), 9)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b""))


def save_sheet(path, sprites, gap=8):
    """One row of square sprites, each given as (name, side, border, shape), and the file that names them."""
    sides = [side for _, side, _, _ in sprites]
    picture = Picture(sum(sides) + gap * (len(sides) + 1), max(sides) + 2 * gap)
    entries, left = [], gap
    for name, side, border, shape in sprites:
        picture.draw_white(shape, left, gap, side)
        entries.append(json.dumps({"name": name, "rect": [left, gap, side, side], "border": [border] * 4}))
        left += side + gap
    picture.save(path)
    listed = ",\n  ".join(entries)
    path.with_name(path.name + ".meta").write_text(f'{{"mipmaps": true, "sprites": [\n  {listed}\n]}}\n')


def make_shapes():
    """What the built-in screens are made of. All white, to be tinted."""
    save_sheet(
        CONTENT / "Builtin/Art/shapes.png",
        [
            ("panel", 48, 20, rounded_square(48, 16)),
            ("frame", 48, 20, outline(rounded_square(48, 16), 2)),
            ("circle", 128, 0, disc(63)),
            ("ring", 128, 0, outline(disc(63), 16)),
            ("hoop", 128, 0, outline(disc(63), 6)),
            ("tick", 48, 0, stroke([(-12, 0), (-4, -9), (13, 10)], 5.5)),
            ("arrow", 48, 0, stroke([(-12, 6), (0, -6), (12, 6)], 5)),
            ("dot", 16, 0, disc(4)),
        ],
    )


if __name__ == "__main__":
    make_shapes()
