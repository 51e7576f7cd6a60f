"""The battle's pictures and skeletons: two characters' parts and the combat texts' digits on one sheet, and for each
character its skeleton with its animations, the template that the battle places and the one that forms show."""

import json
import math

from make_art import CONTENT, Picture, disc, stroke
from media_art import ellipse, shifted

ATLAS = "Assets/Main/SpriteAtlas/Battle.png"
SPINE = CONTENT / "Assets/Main/Spine"
PIXELS_PER_UNIT = 100
INK = (44, 30, 40)


def rounded_rect(width, height, radius):
    def distance(x, y):
        dx, dy = abs(x) - width / 2 + radius, abs(y) - height / 2 + radius
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - radius

    return distance


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def paint(picture, shape, left, bottom, width, height, colour):
    """Lays a shape in an opaque colour over what the cell holds; the shape's origin is the cell's middle."""
    red, green, blue = colour
    for row in range(height):
        line = picture.rows[bottom + row]
        for column in range(width):
            coverage = min(max(0.5 - shape(column + 0.5 - width / 2, row + 0.5 - height / 2), 0), 1)
            if coverage <= 0:
                continue
            at = (left + column) * 4
            under = line[at + 3] / 255
            alpha = coverage + under * (1 - coverage)
            for channel, value in enumerate((red, green, blue)):
                line[at + channel] = round((value * coverage + line[at + channel] * under * (1 - coverage)) / alpha)
            line[at + 3] = round(alpha * 255)


def inked(shape, colour, width=3):
    """A shape filled with a colour inside a dark line."""
    return [(shape, INK), (lambda x, y: shape(x, y) + width, colour)]


# The two characters: Aoi with a sword in blue, Ren with a staff in red.
CHARACTERS = {
    "aoi": {"skin": (250, 220, 196), "hair": (64, 56, 112), "cloth": (70, 130, 210), "trim": (236, 200, 90),
            "legs": (52, 60, 96), "weapon": "sword"},
    "ren": {"skin": (240, 204, 170), "hair": (150, 60, 40), "cloth": (196, 72, 70), "trim": (250, 236, 200),
            "legs": (86, 52, 50), "weapon": "staff"},
}


def character_cells(name, look):
    skin, hair, cloth, trim, legs = look["skin"], look["hair"], look["cloth"], look["trim"], look["legs"]
    if look["weapon"] == "sword":
        weapon = (22, 136, inked(rounded_rect(10, 96, 4), (220, 230, 240), 2)
                  + [(shifted(rounded_rect(10, 96, 4), 0, 16), INK), (shifted(rounded_rect(6, 92, 3), 0, 16),
                                                                       (226, 236, 246))]
                  + inked(shifted(rounded_rect(22, 8, 3), 0, -34), trim, 2)
                  + inked(shifted(rounded_rect(8, 26, 3), 0, -52), (110, 70, 50), 2))
    else:
        weapon = (30, 156, inked(shifted(rounded_rect(8, 126, 4), 0, -14), (130, 90, 60), 2)
                  + inked(shifted(disc(13), 0, 60), (120, 220, 255), 2)
                  + [(shifted(disc(5), -4, 64), (235, 250, 255))])
    return {
        f"{name}_head": (76, 84, inked(ellipse(34, 38), skin)
                         + [(stroke([(-8, -18), (0, -21), (8, -18)], 2.5), (170, 70, 80))]),
        f"{name}_hair": (90, 76, inked(lambda x, y: max(ellipse(43, 36)(x, y), -ellipse(31, 26)(x, y + 16),
                                                        -y - 30), hair)),
        f"{name}_eye_open": (14, 18, [(ellipse(6, 8), INK), (shifted(disc(2), 1.5, 3), (255, 255, 255))]),
        f"{name}_eye_closed": (16, 10, [(stroke([(-6, 1), (0, -2), (6, 1)], 2.5), INK)]),
        f"{name}_torso": (80, 108, inked(rounded_rect(74, 102, 22), cloth)
                          + [(shifted(rounded_rect(70, 10, 4), 0, -34), trim),
                             (stroke([(-14, 46), (0, 26), (14, 46)], 4), trim)]),
        f"{name}_pelvis": (72, 44, inked(rounded_rect(68, 40, 14), legs)),
        f"{name}_upper_arm": (28, 58, inked(rounded_rect(24, 54, 11), cloth)),
        f"{name}_forearm": (26, 60, inked(union(shifted(rounded_rect(18, 44, 8), 0, 6), shifted(disc(10), 0, -18)),
                                          skin)),
        f"{name}_thigh": (34, 68, inked(rounded_rect(30, 64, 13), legs)),
        f"{name}_shin": (32, 72, inked(union(shifted(rounded_rect(24, 56, 10), 0, 6),
                                             shifted(rounded_rect(30, 20, 8), 2, -24)), legs)
                         + [(shifted(rounded_rect(26, 16, 6), 2, -26), (60, 40, 36))]),
        f"{name}_weapon": weapon,
    }


# Digits of the combat texts, drawn as strokes in a box 20 wide and 32 high.
DIGITS = {
    "0": [[(math.sin(a / 12 * math.tau) * 9, math.cos(a / 12 * math.tau) * 15) for a in range(13)]],
    "1": [[(-5, 10), (1, 16), (1, -16)]],
    "2": [[(-9, 10), (-4, 15), (4, 15), (9, 9), (8, 3), (-9, -16), (10, -16)]],
    "3": [[(-9, 13), (-3, 16), (5, 15), (9, 10), (8, 4), (0, 1), (8, -3), (9, -10), (4, -15), (-3, -16), (-9, -13)]],
    "4": [[(5, -16), (5, 16), (-10, -6), (11, -6)]],
    "5": [[(9, 16), (-7, 16), (-8, 2), (2, 4), (8, 0), (9, -9), (4, -15), (-3, -16), (-9, -13)]],
    "6": [[(7, 15), (0, 16), (-7, 10), (-9, -4), (-7, -13), (0, -16), (7, -13), (9, -6), (6, 0), (0, 2), (-6, 0),
           (-9, -4)]],
    "7": [[(-9, 16), (10, 16), (-2, -16)]],
    "8": [[(math.sin(a / 12 * math.tau) * 7, 8.5 + math.cos(a / 12 * math.tau) * 7.5) for a in range(13)],
          [(math.sin(a / 12 * math.tau) * 9, -7.5 + math.cos(a / 12 * math.tau) * 8.5) for a in range(13)]],
    "9": [[(-x, -y) for x, y in [(7, 15), (0, 16), (-7, 10), (-9, -4), (-7, -13), (0, -16), (7, -13), (9, -6),
                                 (6, 0), (0, 2), (-6, 0), (-9, -4)]]],
    "-": [[(-8, 0), (8, 0)]],
    "+": [[(-8, 0), (8, 0)], [(0, -8), (0, 8)]],
}
# A style for each prefix that an art number may take from its type: fill, line and size.
DIGIT_STYLES = {"dmg_": ((255, 244, 226), (150, 20, 30), 1.0), "crit_": ((255, 196, 40), (120, 30, 0), 1.3),
                "healing_": ((130, 240, 120), (20, 90, 40), 1.0), "energy_": ((255, 230, 120), (120, 80, 0), 0.9),
                "shield_": ((196, 228, 255), (30, 70, 140), 0.9), "weak_": ((255, 168, 96), (130, 40, 0), 1.15),
                "resist_": ((206, 206, 220), (64, 64, 90), 0.9)}


def digit_cells():
    cells = {}
    for prefix, (fill, line, size) in DIGIT_STYLES.items():
        for character, strokes in DIGITS.items():
            def shape(width, strokes=strokes):
                return union(*(stroke([(x * size, y * size) for x, y in points], width * size) for points in strokes))
            cells[prefix + character] = (round(32 * size), round(44 * size),
                                         [(shape(9), line), (shape(4.5), fill)])
    cells["crit_mark"] = (64, 28, inked(rounded_rect(60, 24, 10), (255, 150, 30), 2)
                          + [(stroke([(-18, -6), (-10, 6), (-2, -6), (6, 6), (14, -6)], 3), (255, 250, 220))])
    return cells


def save_battle_sheet(cells):
    """Shelves of cells, 1024 wide, with a gap around each."""
    gap, width = 4, 1024
    placed, left, bottom, shelf = {}, gap, gap, 0
    for name, (w, h, _) in cells.items():
        if left + w + gap > width:
            left, bottom, shelf = gap, bottom + shelf + gap, 0
        placed[name] = (left, bottom, w, h)
        left, shelf = left + w + gap, max(shelf, h)
    height = 1 << math.ceil(math.log2(bottom + shelf + gap))
    picture = Picture(width, height)
    for name, (w, h, layers) in cells.items():
        x, y, _, _ = placed[name]
        for shape, colour in layers:
            paint(picture, shape, x, y, w, h, colour)
    picture.save(CONTENT / ATLAS)
    sprites = [{"name": name, "rect": list(rect)} for name, rect in placed.items()]
    (CONTENT / (ATLAS + ".meta")).write_text(json.dumps({"mipmaps": False, "pixelsPerUnit": PIXELS_PER_UNIT,
                                                         "sprites": sprites}, indent=0) + "\n")


def turns(*keys):
    return [[t, v] for t, v in keys]


def moves(*keys):
    return [[t, x, y] for t, x, y in keys]


def skeleton(name):
    """Bones from the hips; the parts hang with their pivots on their bones' origins. Units are metres of the world,
    a hundred pixels each."""
    bones = [
        {"name": "root"},
        {"name": "hip", "parent": "root", "position": [0, 1.22]},
        {"name": "torso", "parent": "hip", "position": [0, 0.06]},
        {"name": "head", "parent": "torso", "position": [0, 0.92]},
        {"name": "arm_back", "parent": "torso", "position": [-0.26, 0.8], "turn": -8},
        {"name": "forearm_back", "parent": "arm_back", "position": [0, -0.46]},
        {"name": "arm_front", "parent": "torso", "position": [0.26, 0.8], "turn": 8},
        {"name": "forearm_front", "parent": "arm_front", "position": [0, -0.46]},
        {"name": "hand_front", "parent": "forearm_front", "position": [0, -0.42]},
        {"name": "weapon", "parent": "hand_front", "turn": -100 if CHARACTERS[name]["weapon"] == "sword" else -14},
        {"name": "thigh_back", "parent": "hip", "position": [-0.16, -0.04]},
        {"name": "shin_back", "parent": "thigh_back", "position": [0, -0.56]},
        {"name": "thigh_front", "parent": "hip", "position": [0.16, -0.04]},
        {"name": "shin_front", "parent": "thigh_front", "position": [0, -0.56]},
        {"name": "eye_left", "parent": "head", "position": [-0.13, 0.36]},
        {"name": "eye_right", "parent": "head", "position": [0.15, 0.36]},
    ]

    def part(part_name, bone, sprite, pivot, order):
        return {"name": part_name, "bone": bone, "sprite": f"{name}_{sprite}", "pivot": pivot, "order": order}

    weapon_pivot = [0.5, 0.12] if CHARACTERS[name]["weapon"] == "sword" else [0.5, 0.37]
    parts = [
        part("arm_back", "arm_back", "upper_arm", [0.5, 0.9], 0),
        part("forearm_back", "forearm_back", "forearm", [0.5, 0.92], 1),
        part("thigh_back", "thigh_back", "thigh", [0.5, 0.92], 2),
        part("shin_back", "shin_back", "shin", [0.5, 0.92], 3),
        part("thigh_front", "thigh_front", "thigh", [0.5, 0.92], 4),
        part("shin_front", "shin_front", "shin", [0.5, 0.92], 5),
        part("pelvis", "hip", "pelvis", [0.5, 0.5], 6),
        part("torso", "torso", "torso", [0.5, 0.05], 7),
        part("head", "head", "head", [0.5, 0.1], 8),
        part("eye_left", "eye_left", "eye_open", [0.5, 0.5], 9),
        part("eye_right", "eye_right", "eye_open", [0.5, 0.5], 9),
        part("hair", "head", "hair", [0.5, -0.2], 10),
        part("weapon", "weapon", "weapon", weapon_pivot, 11),
        part("arm_front", "arm_front", "upper_arm", [0.5, 0.9], 12),
        part("forearm_front", "forearm_front", "forearm", [0.5, 0.92], 13),
    ]
    blink = [[0, f"{name}_eye_open"], [1.3, f"{name}_eye_closed"], [1.42, f"{name}_eye_open"]]
    flash = [[0, "#ffffff"], [0.06, "#ff7070"], [0.22, "#ffffff"]]
    fade = [[0, "#ffffff"], [0.6, "#ffffff"], [1.2, "#9a8f9a"]]
    animations = [
        {"name": "idle", "length": 1.6, "bones": {
            "hip": {"move": moves((0, 0, 0), (0.8, 0, -0.04), (1.6, 0, 0))},
            "torso": {"turn": turns((0, 0), (0.8, 2), (1.6, 0))},
            "head": {"turn": turns((0, 0), (0.8, -2.5), (1.6, 0))},
            "arm_back": {"turn": turns((0, 0), (0.8, 5), (1.6, 0))},
            "arm_front": {"turn": turns((0, 0), (0.8, -5), (1.6, 0))},
            "forearm_front": {"turn": turns((0, 10), (0.8, 16), (1.6, 10))},
            "thigh_back": {"turn": turns((0, 0), (0.8, 3), (1.6, 0))},
            "shin_back": {"turn": turns((0, 0), (0.8, -5), (1.6, 0))},
            "thigh_front": {"turn": turns((0, 0), (0.8, 3), (1.6, 0))},
            "shin_front": {"turn": turns((0, 0), (0.8, -5), (1.6, 0))}},
         "parts": {"eye_left": {"sprite": blink}, "eye_right": {"sprite": blink}}},
        {"name": "attack", "length": 0.8, "bones": {
            "hip": {"move": moves((0, 0, 0), (0.2, -0.1, -0.05), (0.42, 0.45, -0.02), (0.8, 0, 0))},
            "torso": {"turn": turns((0, 0), (0.2, 8), (0.42, -14), (0.8, 0))},
            "arm_front": {"turn": turns((0, 0), (0.22, 150), (0.42, 60), (0.55, 40), (0.8, 0))},
            "forearm_front": {"turn": turns((0, 10), (0.22, 30), (0.42, 0), (0.8, 10))},
            "arm_back": {"turn": turns((0, 0), (0.22, -30), (0.42, 20), (0.8, 0))},
            "thigh_front": {"turn": turns((0, 0), (0.42, 28), (0.8, 0))},
            "shin_front": {"turn": turns((0, 0), (0.42, -20), (0.8, 0))},
            "thigh_back": {"turn": turns((0, 0), (0.42, -18), (0.8, 0))}},
         "events": [{"time": 0.42, "name": "hit"}]},
        {"name": "hit", "length": 0.5, "bones": {
            "hip": {"move": moves((0, 0, 0), (0.08, -0.2, 0), (0.5, 0, 0))},
            "torso": {"turn": turns((0, 0), (0.08, 12), (0.5, 0))},
            "head": {"turn": turns((0, 0), (0.1, 10), (0.5, 0))},
            "arm_front": {"turn": turns((0, 0), (0.1, 30), (0.5, 0))},
            "arm_back": {"turn": turns((0, 0), (0.1, 24), (0.5, 0))}},
         "parts": {p: {"color": flash} for p in ("head", "torso", "pelvis", "arm_front", "arm_back", "forearm_front",
                                                  "forearm_back", "thigh_front", "thigh_back", "shin_front",
                                                  "shin_back", "hair")}},
        {"name": "death", "length": 1.2, "bones": {
            "root": {"turn": turns((0, 0), (0.3, 8), (0.9, 82), (1.2, 80))},
            "hip": {"move": moves((0, 0, 0), (0.3, -0.1, -0.1), (0.9, -0.4, -0.78), (1.2, -0.4, -0.8))},
            "head": {"turn": turns((0, 0), (0.5, 16), (1.2, 10))},
            "arm_front": {"turn": turns((0, 0), (0.6, 70), (1.2, 90))},
            "arm_back": {"turn": turns((0, 0), (0.6, 40), (1.2, 60))},
            "thigh_front": {"turn": turns((0, 0), (0.6, 30), (1.2, 12))},
            "shin_front": {"turn": turns((0, 0), (0.6, -40), (1.2, -10))}},
         "parts": dict({p: {"color": fade} for p in ("head", "torso", "pelvis", "hair")},
                       eye_left={"sprite": [[0, f"{name}_eye_open"], [0.3, f"{name}_eye_closed"]]},
                       eye_right={"sprite": [[0, f"{name}_eye_open"], [0.3, f"{name}_eye_closed"]]}),
         "events": [{"time": 0.9, "name": "fall"}]},
        {"name": "idle_special", "length": 1.6, "bones": {
            "arm_back": {"turn": turns((0, 0), (0.3, -150), (0.55, -130), (0.8, -155), (1.05, -130), (1.6, 0))},
            "forearm_back": {"turn": turns((0, 0), (0.3, -20), (0.55, 10), (0.8, -20), (1.05, 10), (1.6, 0))},
            "head": {"turn": turns((0, 0), (0.4, 8), (1.2, 8), (1.6, 0))},
            "hip": {"move": moves((0, 0, 0), (0.3, 0, 0.08), (0.6, 0, 0), (1.6, 0, 0))}}},
        {"name": "idle_usual", "length": 2.4, "bones": {
            "hip": {"move": moves((0, 0, 0), (1.2, 0, -0.03), (2.4, 0, 0))},
            "torso": {"turn": turns((0, 0), (1.2, 1.5), (2.4, 0))},
            "head": {"turn": turns((0, 0), (1.2, -3), (2.4, 0))},
            "arm_front": {"turn": turns((0, 0), (1.2, -4), (2.4, 0))},
            "arm_back": {"turn": turns((0, 0), (1.2, 4), (2.4, 0))}},
         "parts": {"eye_left": {"sprite": blink}, "eye_right": {"sprite": blink}}},
    ]
    return {"atlas": {"asset": ATLAS}, "size": [2.4, 3.4], "pivot": [0.5, 0], "bones": bones, "parts": parts,
            "animations": animations}


def write_json(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, indent=1) + "\n")


def make_battle_art():
    cells = {}
    for name, look in CHARACTERS.items():
        cells.update(character_cells(name, look))
    cells.update(digit_cells())
    save_battle_sheet(cells)
    for name in CHARACTERS:
        model = {"asset": f"Assets/Main/Spine/{name}/{name}.skeleton"}
        write_json(SPINE / name / f"{name}.skeleton", skeleton(name))
        # In the world, as the battle places it; and in a form, as the skeletal widget shows it.
        write_json(SPINE / name / f"{name}.prefab", {"name": name, "components": [
            {"type": "SkeletonFigure", "m_Model": model, "m_Animation": "idle"}]})
        write_json(SPINE / name / f"ui_{name}.prefab", {"name": f"ui_{name}", "rect": {}, "components": [
            {"type": "SkeletonFigureGraphic", "m_Model": model, "m_RaycastTarget": False}]})


if __name__ == "__main__":
    make_battle_art()
