"""The sample home map: its floor tiles, drawn from code, and map 1 made of them.

A tile is a diamond of 100 by 50 pixels, one cell of the map's isometric grid at 100 pixels to the unit. The map is a
floor of 60 by 40 cells: two zones and a wall of stone between them. Its skin document gives each zone a "default" and
a "Winter" floor and a wall variant.
"""

import json
import math
import random

from make_art import CONTENT, Picture

MAP = CONTENT / "Assets/Main/Map"
TILES = "Assets/Main/Map/Tiles"
WIDTH, HEIGHT = 60, 40
WALL_X = 30
ZONES = [("Zone_1", 0, 0, WALL_X, HEIGHT), ("Zone_2", WALL_X + 1, 0, WIDTH - WALL_X - 1, HEIGHT)]

# Base colours, and how far each pixel strays from them.
KINDS = {
    "sand": ((222, 196, 140), 14),
    "stone": ((138, 142, 150), 18),
    "wall": ((92, 88, 96), 10),
    "grass": ((96, 168, 72), 22),
    "snow": ((236, 242, 250), 8),
}


def diamond(x, y):
    """How far inside the tile's diamond a pixel lies, 0 at its edge and 1 at its centre."""
    return 1 - (abs(x + 0.5 - 50) / 50 + abs(y + 0.5 - 25) / 25)


def paint(picture, left, kind, seed, coverage=1.0):
    """One tile at `left` in the sheet: the diamond, shaded toward its lower edges, with a grain of its own."""
    (r, g, b), grain = KINDS[kind]
    noise = random.Random(seed)
    for y in range(50):
        row = picture.rows[y]
        for x in range(100):
            inside = diamond(x, y)
            if inside < 0:
                continue
            if coverage < 1 and noise.random() > coverage * (0.6 + inside):
                continue
            shade = 0.86 + 0.14 * min(inside * 3, 1) + 0.05 * (y / 50)
            jitter = noise.uniform(-grain, grain)
            if kind == "wall" and (y % 12 == 0 or (x + (y // 12) * 16) % 32 == 0):
                jitter -= 40
            if kind == "stone" and (x + 2 * y) % 50 < 2:
                jitter -= 30
            offset = (left + x) * 4
            row[offset:offset + 4] = bytes(
                [max(0, min(255, round(c * shade + jitter))) for c in (r, g, b)] + [255])


def mark(picture, left, color):
    """The outline of a footprint's tile."""
    for y in range(50):
        row = picture.rows[y]
        for x in range(100):
            inside = diamond(x, y)
            if inside < 0:
                continue
            alpha = 230 if inside < 0.12 else 90
            offset = (left + x) * 4
            row[offset:offset + 4] = bytes(list(color) + [alpha])


SPRITES = (["sand", "stone", "wall"] + [f"grass_{i}" for i in range(3)] + [f"snow_{i}" for i in range(3)]
           + ["mark_green", "mark_red"])


def make_sheet():
    gap = 4
    picture = Picture((100 + gap) * len(SPRITES) + gap, 50 + 2 * gap)
    picture.rows = [bytearray(b"\xff\xff\xff\x00" * picture.width) for _ in range(picture.height)]
    entries = []
    for index, name in enumerate(SPRITES):
        left = gap + index * (100 + gap)
        band = Picture(picture.width, 50)
        band.rows = [bytearray(b"\xff\xff\xff\x00" * picture.width) for _ in range(50)]
        kind, _, variant = name.partition("_")
        if kind == "mark":
            mark(band, left, (72, 220, 96) if variant == "green" else (232, 64, 64))
        else:
            # The variants of grass and snow are tufts and drifts of different density over clear ground.
            coverage = {"": 1.0, "0": 1.0, "1": 0.8, "2": 0.6}[variant]
            paint(band, left, kind, seed=index, coverage=coverage)
        for y in range(50):
            picture.rows[gap + y][left * 4:(left + 100) * 4] = band.rows[y][left * 4:(left + 100) * 4]
        entries.append(json.dumps({"name": name, "rect": [left, gap, 100, 50]}))
    path = MAP / "Tiles/floor.png"
    picture.save(path)
    listed = ",\n  ".join(entries)
    path.with_name("floor.png.meta").write_text(f'{{"mipmaps": false, "sprites": [\n  {listed}\n]}}\n')


def sprite(name):
    return {"asset": f"{TILES}/floor.png#{name}"}


def write_json(path, value, indent=None):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(value, indent=indent, ensure_ascii=False) + "\n")


def make_tiles():
    for name in ("sand", "stone", "wall"):
        write_json(MAP / f"Tiles/{name}.tile", {"type": "TerrainTile", "Sprite": sprite(name), "Layer": name})
    for name in ("grass", "snow"):
        variants = [sprite(f"{name}_{i}") for i in range(3)]
        write_json(MAP / f"Tiles/{name}_pattern.tile",
                   {"type": "SurfaceTile", "m_Description": f"{name}, in three densities", "m_Sprites": [variants[0]],
                    "m_RandomChance": 0.7, "m_RandomData": [{"patternIndex": 0, "sprites": variants}]})
        write_json(MAP / f"Tiles/{name}.tile",
                   {"type": "SurfaceTile", "m_Description": name, "Tiles": [{"asset": f"{TILES}/{name}_pattern.tile"}]})


def cells(zone, keep=lambda x, y: True):
    _, left, bottom, width, height = zone
    return [(x, y) for y in range(bottom, bottom + height) for x in range(left, left + width) if keep(x, y)]


def floor(terrain, surface=(), idx=0):
    return {
        "terrainTiles": [{"pos": f"{x},{y}", "res": res} for res, where in terrain for x, y in where],
        "surfaceTiles": [{"pos": f"{x},{y}", "res": res, "idx": idx} for res, where in surface for x, y in where],
    }


def make_skins():
    meadow = lambda x, y: math.hypot(x - 14, y - 22) < 9 or math.hypot(x - 6, y - 6) < 4
    lawn = lambda x, y: (x // 4 + y // 4) % 2 == 0
    drifts = lambda x, y: (x * 7 + y * 13) % 5 != 0
    zones = {}
    for zone, ground, green in ((ZONES[0], "sand", meadow), (ZONES[1], "stone", lawn)):
        name = zone[0]
        zones[name] = {"skins": [
            {"id": "default", **floor([(ground, cells(zone))], [("grass", cells(zone, green))])},
            {"id": "Winter", "name": "winter", **floor([(ground, cells(zone))], [("snow", cells(zone, drifts))])},
            {"id": f"{name}_wall", "zoneType": "Wall", "startId": "wall_1",
             "zoneTiles": [{"pos": f"{WALL_X},{y},1", "res": "wall"} for y in range(HEIGHT)]},
        ]}
    write_json(MAP / "Maps/1/1_skin.json", {
        "mapId": 1,
        "terrainTileAssetPathByRes": {name: f"{TILES}/{name}.tile" for name in ("sand", "stone")},
        "surfaceTileAssetPathByRes": {name: f"{TILES}/{name}.tile" for name in ("grass", "snow")},
        "surfaceResOrder": ["grass", "snow"],
        "zones": zones,
    })


def layer(name, order, cells_=None):
    tilemap = {"type": "Tilemap"}
    if cells_:
        tilemap["m_Cells"] = cells_
    return {"name": name, "components": [
        tilemap, {"type": "TilemapRenderer", "m_SortingLayer": "Terrain", "m_SortingOrder": order, "m_SortOrder": "TopRight"}]}


def make_map():
    """The template. Its floor starts bare but for the wall, and the zones' default skins paint it."""
    wall = {"palette": [{"asset": f"{TILES}/wall.tile"}], "origin": [WALL_X, 0, 0], "rows": ["0"] * HEIGHT}
    template = {
        "name": "map_1",
        "components": [
            {"type": "GridLayout", "m_CellSize": [1, 0.5, 0], "m_CellLayout": "Isometric"},
            {"type": "Tilemap"},
            {"type": "MapEntity", "m_MapBounds": [-24, -4, 58, 33], "m_MinZoom": 3, "m_MaxZoom": 12,
             "m_InertiaFriction": 0.94},
        ],
        "children": [
            {"name": "Map Camera", "transform": {"m_LocalPosition": [0, 12, -10]},
             "components": [{"type": "Camera", "m_Orthographic": True, "m_OrthographicSize": 6, "m_Depth": 0,
                             "m_BackgroundColor": "#1B2440", "m_CullingMask": 1},
                            {"type": "WorldCamera", "m_CameraType": "Main"}]},
            {"name": "Zones", "children": [{"name": zone[0], "components": [{"type": "Tilemap"}]} for zone in ZONES]},
            {"name": "Background", "children": [
                {"name": "Terrain", "children": [layer("Terrain_sand", 0), layer("Terrain_wall", 5, wall)]},
                {"name": "Surface", "children": [layer("Layer_grass", 10)]},
            ]},
            {"name": "Footprint",
             "components": [{"type": "SortingGroup", "m_SortingOrder": 100},
                            {"type": "TileBottom", "m_GreenTile": sprite("mark_green"),
                             "m_RedTile": sprite("mark_red")}],
             "children": [{"name": "Tile", "components": [{"type": "SpriteRenderer", "m_Sprite": sprite("mark_green")}]}]},
        ],
    }
    write_json(MAP / "Maps/1/map_1.prefab", template, indent=1)
    info = {"zones": [{"id": z[0], "x": z[1], "y": z[2], "w": z[3], "h": z[4]} for z in ZONES],
            "wall": {"x": WALL_X, "y": 0, "w": 1, "h": HEIGHT}}
    write_json(MAP / "Maps/1/map_1.bytes", info)
    write_json(MAP / "Common/ResourceList.json", {"terrain": ["sand", "stone", "wall"], "surface": ["grass", "snow"]})


def make_map_art():
    make_sheet()
    make_tiles()
    make_skins()
    make_map()
