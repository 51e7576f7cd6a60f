/*
 * Sets up an app whose files, all built in memory, hold one complete small map, so that tests can
 * load it, paint it and read colours back from the screen. Files() supplies the prefab,
 * information text, skin, tiles and pictures to the base class, and the constructor then adds the
 * components that the game looks up. LoadMap starts a load, steps the app until the callback and
 * leaves the result in map, which PixelOf and ColorAt read. Both therefore need a loaded map.
 */
#pragma once

#include <fmt/format.h>

#include "client/services/cameras/camera_manager.h"
#include "client/services/touch/touch_component.h"
#include "client/shell/game_main.h"
#include "client/world/map/map_entity.h"
#include "client/world/map/map_loader.h"
#include "framework/entities/entity_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/render/bitmap.h"
#include "runtime/render/camera.h"
#include "runtime/render/tilemaps/tilemap.h"
#include "runtime/scene/transform.h"
#include "tests/framework/framework_test.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"

namespace Testing {

// A diamond of one cell, 100 by 50 pixels, at 100 pixels to the unit.
inline Runtime::Bytes Diamond(Runtime::Color32 color) {
  Runtime::Bitmap picture(100, 50);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 100; ++x) {
      // Distances are taken from pixel centres and scaled so that each half axis is 1. At y = 24,
      // up is 0.02: x = 1 gives 0.97 + 0.02 = 0.99 and is painted, while x = 0 gives 0.99 + 0.02 =
      // 1.01 and is not.
      const float across = std::abs(x + 0.5f - 50) / 50;
      const float up = std::abs(y + 0.5f - 25) / 25;
      picture.SetPixel(x, y, across + up <= 1 ? color : Runtime::Color32{});
    }
  }
  return picture.EncodePng();
}

// A map of two zones on an isometric grid, with its own main camera at size 10 on a screen of 1000 by 1000 pixels, 50
// pixels to the unit. Its floor is painted from four tiles: sand (red), stone (blue), and grass (green, or yellow at
// pattern 1), each a diamond of one cell.
class MapFixture : public FrameworkTest {
 protected:
  // The gaps here are part of the tests. Winter in Zone_1 leaves out cell (0, 1), which default
  // paints, so applying it has to clear that cell. Zone_2 has a Wall variant whose zone type keeps
  // it from being painted as floor, and ghost has an empty path.
  static constexpr char kSkin[] = R"({
    "mapId": 9,
    "terrainTileAssetPathByRes": { "sand": "Assets/Main/Map/Tiles/sand.tile", "stone": "Assets/Main/Map/Tiles/stone.tile",
                                   "ghost": "" },
    "surfaceTileAssetPathByRes": { "grass": "Assets/Main/Map/Tiles/grass.tile" },
    "surfaceResOrder": ["grass"],
    "zones": {
      "Zone_1": { "skins": [
        { "id": "default", "terrainTiles": [{ "pos": "0,0", "res": "sand" }, { "pos": "1,0", "res": "sand" },
                                            { "pos": "2,0", "res": "sand" }, { "pos": "0,1", "res": "sand" }] },
        { "id": "Winter", "terrainTiles": [{ "pos": "0,0", "res": "stone" }, { "pos": "1,0", "res": "stone" },
                                           { "pos": "2,0", "res": "stone" }],
          "surfaceTiles": [{ "pos": "1,0", "res": "grass", "idx": 1 }] }] },
      "Zone_2": { "skins": [
        { "id": "default", "terrainTiles": [{ "pos": "5,0", "res": "sand" }] },
        { "id": "Winter", "terrainTiles": [{ "pos": "5,0", "res": "stone" }] },
        { "id": "Wall", "zoneType": "wall" }] } } })";

  MapFixture()
      : FrameworkTest({.files = Files(),
                       .settings = {{"mode", "editor"},
                                    {"screen.width", "1000"},
                                    {"screen.height", "1000"},
                                    {"render.sortingLayers", "Terrain,Default"}}}) {
    // The pool and entity components, with the group Map, are spawned first, and
    // InitBuiltinComponents runs last, when the resource and touch components exist too.
    app.Spawn(R"({"components": [{"type": "ObjectPoolComponent"},
                                 {"type": "EntityComponent", "m_EntityGroups": [{"Name": "Map"}]}]})");
    resources = Add<Framework::ResourceComponent>();
    touch = Add<Engine::TouchComponent>();
    GamePlay::GameMain::InitBuiltinComponents();
  }

  // Static because the constructor calls it to build the base class, before any member of the
  // fixture exists.
  static std::map<std::string, std::string> Files() {
    // Both entries of grass.tile name the same pattern tile, so idx 0 and 1 are in range and the
    // choice between them cannot change the colour. Yellow therefore shows that the cell has
    // pattern value 1, the second sprite.
    std::map<std::string, std::string> files{
        {"app.json", R"({"mode": "editor"})"},
        {"Assets/Main/Map/Maps/9/map_9.prefab", kTemplate},
        {"Assets/Main/Map/Maps/9/map_9.bytes", R"({"zones": ["Zone_1", "Zone_2"]})"},
        {"Assets/Main/Map/Maps/9/9_skin.json", kSkin},
        {"Assets/Main/Map/Common/ResourceList.json", R"(["sand", "stone", "grass"])"},
        {"Assets/Main/Map/Tiles/sand.tile",
         R"({"type": "TerrainTile", "Sprite": {"asset": "Assets/Main/Map/Tiles/red.png"}})"},
        {"Assets/Main/Map/Tiles/stone.tile",
         R"({"type": "TerrainTile", "Sprite": {"asset": "Assets/Main/Map/Tiles/blue.png"}})"},
        {"Assets/Main/Map/Tiles/grass_pattern.tile",
         R"({"type": "SurfaceTile", "m_RandomChance": 0, "m_Sprites": [{"asset": "Assets/Main/Map/Tiles/green.png"},
                                                                     {"asset": "Assets/Main/Map/Tiles/yellow.png"}]})"},
        {"Assets/Main/Map/Tiles/grass.tile",
         R"({"type": "SurfaceTile", "Tiles": [{"asset": "Assets/Main/Map/Tiles/grass_pattern.tile"},
                                             {"asset": "Assets/Main/Map/Tiles/grass_pattern.tile"}]})"},
    };
    const std::pair<const char*, Runtime::Color32> colors[] = {
        {"red", {255, 0, 0}}, {"blue", {0, 0, 255}}, {"green", {0, 255, 0}}, {"yellow", {255, 255, 0}}};
    for (const auto& [name, color] : colors) {
      const Runtime::Bytes picture = Diamond(color);
      // Built from a pair of iterators, the string keeps the zero bytes of the PNG; a C string
      // would end at the first one.
      files[fmt::format("Assets/Main/Map/Tiles/{}.png", name)] = std::string(picture.begin(), picture.end());
    }
    return files;
  }

  // Terrain comes with one ready layer, Terrain_sand, while Surface is empty, so surface layers
  // have to be made without a sibling to copy. The bounds are x, y, width and height. Tests also
  // write this same text under other map numbers.
  static constexpr char kTemplate[] = R"({ "name": "map_9",
    "components": [{ "type": "GridLayout", "m_CellSize": [1, 0.5, 0], "m_CellLayout": "Isometric" },
                   { "type": "Tilemap" },
                   { "type": "MapEntity", "m_MapBounds": [-50, -50, 100, 100] }],
    "children": [
      { "name": "Map Camera", "transform": { "m_LocalPosition": [0, 0, -10] },
        "components": [{ "type": "Camera", "m_Orthographic": true, "m_OrthographicSize": 10, "m_BackgroundColor": "black",
                         "m_CullingMask": 1 },
                       { "type": "WorldCamera", "m_CameraType": "Main" }] },
      { "name": "Zones", "children": [
        { "name": "Zone_1", "components": [{ "type": "Tilemap" }] },
        { "name": "Zone_2", "components": [{ "type": "Tilemap" }] }] },
      { "name": "Background", "children": [
        { "name": "Terrain", "children": [
          { "name": "Terrain_sand", "components": [
            { "type": "Tilemap" },
            { "type": "TilemapRenderer", "m_SortingLayer": "Terrain", "m_SortingOrder": 0, "m_SortOrder": "TopRight" }] }] },
        { "name": "Surface" }] }] })";

  // Loads map 9 and steps until it is in.
  Runtime::Handle<GamePlay::MapEntity> LoadMap() {
    // A separate flag is needed because map may still hold an earlier handle, and a failed load
    // sets it to null. Waiting on map itself could end too early or not at all.
    bool called = false;
    GamePlay::MapLoader::Instance()->LoadMap(9, [&](Runtime::Handle<GamePlay::MapEntity> loaded) {
      map = loaded;
      called = true;
    });
    app.StepUntil([&] { return called; });
    return map;
  }

  // The screen pixel of the centre of a cell of the map.
  Runtime::Vector2 PixelOf(int x, int y) const { return map->CellToScreen(x, y).Xy(); }
  // Uses the camera as it is now, so the picture must have been taken with the same position and
  // size. With the camera at the origin and size 10, the centre of cell (1, 0) is 25 pixels right
  // of and 25 above the middle of the screen.
  Runtime::Color32 ColorAt(const Runtime::Bitmap& picture, int x, int y) const {
    const Runtime::Vector2 at = PixelOf(x, y);
    return picture.Pixel(static_cast<int>(at.x), static_cast<int>(at.y));
  }

  Runtime::Handle<Framework::ResourceComponent> resources;
  Runtime::Handle<Engine::TouchComponent> touch;
  // The latest map handed over by a load callback; tests that call a loader themselves set it too.
  Runtime::Handle<GamePlay::MapEntity> map;
};

}  // namespace Testing
