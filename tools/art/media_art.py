"""The media showcase's pictures: the emoji atlas and its table, drawn in colour from the same kind of shapes as the
rest of the art."""

import math

from make_art import CONTENT, Picture, disc, star, stroke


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


def make_media():
    make_emoji()
