/*
 * Tests surface tiles, placement highlighters and map resource data. A SurfaceLayer on the same
 * object as a Tilemap holds a pattern index for each cell, and the SurfaceTile placed there turns
 * that index into a sprite. The highlighter tests lay tiles over an area and read back the tiles
 * and the sorting order; how many tiles there are depends on the grid mode in the shared
 * MapConfig. The last test works on plain data: footprint rectangles, layer lookups and a JSON
 * round trip.
 */
#include <gmock/gmock.h>

#include "client/foundation/json_facade.h"
#include "client/foundation/random_util.h"
#include "client/world/map/map_config.h"
#include "client/world/map/map_resource_data.h"
#include "client/world/map/placement_highlighters.h"
#include "client/world/map/surface_tiles.h"
#include "runtime/core/error.h"
#include "runtime/render/renderers/sorting_group.h"
#include "runtime/render/renderers/sprite_renderer.h"
#include "runtime/render/sprite.h"
#include "runtime/render/tilemaps/tilemap.h"
#include "runtime/scene/grid_layout.h"
#include "runtime/scene/transform.h"
#include "tests/support/test_app.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

class SurfaceTilesTest : public testing::Test {
 protected:
  // Builds map, Surface and Layer_grass below one another, with the tilemap and its layer on one
  // object, which is the pairing the static SurfaceLayer lookups go by.
  SurfaceTilesTest() {
    grid = GameObject::Make("map");
    grid->AddComponent<GridLayout>();
    surface = GameObject::Make("Surface", grid->GetTransform());
    tilemap = GameObject::Make("Layer_grass", surface->GetTransform())->AddComponent<Tilemap>();
    layer = tilemap->GetGameObject()->AddComponent<SurfaceLayer>();
    for (int i = 0; i < 4; ++i) sprites.push_back(Create<Sprite>(*ImageTexture::White()));
  }

  Testing::TestApp app;
  Handle<GameObject> grid;
  Handle<GameObject> surface;
  Handle<Tilemap> tilemap;
  Handle<SurfaceLayer> layer;
  std::vector<Handle<Sprite>> sprites;
};

TEST_F(SurfaceTilesTest, ALayerKeepsOnePatternIndexForEachCell) {
  layer->SetPatternValue({1, 1, 0}, 4);
  layer->SetPatternValue({2, 1, 0}, 5);
  // Writing a cell again replaces its index, so the count stays at 2.
  layer->SetPatternValue({1, 1, 0}, 6);
  EXPECT_EQ(layer->PatternCount(), 2);
  EXPECT_EQ(layer->GetPatternValue({1, 1, 0}), 6);
  EXPECT_EQ(layer->GetPatternValue({9, 9, 0}), 0);
  layer->ClearPatternValue({1, 1, 0});
  EXPECT_EQ(layer->GetPatternValue({2, 1, 0}), 5);
  EXPECT_EQ(layer->PatternCount(), 1);

  for (const Vector3Int cell :
       {Vector3Int{0, 0, 3}, {1, 1, 5}, {1, 0, 4}, {2, 0, 4}, {0, 2, 4}, {0, 0, 6}, {0, 0, 2}}) {
    layer->SetPatternValue(cell, 1);
  }
  // The third argument is the width, and at 0 the box is empty, so all 8 entries stay: the seven
  // just set and {2, 1, 0} from before.
  layer->ClearPatternDataInAxisAlignedBox(0, 0, 0, 2, 5, 3);
  EXPECT_EQ(layer->PatternCount(), 8);
  // x and y run from 0 up to but not including 2, while z includes both ends and may come high end
  // first: 5 to 3 takes in 3, 4 and 5. So {1, 1, 5} goes, but {2, 0, 4} and {0, 0, 6} stay.
  layer->ClearPatternDataInAxisAlignedBox(0, 0, 2, 2, 5, 3);
  for (const auto& [cell, kept] : {std::pair{Vector3Int{0, 0, 3}, false},
                                   {{1, 1, 5}, false},
                                   {{1, 0, 4}, false},
                                   {{2, 0, 4}, true},
                                   {{0, 2, 4}, true},
                                   {{0, 0, 6}, true},
                                   {{0, 0, 2}, true}}) {
    EXPECT_EQ(layer->GetPatternValue(cell), kept ? 1 : 0) << cell.x << cell.y << cell.z;
  }
}

TEST_F(SurfaceTilesTest, ASurfaceTileDrawsTheSpriteOfItsCellsPatternWithRandomVariants) {
  const auto tile = Create<SurfaceTile>();
  tile->SetName("grass");
  tile->m_Sprites = {sprites[0], sprites[1], sprites[2]};
  tile->m_RandomChance = 0;
  tile->m_Color = Color::Yellow();
  // The index lives in the layer and not in the tile, so one tile can show a different sprite in
  // each cell. With three sprites, 1 is valid and 7 falls back to 0 with a logged message.
  SurfaceLayer::SetPatternIndex(tilemap, {0, 0, 0}, 1);
  SurfaceLayer::SetPatternIndex(tilemap, {1, 0, 0}, 7);
  tilemap->SetTile({0, 0, 0}, tile);
  tilemap->SetTile({1, 0, 0}, tile);
  EXPECT_EQ(tilemap->GetSprite({0, 0, 0}), sprites[1]);
  EXPECT_EQ(tilemap->GetSprite({1, 0, 0}), sprites[0]);
  EXPECT_EQ(tilemap->GetColor({0, 0, 0}), Color::Yellow());
  EXPECT_EQ(tilemap->GetTileFlags({0, 0, 0}), TileFlags::LockAll);
  EXPECT_TRUE(app.Logged(
      "SurfaceTile.GetTileData: patternIndex out of range for Sprites, fallback to 0. idx=7, sprites=3, tile='grass', "
      "pos=(1, 0, 0)"));

  // Variants of pattern 1, one of them with a single sprite, which is never used.
  tile->m_RandomChance = 1;
  // With a chance of 1, pattern 1 draws from its two variants and its own sprites[1] no longer
  // shows. Cell {1, 0, 0} falls back to pattern 0, whose single variant is passed over, and keeps
  // sprites[0].
  tile->m_RandomData = {{1, {sprites[3], sprites[2]}}, {0, {sprites[3]}}};
  // The fixed seed makes the draws repeatable, and 40 refreshes give both variants ample chance to
  // turn up.
  Engine::RandomUtil::SetSeed(3);
  std::set<Handle<Sprite>> shown;
  for (int i = 0; i < 40; ++i) {
    tilemap->RefreshAllTiles();
    shown.insert(tilemap->GetSprite({0, 0, 0}));
    EXPECT_EQ(tilemap->GetSprite({1, 0, 0}), sprites[0]);
  }
  EXPECT_EQ(shown, (std::set{sprites[2], sprites[3]}));

  const auto terrain = Create<TerrainTile>();
  terrain->Sprite = sprites[3];
  tilemap->SetTile({2, 0, 0}, terrain);
  EXPECT_EQ(tilemap->GetColliderType({2, 0, 0}), TileColliderType::Sprite);
  EXPECT_EQ(tilemap->GetColor({2, 0, 0}), Color::White());
}

TEST_F(SurfaceTilesTest, TheRegistryFindsLayersByTheirTilemapAndRebuildsItselfWhenOneIsGone) {
  const auto other = GameObject::Make("Layer_sand", surface->GetTransform())->AddComponent<Tilemap>();
  const auto otherLayer = other->GetGameObject()->AddComponent<SurfaceLayer>();
  const auto bare = GameObject::Make("bare", surface->GetTransform())->AddComponent<Tilemap>();
  EXPECT_EQ(SurfaceLayer::GetSurfaceLayer(tilemap), layer);
  EXPECT_FALSE(SurfaceLayer::GetSurfaceLayer(bare));
  // A tilemap without a SurfaceLayer is tolerated: the write is dropped and the read gives 0.
  SurfaceLayer::SetPatternIndex(bare, {0, 0, 0}, 3);
  EXPECT_EQ(SurfaceLayer::GetPatternIndex(bare, {0, 0, 0}), 0);

  std::vector<Handle<SurfaceLayer>> all;
  SurfaceLayer::GetAllLayers(all);
  EXPECT_EQ(all.size(), 2u);
  // The layer goes with its object, and looking up the remaining one must still work afterwards.
  DestroyImmediate(tilemap->GetGameObject());
  EXPECT_EQ(SurfaceLayer::GetSurfaceLayer(other), otherLayer);

  // Two layers on one tilemap are a fault of the scene.
  other->GetGameObject()->AddComponent<SurfaceLayer>();
  EXPECT_THAT([&] { SurfaceLayer::GetAllLayers(all); }, ThrowsMessage<Error>(HasSubstr("Layer_sand")));
}

class HighlightersTest : public testing::Test {
 protected:
  // MapConfig is one shared instance, so a custom step left behind would change the tile counts of
  // later tests in the same process.
  void TearDown() override { MapConfig::Instance()->SetGridDisplayMode(GridDisplayMode::EveryTwoCells, 1); }

  template <class T>
  Handle<T> Make(const char* templateName) {
    // The object stays inactive until the sorting group, the template child and the highlighter
    // are in place, so that activation finds them all there.
    const auto object = GameObject::Make("footprint");
    object->SetActive(false);
    object->AddComponent<SortingGroup>()->SetSortingOrder(100);
    GameObject::Make(templateName, object->GetTransform())->AddComponent<SpriteRenderer>();
    const auto highlighter = object->AddComponent<T>();
    object->SetActive(true);
    return highlighter;
  }

  static int Order(const Component& highlighter) {
    return highlighter.GetGameObject()->GetComponent<SortingGroup>()->SortingOrder();
  }
  // Reads the tiles in order, spare ones included, so the result can be longer than TileCount().
  static std::vector<bool> Active(const PlacementHighlighter& highlighter) {
    std::vector<bool> active;
    for (const auto& tile : highlighter.Tiles()) active.push_back(tile->GetGameObject()->IsActiveSelf());
    return active;
  }

  Testing::TestApp app;
};

TEST_F(HighlightersTest, AFloorFootprintHasATileForEachGridStepAndMarksTheCellsItIsGiven) {
  const auto bottom = Make<TileBottom>("Tile");
  // At two cells to a tile, 8 by 2 cells take 4 tiles and 4 by 2 take 2. Shrinking the area keeps
  // the two spare tiles, switched off, instead of destroying them.
  bottom->SetArea(0, 0, 8, 2);
  bottom->SetArea(0, 0, 4, 2);
  EXPECT_EQ(bottom->TileCount(), 2);
  EXPECT_THAT(Active(*bottom), ElementsAre(true, true, false, false));
  EXPECT_EQ(bottom->Tiles()[1]->GetTransform()->LocalPosition(), Vector3(0 + 1, 0.25f + 0.5f, 0));
  EXPECT_TRUE(bottom->Tiles()[0]->GetGameObject()->GetComponent<Engine::LongPressDraggable>());

  // A list of cells raises the sorting order from 100 to 110, just as SetEnable(false) does. A
  // cell outside the area, such as {-1, 0}, is accepted and has the same effect.
  bottom->SetEnable(std::optional(std::vector<Vector2Int>{{3, 1}}));
  EXPECT_EQ(Order(*bottom), 110);
  bottom->SetEnable(std::optional(std::vector<Vector2Int>{{-1, 0}}));
  EXPECT_EQ(Order(*bottom), 110);
  bottom->SetEnable(true);
  EXPECT_EQ(Order(*bottom), 100);
  bottom->SetEnable(false);
  EXPECT_EQ(Order(*bottom), 110);
  // Only index 1 belongs to a tile in use; 5 lies past the four tiles that exist and -2 is
  // negative, and both have to be tolerated.
  bottom->Disable(std::optional(std::vector<int>{1, 5, -2}));
  EXPECT_EQ(Order(*bottom), 110);

  // A custom step of 0 counts as one cell to a tile, rather than a division by zero.
  MapConfig::Instance()->SetGridDisplayMode(GridDisplayMode::Custom, 0);
  bottom->SetArea(0, 0, 3, 1);
  EXPECT_EQ(bottom->TileCount(), 3);
  MapConfig::Instance()->SetGridDisplayMode(GridDisplayMode::Custom, -4);
  bottom->SetArea(0, 0, 2, 2);
  EXPECT_EQ(bottom->TileCount(), 4);
}

TEST_F(HighlightersTest, AWallFootprintMirrorsItsTilesForTheWestAndRefillsOneListOfPositions) {
  const auto wall = Make<TileWall>("Tile");
  wall->m_TileTemplate = wall->GetTransform()->Find("Tile")->GetGameObject();
  // Whatever scale the template had, the tiles face one way or the other at full size.
  wall->m_TileTemplate->GetTransform()->SetLocalScale({2.5f, 1, 1});
  wall->SetArea(0, 0, 4, 4, WallDirection::SouthWest, 0, 0);
  EXPECT_EQ(wall->TileCount(), 4);
  for (const auto& tile : wall->Tiles()) EXPECT_EQ(tile->GetTransform()->LocalScale().x, -1);
  // The tiles were mirrored a moment ago, so a change of direction has to set the scale anew.
  wall->SetArea(0, 0, 4, 2, WallDirection::NorthEast, 0, 0);
  for (const auto& tile : wall->Tiles()) EXPECT_EQ(tile->GetTransform()->LocalScale().x, 1);
  // The reference leads to one list that is used again by the next call, so a caller that wants to
  // keep the positions has to copy them.
  const auto* first = &wall->GetWorldPositions();
  EXPECT_EQ(wall->GetWorldPositions().size(), 2u);
  EXPECT_EQ(&wall->GetWorldPositions(), first);
  wall->Disable(std::nullopt);
  EXPECT_EQ(Order(*wall), 110);

  EXPECT_EQ(PlacementHighlighter::GetPos(3, 1, 2), Vector2(2, 2));
}

TEST(MapResourceDataTest, FootprintsAreCentredAndTheKindNamesItsLayer) {
  Testing::TestApp app;
  ResourceData data;
  data.SetLogic(4, 3);
  // For a size n the expected start is -((n - 1) / 2) in whole numbers: 3 and 4 both give -1. An
  // even size therefore reaches one cell further on the positive side, as 4 covers -1 to 2.
  EXPECT_EQ(data.Logic, (DataTypes::RectInt{-1, -1, 4, 3}));
  EXPECT_TRUE(data.Changed);
  data.Changed = false;
  data.SetLogic(4, 3);
  EXPECT_FALSE(data.Changed);
  for (const auto& [size, start] : {std::pair{1, 0}, {2, 0}, {3, -1}, {4, -1}, {5, -2}, {6, -2}}) {
    data.SetPlace(size, size);
    EXPECT_EQ(data.Place.x, start) << size;
  }
  data.SetBottom(std::nullopt);
  data.Changed = false;
  // Unlike SetLogic, SetBottom raises Changed even when the value stays the same.
  data.SetBottom(std::nullopt);
  EXPECT_TRUE(data.Changed);

  EXPECT_EQ(TerrainResourceData("ab", "res", "Grass").Layer, TerrainColliderLayer::Grass);
  // The match is case-sensitive: "grass" is no error but yields None for both species and layer.
  EXPECT_EQ(TerrainResourceData("ab", "res", "grass").Species(), ResourceType::None);
  EXPECT_EQ(TerrainResourceData("ab", "res", "grass").Layer, TerrainColliderLayer::None);
  for (const auto& [count, type] :
       {std::pair{1, SurfaceType::Single}, {2, SurfaceType::Random}, {15, SurfaceType::Grid4}}) {
    SurfaceResourceData surface;
    surface.SurfaceCount = count;
    EXPECT_EQ(surface.SurfaceType(), type);
  }
  EXPECT_EQ(ResLayerExtend::ToResLayer("tile"), ResLayer::Zone);
  EXPECT_EQ(ResLayerExtend::GetABCategory(ResLayer::Terrain), "terrain");
  EXPECT_THAT([] { ResLayerExtend::ToResLayer("rocks"); },
              ThrowsMessage<Error>(HasSubstr("ResLayer has no matching abPath: rocks")));

  // By field name, without what is worked out.
  auto surface = std::make_shared<SurfaceResourceData>("ab", "moss", "Grass");
  surface->RandomNames = {"a", "b"};
  // The pointer is cast to the base type, yet RandomNames of the derived type is written too, so
  // the writer has to go by the object's real type.
  const std::string json = Engine::Json::ToJson(Value(std::static_pointer_cast<ResourceData>(surface)));
  EXPECT_THAT(json, HasSubstr(R"("ResourceName":"moss")"));
  EXPECT_THAT(json, HasSubstr(R"("RandomNames":["a","b"])"));
  EXPECT_THAT(json, testing::Not(HasSubstr("Changed")));
  EXPECT_THAT(json, testing::Not(HasSubstr("Species")));
  const auto read = Engine::Json::Deserialize<std::shared_ptr<SurfaceResourceData>>(json);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->RandomNames, surface->RandomNames);
  EXPECT_EQ(read->Logic, surface->Logic);
}

}  // namespace
}  // namespace GamePlay
