/*
 * Measures what it costs to draw and to repaint isometric tile maps. The first benchmark pans a
 * camera over a large and a small generated floor, and sets the engine's frame against a plain GL
 * loop over the same tiles, then one map size against the other. The second loads a map from files
 * built in memory, paints its one zone with two skins by turns, and measures an apply at once, a
 * frame of the column sweep and what a thousand applies leave behind. Both cut their tiles from
 * one generated picture, and both run the measured work beforehand, so that first-use costs stay
 * out of the figures.
 */
#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "bench/bare_quads.h"
#include "bench/bench.h"
#include "client/services/touch/touch_component.h"
#include "client/shell/game_main.h"
#include "client/world/map/map_entity.h"
#include "client/world/map/map_loader.h"
#include "client/world/skins/map_floor_skin_runtime.h"
#include "client/world/skins/map_skin_config.h"
#include "framework/base/base_component.h"
#include "framework/events/event_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/core/error.h"
#include "runtime/os/screen.h"
#include "runtime/render/camera.h"
#include "runtime/render/render_pipeline.h"
#include "runtime/render/render_stats.h"
#include "runtime/render/render_texture.h"
#include "runtime/render/sprite.h"
#include "runtime/render/tilemaps/tilemap_renderer.h"
#include "runtime/scene/application.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/grid_layout.h"
#include "runtime/scene/transform.h"
#include "tests/support/test_app.h"

using namespace Runtime;

namespace {

// Half the height of the view in world units, as an orthographic camera counts it. The engine's
// camera and BareLoop both scale by it, so they must share the one value to show the same area.
constexpr float kSize = 10;

// One cell's diamond in a picture of two: floor on the left, a tuft on the right.
Handle<ImageTexture> FloorPicture() {
  // Two cells of 100 x 50 pixels; the sprite rectangles in FloorMap and in the metadata of
  // MapFiles rely on this layout.
  Bitmap pixels(200, 50);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 200; ++x) {
      // Distances from the cell's centre to the pixel's centre, as fractions of half a cell. Their
      // sum is at most 1 inside the diamond: pixel (50, 25) gives 0.01 + 0.02 and is filled, pixel
      // (0, 0) gives 0.99 + 0.98 and is left clear. The remainder by 100 repeats the shape in the
      // right half.
      const float across = std::abs(x % 100 + 0.5f - 50) / 50;
      const float up = std::abs(y + 0.5f - 25) / 25;
      const bool inside = across + up <= 1;
      // The right half has an alpha of 160, so the floor shows through it and the layers have to
      // be blended in order.
      pixels.SetPixel(x, y, !inside ? Color32{} : x < 100 ? Color32{200, 180, 120} : Color32{60, 160, 70, 160});
    }
  }
  return Create<ImageTexture>(pixels);
}

// A floor of side by side cells, and a surface on every third one, on an isometric grid of (1, 0.5).
struct FloorMap {
  FloorMap(int side, Texture& picture) {
    const auto grid = GameObject::Make("map");
    grid->AddComponent<GridLayout>()->SetLayout(CellLayout::Isometric);
    grid->GetComponent<GridLayout>()->SetCellSize({1, 0.5f, 0});
    root = grid;
    for (int layer = 0; layer < 2; ++layer) {
      const auto tile = Create<Tile>();
      // Layer 0 takes the left half of the picture and layer 1 the right half.
      tile->m_Sprite = Create<Sprite>(picture, Rect{layer * 100.0f, 0, 100, 50});
      const auto object = GameObject::Make(layer == 0 ? "Terrain" : "Surface", grid->GetTransform());
      const auto tilemap = object->AddComponent<Tilemap>();
      // The surface sorts after the floor, the same order in which BareLoop draws the layers.
      object->AddComponent<TilemapRenderer>()->SetSortingOrder(layer);
      std::vector<Handle<TileBase>> tiles(static_cast<size_t>(side) * side);
      // A null tile leaves its cell empty. With a side of 50 the floor fills 2,500 cells and the
      // surface 834 of them.
      for (size_t i = 0; i < tiles.size(); ++i) tiles[i] = layer == 0 || i % 3 == 0 ? tile : nullptr;
      tilemap->SetTilesBlock({{0, 0, 0}, {side, side, 1}}, tiles);
      layers.push_back(tilemap);
    }
  }

  void Show(bool shown) const { root->SetActive(shown); }

  Handle<GameObject> root;
  std::vector<Handle<Tilemap>> layers;
};

// The least that GL needs to draw the visible tiles of both layers: one buffer of world corners, uploaded once, drawn
// with one call for each layer through a matrix that follows the camera.
class BareLoop {
 public:
  // `around` is in world units and is applied once, here: tiles outside it are not in the buffer,
  // so it has to cover every place the view will pan to.
  BareLoop(Texture& texture, const FloorMap& map, Rect around)
      : m_Texture(texture.Upload()),
        m_Quads(R"(#version 300 es
      layout(location = 0) in vec4 corner;
      uniform vec4 view;
      out vec2 uv;
      void main() { uv = corner.zw; gl_Position = vec4((corner.xy - view.xy) * view.zw, 0.0, 1.0); })",
                Bench::BareQuads::kTexturedFragment) {
    m_View = m_Quads.Uniform("view");
    std::vector<Vector4> corners;
    std::vector<uint32_t> indices;
    for (const auto& layer : map.layers) {
      AddVisibleTiles(*layer, around, corners, indices);
      // Where this layer's indices end; the next layer's begin at the same place, so Draw needs
      // only the ends.
      m_Ends.push_back(static_cast<int>(indices.size()));
    }
    m_Quads.SetIndices(indices);
    m_Quads.SetCorners(corners, GL_STATIC_DRAW);
  }

  void Draw(Vector2 eye) {
    m_Quads.Begin(m_Texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The scales turn world units into clip space: a point 10 units above the eye lands at 1.
    // Multiplying by kSize before dividing by the height keeps the aspect ratio in floating point.
    glUniform4f(m_View, eye.x, eye.y, 1 / (kSize * Screen::Size().x / Screen::Size().y), 1 / kSize);
    int begin = 0;
    for (const int end : m_Ends) {
      Bench::BareQuads::DrawIndices(begin, end - begin);
      begin = end;
    }
    // Waits for the GPU, as the engine's side of the comparison does too, so that both times
    // include the drawing and not just the issuing of calls.
    glFinish();
  }

 private:
  // The corners of every tile of `layer` whose centre lies `around`, back to front.
  static void AddVisibleTiles(Tilemap& layer, Rect around, std::vector<Vector4>& corners,
                              std::vector<uint32_t>& indices) {
    const auto [origin, size] = layer.GetCellBounds();
    // On this grid a cell with a higher x or y lies higher on the screen, and so further back.
    // Counting down from the far end puts nearer tiles later in the buffer, where they blend over
    // those behind.
    for (int y = origin.y + size.y - 1; y >= origin.y; --y) {
      for (int x = origin.x + size.x - 1; x >= origin.x; --x) {
        const auto sprite = layer.GetSprite({x, y, 0});
        if (!sprite) continue;
        const Vector3 centre = layer.GetCellCenterWorld({x, y, 0});
        if (!around.Contains(centre.Xy())) continue;
        const Vector4 uv = sprite->OuterUv();
        const auto first = static_cast<uint32_t>(corners.size());
        // Half a cell each way, from the cell size of (1, 0.5). The uv holds the lower left corner
        // in x and y and the upper right in z and w.
        for (const auto& [dx, dy, u, v] : {std::tuple{-0.5f, -0.25f, uv.x, uv.y},
                                           {-0.5f, 0.25f, uv.x, uv.w},
                                           {0.5f, 0.25f, uv.z, uv.w},
                                           {0.5f, -0.25f, uv.z, uv.y}}) {
          corners.emplace_back(centre.x + dx, centre.y + dy, u, v);
        }
        // The quad's own corner numbers, moved on by the corners already in the buffer, which the
        // layers share.
        for (const uint32_t corner : kQuadIndices) indices.push_back(first + corner);
      }
    }
  }

  GLuint m_Texture;
  Bench::BareQuads m_Quads;
  GLint m_View = -1;
  // For each layer, the end of its range in the shared index buffer, in drawing order.
  std::vector<int> m_Ends;
};

Handle<Camera> MakeCamera() {
  const auto camera = GameObject::Make("camera")->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(kSize);
  return camera;
}

// Back and forth across the middle of a map of 50 cells, which lies at (0, 12.5).
Vector2 PanAt(int frame) {
  // One round takes 240 frames, or four seconds at 60 a second. Frame 0 looks at (0, 14.5) and
  // frame 60 at (3, 12.5).
  const float phase = static_cast<float>(frame % 240) / 240 * 2 * 3.14159265f;
  return {3 * std::sin(phase), 12.5f + 2 * std::cos(phase)};
}

}  // namespace

BENCH(MapPan) {
  Application application({.headless = true});
  const auto picture = FloorPicture();
  const auto camera = MakeCamera();
  const FloorMap large(200, *picture);
  const FloorMap small(50, *picture);
  // The small map lies where the large one's cells 0 to 50 are, under the same view.
  int frame = 0;
  // One engine frame at the next place of the path. The counter is shared with the bare loop, so
  // both sides walk the same path.
  const auto pan = [&] {
    const Vector2 eye = PanAt(++frame);
    camera->GetTransform()->SetPosition({eye, -10});
    application.RunFrame(1.0 / 60);
    glFinish();
  };
  small.Show(false);
  // One full round of the path, so that each place on it has been drawn once before anything is
  // timed.
  for (int warm = 0; warm < 240; ++warm) pan();
  BareLoop bare(*picture, large, Rect{-16, -2, 32, 30});
  Bench::Compare("panning 200 x 200 cells of two layers at size 10 / bare GL loop", 1.3, pan,
                 [&] { bare.Draw(PanAt(++frame)); });
  // An engine frame again, so that the statistics read next follow a pan and not a bare draw. They
  // cover both layers, hence the division by 2.
  pan();
  Bench::Report("panning and pinching: draw calls for each layer", RenderStats::Current().drawCalls / 2.0, 1);

  const auto pinch = [&] {
    // The size swings between 9 and 11, once in about 188 frames, so the 240 warming frames below
    // go through the whole range.
    camera->SetOrthographicSize(kSize + std::sin(static_cast<float>(frame) / 30));
    pan();
  };
  for (int warm = 0; warm < 240; ++warm) pinch();
  Bench::Report("panning and pinching: allocations in a frame", Bench::CountAllocations(pinch), 0);
  // The pinch stops at whatever size its last frame had; the next comparison needs the fixed one.
  camera->SetOrthographicSize(kSize);

  // The view full of floor either way.
  const auto panSmall = [&] {
    // Each side sets both maps before it pans, so neither depends on which of the two ran last.
    large.Show(false);
    small.Show(true);
    pan();
  };
  const auto panLarge = [&] {
    small.Show(false);
    large.Show(true);
    pan();
  };
  Bench::Compare("the same pan over 200 x 200 / over 50 x 50", 1.1, panLarge, panSmall);
}

namespace {

constexpr int kZoneSide = 40;  // 40 x 50 cells: 2,000
constexpr int kZoneHeight = 50;

// Both skins list the same cells, "0,0" to "39,49", and differ only in the resource, so going from
// one to the other changes each tile of the zone. The doubled braces are literal ones to fmt.
std::string SkinDocument() {
  std::string summer;
  std::string winter;
  for (int y = 0; y < kZoneHeight; ++y) {
    for (int x = 0; x < kZoneSide; ++x) {
      const std::string pos = fmt::format("\"{},{}\"", x, y);
      // The comma goes before each entry but the first, which is known by the string still being
      // empty.
      summer += fmt::format(R"({}{{"pos": {}, "res": "sand"}})", summer.empty() ? "" : ",", pos);
      winter += fmt::format(R"({}{{"pos": {}, "res": "snow"}})", winter.empty() ? "" : ",", pos);
    }
  }
  return fmt::format(
      R"({{"terrainTileAssetPathByRes": {{"sand": "Assets/Main/T/sand.tile", "snow": "Assets/Main/T/snow.tile"}},
    "zones": {{"Zone": {{"skins": [{{"id": "default", "terrainTiles": [{}]}}, {{"id": "Winter", "terrainTiles": [{}]}}]}}}}}})",
      summer, winter);
}

// The names bind this to the rest: "Zone" is the zone in SkinDocument and in SetZoneArea, and the
// Terrain sorting layer is declared in the settings of SkinnedMap.
constexpr char kTemplate[] = R"({ "name": "map",
  "components": [{ "type": "GridLayout", "m_CellSize": [1, 0.5, 0], "m_CellLayout": "Isometric" }, { "type": "Tilemap" },
                 { "type": "MapEntity", "m_MapBounds": [-100, -100, 200, 200] }],
  "children": [
    { "name": "Map Camera", "transform": { "m_LocalPosition": [-5, 22, -10] },
      "components": [{ "type": "Camera", "m_Orthographic": true, "m_OrthographicSize": 10 },
                     { "type": "WorldCamera", "m_CameraType": "Main" }] },
    { "name": "Zones", "children": [{ "name": "Zone", "components": [{ "type": "Tilemap" }] }] },
    { "name": "Background", "children": [
      { "name": "Terrain", "children": [{ "name": "Terrain_sand", "components": [{ "type": "Tilemap" },
        { "type": "TilemapRenderer", "m_SortingLayer": "Terrain" }] }] },
      { "name": "Surface" }] }] })";

// Called while SkinnedMap's application is being initialized, so it must not rely on that
// application. The keys are paths, and the 5 in them has to match the number given to LoadMap.
std::map<std::string, std::string> MapFiles() {
  std::string picture;
  const Bytes png = FloorPicture()->Pixels().EncodePng();
  // Copied by range, because PNG data holds zero bytes that would end a C string early.
  picture.assign(png.begin(), png.end());
  return {
      {"app.json", R"({"mode": "editor"})"},
      {"Assets/Main/Map/Maps/5/map_5.prefab", kTemplate},
      {"Assets/Main/Map/Maps/5/map_5.bytes", "{}"},
      {"Assets/Main/Map/Maps/5/5_skin.json", SkinDocument()},
      {"Assets/Main/Map/Common/ResourceList.json", "[]"},
      {"Assets/Main/T/floor.png", picture},
      {"Assets/Main/T/floor.png.meta",
       R"({"sprites": [{"name": "sand", "rect": [0, 0, 100, 50]}, {"name": "snow", "rect": [100, 0, 100, 50]}]})"},
      {"Assets/Main/T/sand.tile", R"({"type": "TerrainTile", "Sprite": {"asset": "Assets/Main/T/floor.png#sand"}})"},
      {"Assets/Main/T/snow.tile", R"({"type": "TerrainTile", "Sprite": {"asset": "Assets/Main/T/floor.png#snow"}})"}};
}

// Map 5, with the framework's components, and its zone of 2,000 cells painted once with each skin.
struct SkinnedMap {
  // The order matters: the components are spawned before InitBuiltinComponents, and that runs
  // before the loader is used.
  SkinnedMap() {
    for (const char* type : {"Base", "Event", "ObjectPool", "Resource"}) {
      app.Spawn(fmt::format(R"({{"components": [{{"type": "{}Component"}}]}})", type));
    }
    app.Spawn(R"({"components": [{"type": "EntityComponent", "m_EntityGroups": [{"Name": "Map"}]}]})");
    app.Spawn(R"({"components": [{"type": "TouchComponent"}]})");
    GamePlay::GameMain::InitBuiltinComponents();
    bool loaded = false;
    // `loaded` is kept apart from the handle, so that a callback with a null map ends the wait and
    // reaches the error below instead of stepping on.
    GamePlay::MapLoader::Instance()->LoadMap(5, [&](Handle<GamePlay::MapEntity> shown) {
      map = shown;
      loaded = true;
    });
    app.StepUntil([&] { return loaded; });
    if (!map) throw Error("Map 5 did not show.");
    map->SetZoneArea("Zone", 0, 0, kZoneSide, kZoneHeight, 20, false);
    // Each skin is painted once here, so later applies find their tiles already requested. The
    // zone is left with "default".
    for (const char* skin : {"Winter", "default"}) Apply(skin, 0);
  }

  // Steps the application until the callback has run. The callback writes to a local, so this must
  // not return before it.
  void Apply(const std::string& skin, int intervalMs) {
    bool done = false;
    map->ApplyFloorSkin({"Zone"}, skin, intervalMs, [&](bool) { done = true; });
    app.StepUntil([&] { return done; });
  }

  Testing::TestApp app{{.files = MapFiles(), .settings = {{"render.sortingLayers", "Terrain,Default"}}}};
  Handle<GamePlay::MapEntity> map;
};

}  // namespace

BENCH(MapSkins) {
  SkinnedMap skinned;
  auto& floor = skinned.map->FloorSkin();
  const auto doc = skinned.map->GetSkinDocument();
  // Taken after both skins have been applied once; what is added to it later was requested by
  // repeated applies.
  const int requested = floor.TileLoader().RequestCount();

  // The paint of an apply at once, from its tile operations, against setting the same cells into an empty layer.
  std::string skin = "Winter";
  // Switches skins in each run, so that a run does not repaint what the one before it painted.
  const auto reskin = [&] {
    skin = skin == "Winter" ? "default" : "Winter";
    const auto variants = floor.ResolveFloorZoneVariants(doc, {"Zone"}, skin);
    GamePlay::MapFloorSkinRuntime::Ops ops;
    GamePlay::MapFloorSkinRuntime::KeptCells kept;
    floor.TryBuildTileOps(*doc, variants, ops, kept);
    GamePlay::MapFloorSkinRuntime::PaintZonesImmediate(floor.GetSkinHelper(), kept, ops);
  };
  // Under the map's own transform, so that it lies on the same grid as the painted zone.
  const auto blank = GameObject::Make("blank", skinned.map->GetTransform())->AddComponent<Tilemap>();
  const auto tile = Create<Tile>();
  tile->m_Sprite = Create<Sprite>(*FloorPicture());
  const std::vector<Handle<TileBase>> block(static_cast<size_t>(kZoneSide) * kZoneHeight, tile);
  const auto fill = [&] {
    // Cleared first, so that each run sets the 2,000 cells into an empty layer.
    blank->ClearAllTiles();
    blank->SetTilesBlock({{0, 0, 0}, {kZoneSide, kZoneHeight, 1}}, block);
    blank->RefreshAllTiles();
  };
  Bench::Compare("re-skinning a 2,000-cell zone at once, tiles cached / one block set and one refresh", 3, reskin,
                 fill);
  skinned.Apply("Winter", 0);
  Bench::Report("assets requested by a second apply", floor.TileLoader().RequestCount() - requested, 0);

  // A frame of the sweep, which paints one column of 50 cells, against a frame of the map at rest, which is drawn
  // as well rather than left out for showing what the screen holds.
  const auto drawn = [&] {
    RenderPipeline::ForgetShownFrame();
    skinned.app.StepDrawn();
  };
  drawn();
  const double rest = Bench::BestSeconds(drawn);
  // Higher than any real frame. If the sweep ended before one frame was drawn, this would stay and
  // the ratio would come out huge.
  double sweepFrame = 1e9;
  // The zone holds "Winter" here, so the sweep has real changes to paint. It gets no callback; the
  // loop watches IsApplying instead.
  skinned.map->ApplyFloorSkin({"Zone"}, "default", 1, {});
  while (floor.IsApplying()) sweepFrame = std::min(sweepFrame, Bench::WallSeconds(drawn));
  Bench::Report("a frame of the column sweep / a frame of the map at rest", sweepFrame / rest, 3);

  // Alternating skins leaves the same layers and objects as the first two did, and the memory much as it was.
  const auto terrain = skinned.map->GetTransform()->Find("Background/Terrain");
  // The baseline is taken with "default" showing, and the last of the 1,000 applies, with i = 999,
  // ends on "default" as well, so like is compared with like.
  skinned.Apply("Winter", 0);
  skinned.Apply("default", 0);
  const size_t layers = terrain->Children().size();
  const auto objects = static_cast<int64_t>(Object::LiveCount());
  const size_t memory = Bench::ResidentBytes();
  for (int i = 0; i < 1000; ++i) skinned.Apply(i % 2 == 0 ? "Winter" : "default", 0);
  Bench::Report("1,000 applies: layers and live objects beyond the first two's",
                static_cast<double>(std::ssize(terrain->Children()) - static_cast<int64_t>(layers)) +
                    static_cast<double>(static_cast<int64_t>(Object::LiveCount()) - objects),
                0);
  Bench::Report("1,000 applies: memory / after the first two", static_cast<double>(Bench::ResidentBytes()) / memory,
                1.05);
}
