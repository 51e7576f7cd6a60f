"""The media showcase's pictures: the emoji atlas and its table, drawn in colour from the same kind of shapes as the
rest of the art."""

import math

import json

from make_art import CONTENT, RATE, Picture, SoundFile, disc, rounded_square, star, stroke


def paint(picture, shape, left, bottom, side, colour):
    """Lays a shape in an opaque colour over what the picture holds."""
    red, green, blue = colour
    for row in range(side):
        line = picture.rows[bottom + row]
        for column in range(side):
            coverage = min(max(0.5 - shape(column + 0.5 - side / 2, row + 0.5 - side / 2), 0), 1)
            if coverage <= 0:
                continue
            at = (left + column) * 4
            under = line[at + 3] / 255
            alpha = coverage + under * (1 - coverage)
            for channel, value in enumerate((red, green, blue)):
                line[at + channel] = round((value * coverage + line[at + channel] * under * (1 - coverage)) / alpha)
            line[at + 3] = round(alpha * 255)


def shifted(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def heart_shape(size):
    """Two round lobes over a point."""

    def distance(x, y):
        x, y = abs(x) / size, y / size
        lobe = math.hypot(x - 0.25, y - 0.12) - 0.27
        point = max(x - (y + 0.6) * 0.62, -y - 0.6, y - 0.15)
        return min(lobe, point) * size

    return distance


def flame(radius, height):
    """A drop with its point up."""
    return lambda x, y: min(math.hypot(x, y + 8) - radius, max(abs(x) - (height - y) * radius / (height + 8), y - height,
                                                            -y - 8))


def face(side, mouth, eyes):
    """A yellow round face; `mouth` and `eyes` are lists of (shape, colour) laid over it."""
    return [(disc(side * 0.44), (255, 204, 51))] + eyes + mouth


EMOJI_SIDE = 64
EMOJI = {
    "smile": face(64, [(stroke([(-14, -6), (-6, -14), (6, -14), (14, -6)], 4), (120, 60, 20))],
                  [(shifted(disc(4), -10, 7), (80, 40, 10)), (shifted(disc(4), 10, 7), (80, 40, 10))]),
    "laugh": face(64, [(lambda x, y: max(math.hypot(x, y + 4) - 15, y + 4), (150, 40, 40))],
                  [(stroke([(-15, 6), (-10, 11), (-5, 6)], 3.5), (80, 40, 10)),
                   (stroke([(5, 6), (10, 11), (15, 6)], 3.5), (80, 40, 10))]),
    "cry": face(64, [(stroke([(-10, -14), (0, -9), (10, -14)], 4), (120, 60, 20))],
                [(shifted(disc(4), -10, 7), (80, 40, 10)), (shifted(disc(4), 10, 7), (80, 40, 10)),
                 (lambda x, y: math.hypot((x + 12) / 0.7, y + 4) - 6, (80, 160, 255))]),
    "heart": [(heart_shape(52), (230, 50, 80))],
    "star": [(star(28, 12), (255, 190, 30))],
    "fire": [(flame(16, 26), (255, 110, 30)), (shifted(flame(8, 12), 0, -6), (255, 220, 80))],
}


def make_emoji():
    """Four cells to a row of a square picture, so that a cell's side is one number in texture coordinates."""
    cells = 4
    picture = Picture(EMOJI_SIDE * cells, EMOJI_SIDE * cells)
    rows = ["key\tname\tframes\tx\ty\tsize"]
    for index, (name, layers) in enumerate(EMOJI.items()):
        column, row = index % cells, index // cells
        for shape, colour in layers:
            paint(picture, shape, column * EMOJI_SIDE, row * EMOJI_SIDE, EMOJI_SIDE, colour)
        rows.append(f"[{name}]\t{name}\t1\t{column / cells}\t{row / cells}\t{1 / cells}")
    picture.save(CONTENT / "Assets/Main/Emoji/emoji.png")
    (CONTENT / "Assets/Main/Emoji/emoji.png.meta").write_text('{"mipmaps": false, "filter": "Bilinear"}\n')
    # The start scene gives the labels the table, so it ships with the application.
    (CONTENT / "Builtin/Configs/emoji_table.txt").write_text("\n".join(rows) + "\n")


# The showcase's character: her parts on one sheet, each cell a square, and what moves them.
PUPPET = CONTENT / "Assets/Main/Live2D/aoi"
SKIN, HAIR, DRESS, INK = (252, 222, 200), (70, 60, 110), (90, 150, 220), (60, 40, 40)


def ellipse(rx, ry):
    return lambda x, y: (math.hypot(x / rx, y / ry) - 1) * min(rx, ry)


def make_puppet_sheet():
    cells = [
        ("body", 128, [(lambda x, y: max(ellipse(44, 60)(x, y + 10), -y - 64), DRESS),
                       (shifted(ellipse(14, 10), 0, 44), SKIN)]),
        ("head", 128, [(ellipse(46, 54), SKIN)]),
        ("hair", 128, [(lambda x, y: max(ellipse(58, 50)(x, y - 14), -(y - 6) - abs(x) * 0.6), HAIR)]),
        ("arm", 64, [(rounded_square(20, 10), SKIN), (shifted(rounded_square(22, 8), 0, -20), DRESS)]),
        ("eye_open", 32, [(ellipse(9, 12), (255, 255, 255)), (ellipse(6, 9), (60, 80, 160)), (disc(3), INK)]),
        ("eye_closed", 32, [(stroke([(-10, 2), (0, -3), (10, 2)], 3), INK)]),
        ("mouth_closed", 32, [(stroke([(-8, 1), (0, -2), (8, 1)], 2.5), (170, 60, 70))]),
        ("mouth_open", 32, [(ellipse(8, 9), (150, 40, 60)), (shifted(ellipse(5, 3), 0, -4), (230, 120, 130))]),
    ]
    width = sum(side for _, side, _ in cells) + 8 * (len(cells) + 1)
    picture = Picture(width, 128 + 16)
    sprites, left = [], 8
    for name, side, layers in cells:
        for shape, colour in layers:
            paint(picture, shape, left, 8, side, colour)
        sprites.append({"name": name, "rect": [left, 8, side, side]})
        left += side + 8
    picture.save(PUPPET / "aoi.png")
    (PUPPET / "aoi.png.meta").write_text(json.dumps({"mipmaps": False, "sprites": sprites}) + "\n")


def sprite(name):
    return {"asset": f"Assets/Main/Live2D/aoi/aoi.png#{name}"}


def write_json(path, value):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, indent=1) + "\n")


def make_puppet():
    parameters = [("ParamAngleX", -30, 30, 0), ("ParamAngleY", -30, 30, 0), ("ParamBodyAngleX", -10, 10, 0),
                  ("ParamEyeBallX", -1, 1, 0), ("ParamEyeBallY", -1, 1, 0), ("ParamEyeLOpen", 0, 1, 1),
                  ("ParamEyeROpen", 0, 1, 1), ("ParamMouthOpenY", 0, 1, 0), ("ParamArmR", 0, 1, 0)]

    def eye(side, parameter):
        return {"name": f"eye_{side}", "parent": "head", "sprite": sprite("eye_open"), "size": [0.09, 0.09],
                "position": [-0.09 if side == "l" else 0.09, 0.0], "order": 3,
                "keys": {"parameters": [parameter, "ParamEyeBallX"],
                         "poses": [{"at": [0, -1], "sprite": sprite("eye_closed"), "offset": [-0.01, 0]},
                                   {"at": [0, 1], "sprite": sprite("eye_closed"), "offset": [0.01, 0]},
                                   {"at": [1, -1], "offset": [-0.01, 0]}, {"at": [1, 1], "offset": [0.01, 0]}]}}

    head_poses = [{"at": [x, y], "offset": [x / 1000, y / 1000], "turn": -x / 6} for x in (-30, 30) for y in (-30, 30)]
    puppet = {
        "parameters": [{"name": n, "min": lo, "max": hi, "default": d} for n, lo, hi, d in parameters],
        "parts": [
            {"name": "body", "sprite": sprite("body"), "position": [0, -0.32], "size": [0.62, 0.62], "order": 0,
             "keys": {"parameters": ["ParamBodyAngleX"],
                      "poses": [{"at": [-10], "turn": -4}, {"at": [10], "turn": 4}]}},
            {"name": "arm", "parent": "body", "sprite": sprite("arm"), "position": [0.2, 0.12], "size": [0.16, 0.3],
             "pivot": [0.5, 0.15], "order": 1,
             "keys": {"parameters": ["ParamArmR"], "poses": [{"at": [0], "turn": 20}, {"at": [1], "turn": 150}]}},
            {"name": "head", "sprite": sprite("head"), "position": [0, 0.16], "size": [0.46, 0.46], "order": 2,
             "keys": {"parameters": ["ParamAngleX", "ParamAngleY"], "poses": head_poses}},
            eye("l", "ParamEyeLOpen"),
            eye("r", "ParamEyeROpen"),
            {"name": "mouth", "parent": "head", "sprite": sprite("mouth_closed"), "position": [0, -0.11],
             "size": [0.08, 0.08], "order": 3,
             "keys": {"parameters": ["ParamMouthOpenY"],
                      "poses": [{"at": [0]}, {"at": [0.3], "sprite": sprite("mouth_open"), "scale": [1, 0.6]},
                                {"at": [1], "sprite": sprite("mouth_open"), "scale": [1.1, 1.3]}]}},
            {"name": "hair", "parent": "head", "sprite": sprite("hair"), "position": [0, 0.08], "size": [0.56, 0.56],
             "order": 4},
        ],
        "hitAreas": [{"name": "Head", "rect": [-0.23, -0.07, 0.46, 0.46]}, {"name": "Body", "rect": [-0.3, -0.63, 0.6, 0.56]}],
    }
    write_json(PUPPET / "aoi.puppet", puppet)

    # Idle sways and blinks once in its four seconds; the wave raises the arm twice.
    blink = [[0, 1], [2.7, 1], [2.8, 0], [2.95, 0], [3.05, 1], [4, 1]]
    write_json(PUPPET / "idle.clip", {"wrap": "Loop", "length": 4, "tracks": [
        {"path": f"Parameters/{eye}", "type": "PuppetParameter", "field": "m_Value", "keys": blink}
        for eye in ("ParamEyeLOpen", "ParamEyeROpen")] + [
        {"path": "Parameters/ParamBodyAngleX", "type": "PuppetParameter", "field": "m_Value",
         "keys": [[0, -3], [2, 3], [4, -3]]}]})
    write_json(PUPPET / "wave.clip", {"length": 1.6, "tracks": [
        {"path": "Parameters/ParamArmR", "type": "PuppetParameter", "field": "m_Value",
         "keys": [[0, 0], [0.35, 1], [0.65, 0.7], [0.95, 1], [1.6, 0]]}]})
    write_json(PUPPET / "aoi.animator", {
        "default": "idle",
        "states": [{"name": "idle", "clip": {"asset": "Assets/Main/Live2D/aoi/idle.clip"}},
                   {"name": "wave", "clip": {"asset": "Assets/Main/Live2D/aoi/wave.clip"}}],
        "transitions": [{"from": "*", "to": "wave", "trigger": "wave"}, {"from": "wave", "to": "idle", "atEnd": True}]})
    write_json(PUPPET / "aoi.expressions", {"expressions": [
        {"name": "smile", "targets": [{"parameter": "ParamEyeLOpen", "value": 0.6, "blend": "Multiply"},
                                      {"parameter": "ParamEyeROpen", "value": 0.6, "blend": "Multiply"},
                                      {"parameter": "ParamMouthOpenY", "value": 0.3, "blend": "Add"}]},
        {"name": "surprise", "targets": [{"parameter": "ParamMouthOpenY", "value": 1, "blend": "Set"}]}]})
    write_json(PUPPET / "aoi.prefab", {"name": "aoi", "components": [
        {"type": "PuppetUpdate"},
        {"type": "Puppet", "m_Model": {"asset": "Assets/Main/Live2D/aoi/aoi.puppet"}},
        {"type": "Animator", "m_Graph": {"asset": "Assets/Main/Live2D/aoi/aoi.animator"}},
        {"type": "PuppetExpressions", "m_Expressions": {"asset": "Assets/Main/Live2D/aoi/aoi.expressions"}},
        {"type": "PuppetLook"}, {"type": "PuppetMouth"}, {"type": "PuppetRender"}]})


def make_voice():
    """Three syllables with silences between them, so that a mouth that follows shows them."""
    samples = [0.0] * int(1.9 * RATE)
    for start, pitch in ((0.1, 220), (0.65, 247), (1.2, 196)):
        first = int(start * RATE)
        for index in range(int(0.35 * RATE)):
            time = index / RATE
            envelope = math.sin(math.pi * time / 0.35) ** 2
            wave = sum(math.sin(2 * math.pi * pitch * harmonic * time) / harmonic for harmonic in (1, 2, 3, 5))
            samples[first + index] = 0.45 * envelope * wave
    SoundFile.save(CONTENT / "Assets/Main/Audio/Voice/aoi_hello.wav", samples)


def make_effects():
    """A soft spark, a gem for the inline images, and two effects that throw the spark about."""
    spark = Picture(64, 64)
    paint(spark, lambda x, y: (math.hypot(x, y) - 6) / 2.5, 0, 0, 64, (255, 255, 255))
    for row in spark.rows:
        for at in range(3, len(row), 4):
            row[at] = min(row[at], 255)
    spark.save(CONTENT / "Assets/Main/Effects/spark.png")
    gem = Picture(64, 64)
    paint(gem, lambda x, y: max(abs(x) + abs(y) * 0.7 - 24, -y - 26, y - 18), 0, 0, 64, (80, 200, 255))
    paint(gem, lambda x, y: max(abs(x) + abs(y - 6) * 0.9 - 10, -y, y - 14), 0, 0, 64, (200, 245, 255))
    gem.save(CONTENT / "Assets/Main/Sprite/Media/gem.png")
    (CONTENT / "Assets/Main/Sprite/Media/gem.png.meta").write_text(
        '{"mipmaps": false, "sprites": [{"name": "gem", "rect": [0, 0, 64, 64]}]}\n')

    def effect(name, colors, speed, gravity):
        write_json(CONTENT / f"Assets/Main/Effects/{name}.prefab", {"name": name, "components": [
            {"type": "ParticleSystem", "m_Settings": {"rate": 40, "lifetime": [0.8, 1.6], "speed": speed,
                                                      "size": [2, 4], "spin": [-90, 90], "gravity": [0, gravity, 0],
                                                      "colors": colors}},
            {"type": "ParticleRenderer", "m_Texture": {"asset": "Assets/Main/Effects/spark.png"}}]})

    effect("sparks", ["#FFE066", "#FF9933", "#FF663300"], [6, 12], -6)
    effect("embers", ["#FF5577", "#AA55FF", "#5533FF00"], [3, 8], 4)


def make_media():
    make_emoji()
    make_effects()
    make_puppet_sheet()
    make_puppet()
    make_voice()
