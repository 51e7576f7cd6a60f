"""The sample story's pictures: two backgrounds and a character with two faces, painted in colour from the shapes of
make_art.py. Pictures are small, since every pixel is worked out here; the story stretches them."""

import math

from make_art import CONTENT, Picture, disc, figure, lighthouse

STORY = CONTENT / "Assets/Main/Fablet"


def mix(a, b, t):
    t = min(max(t, 0), 1)
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def paint(picture, colour_at):
    """Fills every pixel with colour_at(x, y), x and y from the bottom left, as (r, g, b, a)."""
    for row in range(picture.height):
        line = picture.rows[row]
        for column in range(picture.width):
            line[column * 4 : column * 4 + 4] = bytes(colour_at(column + 0.5, row + 0.5))


def layer(under, shape, colour, x, y):
    """`colour` over `under` where the shape covers the point, with a pixel of soft edge."""
    coverage = min(max(0.5 - shape(x, y), 0), 1)
    return mix(under, colour, coverage * colour[3] / 255)[:3] + (255,)


def harbour(width=480, height=270):
    picture = Picture(width, height)
    tower = lighthouse(140)
    moon = disc(18)

    def colour(x, y):
        horizon = height * 0.38
        if y > horizon:
            sky = mix((246, 178, 122, 255), (58, 64, 120, 255), (y - horizon) / (height - horizon))
        else:
            ripple = 0.08 * math.sin(x / 9 + y * 1.7)
            sky = mix((40, 70, 110, 255), (90, 120, 160, 255), y / horizon + ripple)
        sky = layer(sky, moon, (252, 240, 214, 255), x - width * 0.78, y - height * 0.78)
        return layer(sky, tower, (24, 26, 44, 255), x - width * 0.22, y - horizon - 58)

    paint(picture, colour)
    return picture


def study(width=480, height=270):
    picture = Picture(width, height)
    window = lambda x, y: max(abs(x) - 70, abs(y) - 52)
    shelf = lambda x, y: max(abs(x) - 110, abs(y) - 6)

    def colour(x, y):
        wall = mix((92, 62, 48, 255), (160, 116, 82, 255), y / height)
        if y < height * 0.22:
            wall = mix((60, 40, 32, 255), (84, 58, 44, 255), y / (height * 0.22))
        wall = layer(wall, window, (170, 206, 236, 255), x - width * 0.7, y - height * 0.62)
        for lift in (0.42, 0.56, 0.7):
            wall = layer(wall, shelf, (54, 34, 26, 255), x - width * 0.24, y - height * lift)
        return wall

    paint(picture, colour)
    return picture


def character(happy, width=192, height=256):
    """Mira, from the shoulders up; happy, her eyes close in arcs."""
    picture = Picture(width, height)
    side = 240
    body = figure(side, 0.6, 0.05)
    unit = side / 256
    face = lambda x, y: math.hypot(x - 2 * unit, (y - 36 * unit) / 1.2) - 38 * unit

    def eye(x, y):
        if happy:
            return abs(math.hypot(x, y + 3 * unit) - 6 * unit) - 1.6 * unit if y > -3 * unit else 99
        return math.hypot(x, y / 1.4) - 4.5 * unit

    def mouth(x, y):
        curve = (x / (12 * unit)) ** 2 * (5 if happy else 2) * unit
        return abs(y - curve) - 1.8 * unit if abs(x) < 12 * unit else 99

    def colour(x, y):
        px, py = x - width / 2, y - height * 0.49
        clear = (255, 255, 255, 0)
        if body(px, py) > 1:
            return clear
        shade = layer((64, 52, 92, 255), face, (246, 214, 190, 255), px, py)
        for centre in (-15, 17):
            shade = layer(shade, eye, (40, 32, 60, 255), px - centre * unit, py - 40 * unit)
        shade = layer(shade, mouth, (170, 70, 80, 255), px - 2 * unit, py - 14 * unit)
        alpha = round(255 * min(max(0.5 - body(px, py), 0), 1))
        return shade[:3] + (alpha,)

    paint(picture, colour)
    return picture


def make_story_art():
    harbour().save(STORY / "Backgrounds/Main/Harbour.png")
    study().save(STORY / "Backgrounds/Main/Study.png")
    character(False).save(STORY / "Characters/Mira/Default.png")
    character(True).save(STORY / "Characters/Mira/Happy.png")
