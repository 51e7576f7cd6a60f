"""The battle's own pictures, apart from its characters: the field behind the fight and the battle screen's marks.

The field is drawn in colour at 64 pixels to the unit: the night sky with its moon, the sea, the rows of waves that the
backdrop's animator rolls, the deck that the units stand on, and their shadows. The marks are white, to be tinted: the
backdrop that darkens the field while a unit is shown close, the goal panel and its stars. The slots' quality auras are
templates over the same pieces: a ring in the quality's colour with motes rising from it.
"""

import json
import math

from make_art import CONTENT, Picture, disc, outline, rounded_square, star, stroke
from media_art import ellipse, paint, shifted

ATLASES = CONTENT / "Assets/Main/SpriteAtlas"
AURAS = CONTENT / "Assets/Main/Prefab/Battle/Auras"
NIGHT, SEA, DEEP, FOAM = (27, 36, 64), (38, 49, 79), (30, 40, 66), (154, 165, 196)
MOON, GOLD, DECK, PLANK = (244, 241, 234), (242, 193, 78), (96, 76, 62), (120, 96, 76)


def band(width, height, top, bottom):
    """A rectangle whose colour runs from `bottom` at its foot to `top` at its head."""
    picture = Picture(width, height)
    for y in range(height):
        mix = y / max(height - 1, 1)
        colour = [round(b + (t - b) * mix) for t, b in zip(top, bottom)]
        for x in range(width):
            picture.rows[y][x * 4 : x * 4 + 4] = bytes(colour + [255])
    return picture


def waves(width, height, phase):
    """One row of crests across the whole width, so that a row moved by its own wavelength looks the same."""

    def crest(x, y):
        return abs(y - 6 * math.sin(2 * math.pi * x / 64 + phase)) - 2.2

    return crest


def sheet(path, cells, height, pixels_per_unit):
    """Cells side by side, each (name, width, layers of (shape, colour), pivot), and their table."""
    gap = 4
    width = sum(cell[1] for cell in cells) + gap * (len(cells) + 1)
    picture = Picture(width, height + 2 * gap)
    sprites, left = [], gap
    for name, side, layers, pivot in cells:
        for shape, colour in layers:
            paint(picture, shape, left, gap, side, colour)
        sprites.append({"name": name, "rect": [left, gap, side, side], "pivot": pivot})
        left += side + gap
    picture.save(path)
    table = {"mipmaps": False, "pixelsPerUnit": pixels_per_unit, "sprites": sprites}
    path.with_name(path.name + ".meta").write_text(json.dumps(table) + "\n")


def make_field():
    """The backdrop's pieces. Sky and sea are stretched by their objects; the rest keep their size."""
    field = ATLASES / "BattleField"
    band(16, 64, NIGHT, (52, 60, 96)).save(field / "sky.png")
    (field / "sky.png.meta").write_text(json.dumps({"mipmaps": False, "pixelsPerUnit": 16}) + "\n")
    band(16, 16, SEA, DEEP).save(field / "sea.png")
    (field / "sea.png.meta").write_text(json.dumps({"mipmaps": False, "pixelsPerUnit": 16}) + "\n")
    sheet(
        field / "pieces.png",
        [
            ("moon", 96, [(disc(40), MOON), (shifted(disc(34), 16, 10), (224, 220, 214))], [0.5, 0.5]),
            ("wave", 128, [(lambda x, y: waves(128, 24, 0)(x, y), FOAM)], [0.5, 0.5]),
            ("deck", 128, [(rounded_square(124, 10), DECK),
                           (lambda x, y: min(stroke([(-60, row), (60, row)], 2)(x, y) for row in (-40, -10, 20, 50)),
                            PLANK)], [0.5, 0.5]),
            ("shadow", 96, [(ellipse(44, 14), (12, 16, 28))], [0.5, 0.5]),
            ("highlight", 32, [(rounded_square(32, 1), (255, 255, 255))], [0.5, 0.5]),
            ("ring", 96, [(outline(ellipse(44, 14), 4), GOLD)], [0.5, 0.5]),
        ],
        128,
        64,
    )


def make_marks():
    """The battle screen's goal panel and its stars, white."""
    path = ATLASES / "BattleUI.png"
    cells = [
        ("panel", 48, 20, rounded_square(48, 16)),
        ("star", 48, 0, star(22, 10)),
        ("star_empty", 48, 0, outline(star(22, 10), 3)),
    ]
    picture = Picture(sum(side for _, side, _, _ in cells) + 8 * (len(cells) + 1), 48 + 16)
    sprites, left = [], 8
    for name, side, border, shape in cells:
        picture.draw_white(shape, left, 8, side)
        sprites.append({"name": name, "rect": [left, 8, side, side], "border": [border] * 4})
        left += side + 8
    picture.save(path)
    path.with_name(path.name + ".meta").write_text(json.dumps({"mipmaps": False, "sprites": sprites}) + "\n")


# The colour of each aura, from the lowest quality to the one that any quality outside 1 to 9 shows.
AURA_COLOURS = ["#9FD8FF", "#7CF0A8", "#C89CFF", "#FFC45C", "#FF7A66", "#FFFFFF"]


def aura(index, colour):
    """A ring under the unit and motes that rise from it for as long as the aura lives."""
    motes = {"rate": 6 + 2 * index, "lifetime": [0.9, 1.5], "speed": [0.4, 0.8], "spread": 20,
             "box": [1.2, 0.2, 0], "size": [0.08, 0.16], "colors": [colour, colour + "00"]}
    return {"name": f"aura_{index}", "children": [
        {"name": "Ring", "transform": {"m_LocalScale": [1.1, 1.1, 1]}, "components": [
            {"type": "SpriteRenderer", "m_Sprite": {"asset": "Assets/Main/SpriteAtlas/BattleField/pieces.png#ring"},
             "m_Color": colour + "C0", "m_SortingOrder": -74}]},
        {"name": "Motes", "components": [
            {"type": "ParticleSystem", "m_Settings": motes},
            {"type": "ParticleRenderer", "m_Texture": {"asset": "Assets/Main/Effects/spark.png"},
             "m_SortingOrder": 6}]}]}


def make_auras():
    AURAS.mkdir(parents=True, exist_ok=True)
    for index, colour in enumerate(AURA_COLOURS):
        (AURAS / f"aura_{index}.prefab").write_text(json.dumps(aura(index, colour), indent=1) + "\n")


def make_battlefield_art():
    make_field()
    make_marks()
    make_auras()
