#!/usr/bin/env python3
"""Draws the pictures, plays the sounds and encodes the game specification under content/. Run it after changing one;
what it writes is committed.

A shape is a function from a point, in pixels from the middle of its picture with y up, to the distance from its edge,
negative inside. A sound is a list of notes, each a frequency, a start and a length in seconds.
"""

import ctypes
import ctypes.util
import json
import math
import struct
import subprocess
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
    path.with_name(path.name + ".meta").write_text(f'{{"mipmaps": false, "sprites": [\n  {listed}\n]}}\n')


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


def make_sample_sheet():
    """The sample game's login screen: the logo, the card portraits, the controls and the page dots."""
    save_sheet(
        CONTENT / "Assets/Main/SpriteAtlas/login.png",
        [
            ("panel", 48, 20, rounded_square(48, 16)),
            ("bar", 32, 15, rounded_square(32, 15)),
            ("box", 40, 12, outline(rounded_square(40, 10), 3)),
            ("tick", 40, 0, stroke([(-10, 0), (-3, -8), (11, 9)], 5)),
            ("dot", 24, 0, disc(8)),
            ("ring", 24, 0, outline(disc(8), 2.5)),
            ("logo", 160, 0, lighthouse(160)),
            ("aoi", 256, 0, figure(256, hair=0.55, tilt=-0.08)),
            ("ren", 256, 0, figure(256, hair=0.35, tilt=0.05)),
            ("sora", 256, 0, figure(256, hair=0.2, tilt=0.12)),
            ("glow", 128, 0, lambda x, y: (math.hypot(x, y) - 36) / 52),
            ("spinner", 96, 0, outline(disc(44), 9)),
            ("menu", 48, 0, lambda x, y: min(stroke([(-14, row), (14, row)], 4.5)(x, y) for row in (-10, 0, 10))),
            ("notice", 48, 0, lambda x, y: min(outline(disc(21), 4)(x, y), stroke([(0, 10), (0, -1)], 5)(x, y),
                                               disc(3)(x, y + 10))),
        ],
    )


def make_common_atlases():
    """The atlases that every screen may use: panels and frames, and small marks."""
    common = CONTENT / "Assets/Main/SpriteAtlas/Common"
    save_sheet(
        common / "Common.png",
        [
            ("panel", 48, 20, rounded_square(48, 16)),
            ("frame", 48, 20, outline(rounded_square(48, 16), 2)),
            ("button", 64, 28, rounded_square(64, 28)),
            ("close", 40, 0, lambda x, y: min(stroke([(-10, -10), (10, 10)], 4)(x, y), stroke([(-10, 10), (10, -10)], 4)(x, y))),
            ("back", 40, 0, stroke([(6, 12), (-6, 0), (6, -12)], 4.5)),
            ("dot", 16, 0, disc(6)),
        ],
    )
    save_sheet(common / "CommonCard.png", [("card", 96, 24, rounded_square(96, 20)), ("star", 40, 0, star(18, 8))])
    save_sheet(common / "Commonnew2.png", [("badge", 32, 0, disc(14)), ("ring", 32, 0, outline(disc(14), 3))])


def star(outer, inner):
    """Five points."""

    def distance(x, y):
        angle = math.atan2(x, y) % (2 * math.pi / 5) - math.pi / 5
        radius = math.hypot(x, y)
        limit = inner + (outer - inner) * (1 - abs(angle) / (math.pi / 5))
        return radius - limit

    return distance


def lighthouse(side):
    """A tower with a lamp and two beams."""
    unit = side / 160

    def tower(x, y):
        half = 24 * unit - (y + 62 * unit) * 0.1
        return max(abs(x) - half, abs(y + 14 * unit) - 48 * unit)

    def gallery(x, y):
        return max(abs(x) - 20 * unit, abs(y - 38 * unit) - 4 * unit)

    def lamp(x, y):
        return math.hypot(x, y - 54 * unit) - 11 * unit

    def beams(x, y):
        if y < 40 * unit:
            return 1
        spread = abs(y - 54 * unit) - abs(x) * 0.22
        return max(spread, abs(x) - 76 * unit, -abs(x) + 16 * unit)

    return lambda x, y: min(tower(x, y), gallery(x, y), lamp(x, y), beams(x, y))


def figure(side, hair, tilt):
    """A silhouette from the shoulders up. `hair` is how far the hair falls, `tilt` how the head leans."""
    unit = side / 256

    def head(x, y):
        x -= tilt * (y - 40 * unit)
        return math.hypot(x, (y - 40 * unit) / 1.18) - 44 * unit

    def locks(x, y):
        crown = math.hypot(x / 1.05, y - 52 * unit) - 56 * unit
        # The hair falls in an ellipse below the crown, further for longer hair.
        fall = hair * 150 * unit
        below = (math.hypot(x / (52 * unit), (y - 30 * unit + fall / 2) / (fall / 2 + 24 * unit)) - 1) * 40 * unit
        return min(crown, below)

    def neck(x, y):
        return max(abs(x) - 18 * unit, abs(y + 20 * unit) - 30 * unit)

    def shoulders(x, y):
        return max(math.hypot(x / 1.55, y + 150 * unit) - 105 * unit, -y - 128 * unit)

    return lambda x, y: min(head(x, y), locks(x, y), neck(x, y), shoulders(x, y))


# Sounds: mono, 16-bit or MP3, at 22050 Hz, made by the system's libsndfile.
RATE = 22050


class SoundFile:
    FORMATS = {".wav": 0x010000 | 0x0002, ".mp3": 0x230000 | 0x0082}

    class Info(ctypes.Structure):
        _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                    ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]

    library = ctypes.CDLL(ctypes.util.find_library("sndfile"))
    library.sf_open.restype = ctypes.c_void_p
    library.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(Info)]
    library.sf_writef_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_int64]
    library.sf_close.argtypes = [ctypes.c_void_p]
    library.sf_strerror.restype = ctypes.c_char_p
    library.sf_strerror.argtypes = [ctypes.c_void_p]

    @classmethod
    def save(cls, path, samples):
        path.parent.mkdir(parents=True, exist_ok=True)
        info = cls.Info(0, RATE, 1, cls.FORMATS[path.suffix], 0, 0)
        handle = cls.library.sf_open(str(path).encode(), 0x20, ctypes.byref(info))
        if not handle:
            raise RuntimeError(f"{path}: {cls.library.sf_strerror(None).decode()}")
        buffer = (ctypes.c_float * len(samples))(*samples)
        cls.library.sf_writef_float(handle, buffer, len(samples))
        cls.library.sf_close(handle)


def tone(samples, frequency, start, length, volume, attack=0.01, bright=0.3):
    """A plucked note: a sine with a touch of its octave, rising quickly and dying away."""
    first = int(start * RATE)
    for index in range(int(length * RATE)):
        if first + index >= len(samples):
            break
        time = index / RATE
        envelope = min(time / attack, 1) * math.exp(-time * 4.5 / length)
        wave = math.sin(2 * math.pi * frequency * time) + bright * math.sin(4 * math.pi * frequency * time)
        samples[first + index] += volume * envelope * wave


def note(name):
    """The frequency of a note such as "A4" or "F#5"."""
    semitone = "C C# D D# E F F# G G# A A# B".split().index(name[:-1])
    return 440 * 2 ** ((semitone - 9) / 12 + int(name[-1]) - 4)


def make_sounds():
    audio = CONTENT / "Assets/Main/Audio"

    def chime(name, notes, length, volume=0.4):
        samples = [0.0] * int(length * RATE)
        for pitch, start, duration in notes:
            tone(samples, note(pitch), start, duration, volume, attack=0.003)
        SoundFile.save(audio / name, samples)

    # A tap, a tab, and a form that opens and one that closes.
    chime("UI/tab_3.wav", [("E6", 0, 0.09)], 0.09, 0.5)
    chime("UI/tab_1.wav", [("A5", 0, 0.08), ("E6", 0.05, 0.11)], 0.16)
    chime("UI/ui_open1.wav", [("D5", 0, 0.1), ("A5", 0.06, 0.14)], 0.2, 0.3)
    chime("UI/ui_close.wav", [("A5", 0, 0.1), ("D5", 0.06, 0.14)], 0.2, 0.3)

    swipe = [0.0] * int(0.25 * RATE)
    for index in range(len(swipe)):
        time = index / RATE
        swipe[index] = 0.25 * math.sin(2 * math.pi * (500 + 1800 * time) * time) * math.sin(math.pi * time / 0.25)
    SoundFile.save(audio / "UI/swipe.wav", swipe)

    # Sixteen bars of a calm waltz in D major, which loops without a seam.
    beat, chords = 0.5, ["D4 F#4 A4", "B3 D4 F#4", "G3 B3 D4", "A3 C#4 E4"]
    melody = "F#5 E5 D5 A4 B4 D5 C#5 E5 D5 B4 A4 F#4 G4 B4 A4 E4".split()
    music = [0.0] * int(len(melody) * 3 * beat * RATE)
    for bar, top in enumerate(melody):
        start = bar * 3 * beat
        root, *upper = chords[bar % 4].split()
        tone(music, note(root) / 2, start, 3 * beat, 0.22, attack=0.02)
        for step in (1, 2):
            for pitch in upper:
                tone(music, note(pitch), start + step * beat, beat * 0.9, 0.09, attack=0.01)
        tone(music, note(top), start, 2.5 * beat, 0.2, attack=0.02, bright=0.15)
    peak = max(abs(sample) for sample in music)
    SoundFile.save(audio / "Music/KVB_login.mp3", [sample * 0.8 / peak for sample in music])


# The game specification: each table's columns, then its rows. The bundles get it as one protobuf blob, and editor
# mode as text tables with a row to a line, whose columns SpecManager names in the same order.
SPEC = {
    "heroes": (("id", "name_key", "rarity"), [(1, "hero_aoi", 3), (2, "hero_ren", 4), (3, "hero_sora", 5)]),
    "stages": (("id", "name_key", "battle_id"), [(101, "stage_harbour", 1), (102, "stage_island", 2)]),
}


def make_game_spec():
    tables = CONTENT / "Assets/Main/DataTables"
    text = ""
    for name, (columns, rows) in SPEC.items():
        lines = ["#" + "\t".join(columns)] + ["\t".join(str(value) for value in row) for row in rows]
        (tables / f"{name}.txt").write_text("\n".join(lines) + "\n")
        for row in rows:
            fields = " ".join(f"{column}: {json.dumps(value)}" for column, value in zip(columns, row))
            text += f"{name} {{ {fields} }}\n"
    (tables / "FileList.txt").write_text("".join(f"{name}\n" for name in SPEC))
    blob = subprocess.run(
        ["protoc", f"--proto_path={tables.parent / 'Protos'}", "--encode=GameSpec", "SpecProtos.proto.txt"],
        input=text.encode(), capture_output=True, check=True
    ).stdout
    (tables / "Pb/GameSpec.bytes").write_bytes(blob)


if __name__ == "__main__":
    make_shapes()
    make_sample_sheet()
    make_common_atlases()
    make_sounds()
    make_game_spec()
    __import__("map_art").make_map_art()
    __import__("media_art").make_media()
    __import__("story_art").make_story_art()
    __import__("battlefield_art").make_battlefield_art()
    __import__("battle_art").make_battle_art()
