/*
 * Follows a map skin from its JSON text to the colours on the screen. The plain tests cover
 * parsing, the choice of a variant, the stacking order of surfaces and the naming of layers.
 * FloorSkinTest then applies skins to the fixture's map and reads the floor back as one letter per
 * sampled cell. An apply answers twice, by its return value and through a callback, and the tests
 * keep the two apart. Unless it ends at once, an apply goes on over later frames, so Finish has to
 * run before the floor or results are checked.
 */
#include "client/foundation/random_util.h"
#include "client/world/map/surface_tiles.h"
#include "client/world/skins/map_floor_skin_runtime.h"
#include "client/world/skins/map_skin_config.h"
#include "client/world/skins/map_skin_helper.h"
#include "runtime/render/tilemaps/tilemap_renderer.h"
#include "runtime/scene/time.h"
#include "tests/client/world/map_fixture.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::UnorderedElementsAre;

// The result of TryParse is ignored on purpose of the signature: callers see a failure as a null
// pointer.
std::shared_ptr<MapSkinConfig> Parse(std::string_view json) {
  std::shared_ptr<MapSkinConfig> config;
  MapSkinConfig::TryParse(json, config);
  return config;
}

template <class T>
std::shared_ptr<T> Entry(std::optional<std::string> res, std::optional<std::string> pos = "0,0") {
  auto entry = std::make_shared<T>();
  entry->Res = std::move(res);
  entry->Pos = std::move(pos);
  return entry;
}

TEST(MapSkinDocumentTest, APositionIsTwoOrThreeWholeNumbers) {
  // A third number that does not read counts as 0, and anything after the third is ignored. The
  // first two must read in full: a doubled sign, an empty part or a number too large for an int
  // fails the whole position.
  for (const auto& [text, parsed, cell] : {std::tuple{"3, 4", true, Vector3Int{3, 4, 0}},
                                           {"3,4,x", true, {3, 4, 0}},
                                           {"1,2,3,4", true, {1, 2, 3}},
                                           {"-1,+2", true, {-1, 2, 0}},
                                           {"+-1,2", false, {}},
                                           {"3", false, {}},
                                           {"", false, {}},
                                           {"a,4", false, {}},
                                           {"3,", false, {}},
                                           {"99999999999,1", false, {}}}) {
    // Starting from sevens shows that a failed parse also sets the cell to zero rather than
    // leaving it alone.
    Vector3Int read{7, 7, 7};
    EXPECT_EQ(MapSkinTilePos::TryParse(std::string(text), read), parsed) << text;
    EXPECT_EQ(read, cell) << text;
  }
  // The temporary gives the output reference something to bind to and lives until the end of the
  // statement.
  EXPECT_FALSE(MapSkinTilePos::TryParse(std::nullopt, *std::make_unique<Vector3Int>()));

  MapSkinSurfaceTile tile;
  tile.Pos = "5,6";
  Vector3Int cell;
  EXPECT_TRUE(tile.TryGetCell(cell));
  tile.Pos = "broken";  // parsed once
  EXPECT_TRUE(tile.TryGetCell(cell));
  EXPECT_EQ(cell, (Vector3Int{5, 6, 0}));
}

TEST(MapSkinDocumentTest, AVariantIsFoundByIdOrNameInAnyCaseAndOnlyAnEmptyIdFallsBack) {
  // The null entry sits between real ones, so the search has to step over it to reach Winter and
  // Spring.
  const auto zone = Parse(R"({"zones": {"Zone_1": {"skins": [
      {"id": "default"}, null, {"id": "Winter", "zoneType": "wall"}, {"id": null, "name": "Spring"}]}}})");
  ASSERT_TRUE(zone);
  std::shared_ptr<MapZoneSkins> skins;
  ASSERT_TRUE(zone->TryGetZone("Zone_1", skins));
  std::shared_ptr<MapZoneSkins> missing;
  // Zone names must match in case, unlike variant ids.
  EXPECT_FALSE(zone->TryGetZone("zone_1", missing));
  EXPECT_FALSE(zone->TryGetZone("", missing));
  const auto& list = *skins->Skins;
  // Autumn is a real request that nothing matches, so it gives null and not the default. Spring is
  // found by name because its id is null.
  for (const auto& [id, expected] :
       {std::pair<std::optional<std::string>, std::shared_ptr<MapZoneSkin>>{"WINTER", list[2]},
        {"spring", list[3]},
        {"autumn", nullptr},
        {"", list[0]},
        {std::nullopt, list[0]}}) {
    EXPECT_EQ(MapZoneSkin::FindVariant(skins, id), expected) << id.value_or("null");
  }
  EXPECT_TRUE(list[2]->IsWall());
  EXPECT_FALSE(list[0]->IsWall());
  EXPECT_EQ(list[0]->ZoneType, "Default");

  // With no default variant, an empty id gives the first one in the list.
  const auto without = Parse(R"({"zones": {"z": {"skins": [{"id": "B"}, {"id": "C"}]}}})");
  std::shared_ptr<MapZoneSkin> variant;
  ASSERT_TRUE(without->TryGetVariant("z", "", variant));
  EXPECT_EQ(variant->Id, "B");
  const auto twice =
      Parse(R"({"zones": {"z": {"skins": [{"id": "default", "name": "a"}, {"id": "DEFAULT", "name": "b"}]}}})");
  // Both ids are equal when case is ignored, and the later entry wins.
  ASSERT_TRUE(twice->TryGetVariant("z", std::nullopt, variant));
  EXPECT_EQ(variant->Name, "b");
}

TEST(MapSkinDocumentTest, OnlyTextThatDoesNotReadIsWarnedOf) {
  TestApp app;
  // The columns are the text, whether it parses and whether it warns. Null and empty text give no
  // document but stay quiet. Unknown keys are skipped, and a text under MAPID does no harm, though
  // a null or fractional mapId fails the document.
  for (const auto& [text, parses, warns] : {std::tuple{"null", false, false},
                                            {"", false, false},
                                            {"{", false, true},
                                            {R"({"mapId": null})", false, true},
                                            {R"({"mapId": 1.5})", false, true},
                                            {R"({"zones": {"a": null}, "unknown": 1, "MAPID": "x"})", true, false},
                                            {R"({"surfaceResOrder": null, "zones": null})", true, false}}) {
    (void)app.TakeErrors();
    // The log keeps growing, so only the messages added after this point belong to the current
    // text.
    const size_t before = app.Messages().size();
    EXPECT_EQ(Parse(text) != nullptr, parses) << text;
    const bool warned = std::any_of(
        app.Messages().begin() + static_cast<ptrdiff_t>(before), app.Messages().end(),
        [](const std::string& line) { return line.find("MapSkinDocument.TryParse failed: ") != line.npos; });
    EXPECT_EQ(warned, warns) << text;
  }
  const auto kept = Parse(R"({"surfaceResOrder": null, "zones": {"a": null}})");
  EXPECT_FALSE(kept->SurfaceResOrder);
  std::shared_ptr<MapZoneSkins> zone;
  EXPECT_FALSE(kept->TryGetZone("a", zone));

  MapZoneSkin skin;
  skin.TerrainTiles = {Entry<MapSkinTerrainTile>("a"), Entry<MapSkinTerrainTile>("b"), Entry<MapSkinTerrainTile>("a"),
                       Entry<MapSkinTerrainTile>(""), nullptr};
  // The stale entry must go: the list is cleared before it is filled. Repeats, empty names and
  // null entries are left out, and the order is that of first use.
  std::vector<std::string> ids{"stale"};
  skin.CollectTerrainResIds(&ids);
  EXPECT_THAT(ids, ElementsAre("a", "b"));
}

TEST(MapFloorSkinOpsTest, SurfacesStackByTheGlobalOrderAndThenByFirstUse) {
  using namespace MapFloorSkinOpBuilder;
  const std::vector<std::shared_ptr<MapSkinSurfaceTile>> used{
      Entry<MapSkinSurfaceTile>("moss"), Entry<MapSkinSurfaceTile>("water"), Entry<MapSkinSurfaceTile>("sand"),
      Entry<MapSkinSurfaceTile>("moss")};
  const std::vector<std::string> global{"sand", "water"};
  EXPECT_THAT(BuildSurfaceOrderIndex(&global, used),
              UnorderedElementsAre(Pair("sand", 0), Pair("water", 1), Pair("moss", 2)));
  EXPECT_THAT(BuildSurfaceOrderIndex(nullptr, used),
              UnorderedElementsAre(Pair("moss", 0), Pair("water", 1), Pair("sand", 2)));
  // Positions in the global list count even where they yield nothing: the empty name takes 0 and
  // the unused clay takes 2. Names outside the list start after its three places, so moss gets 3
  // and sand 4.
  const std::vector<std::string> sparse{"", "water", "clay"};
  EXPECT_THAT(BuildSurfaceOrderIndex(&sparse, used),
              UnorderedElementsAre(Pair("water", 1), Pair("moss", 3), Pair("sand", 4)));

  EXPECT_THAT(
      IndexListPositions(CollectTerrainResOrder({Entry<MapSkinTerrainTile>("grass"), Entry<MapSkinTerrainTile>("stone"),
                                                 Entry<MapSkinTerrainTile>("grass")})),
      UnorderedElementsAre(Pair("grass", 0), Pair("stone", 1)));

  // Ids and tiles are paired by position. The second a replaces the first, so it ends with two;
  // the empty id is skipped, and b has no tile at position 3 and is left out.
  const std::vector<std::string> ids{"a", "", "a", "b"};
  const auto one = Create<TerrainTile>();
  const auto two = Create<TerrainTile>();
  const std::vector<Handle<TerrainTile>> tiles{one, one, two};
  EXPECT_THAT(BuildTerrainLookup(&ids, &tiles), UnorderedElementsAre(Pair("a", two)));
  EXPECT_THAT(BuildTerrainLookup(nullptr, &tiles), IsEmpty());
}

TEST(MapFloorSkinOpsTest, ASurfaceIndexOutOfItsTilesIsWarnedOfAndSkipped) {
  TestApp app;
  const auto asset = Create<SurfaceTile>();
  Handle<TileBase> tile;
  auto entry = Entry<MapSkinSurfaceTile>("grass");
  // An asset with no tiles fails too, but without the out of range warning.
  EXPECT_FALSE(MapFloorSkinOpBuilder::TryGetSurfaceTile(*asset, *entry, "Zone_1", tile));
  EXPECT_FALSE(app.Logged("out of range"));
  asset->Tiles = {Create<Tile>(), Create<Tile>(), Create<Tile>()};
  // With three tiles the valid indices are 0 to 2, so 3 is the first one refused.
  entry->Idx = 3;
  EXPECT_FALSE(MapFloorSkinOpBuilder::TryGetSurfaceTile(*asset, *entry, "Zone_1", tile));
  EXPECT_TRUE(
      app.Logged("MapFloorSkinOpBuilder: surface idx out of range; skip. res='grass', idx=3, tiles=3, zone='Zone_1'"));
  entry->Idx = 2;
  EXPECT_TRUE(MapFloorSkinOpBuilder::TryGetSurfaceTile(*asset, *entry, "Zone_1", tile));
  EXPECT_EQ(tile, asset->Tiles[2]);
}

TEST(MapSkinHelperTest, LayersAreNamedSafelyAndFoundByTheirSuffix) {
  TestApp app;
  EXPECT_EQ(MapSkinHelper::BuildSurfaceLayerName("stone/dark"), "Layer_stone_dark");
  // Both kinds of slash become underscores while the dots stay, so a resource name cannot add a
  // level to a path such as the ones given to Find.
  EXPECT_EQ(MapSkinHelper::BuildTerrainLayerName("..\\up/../x"), "Terrain_.._up_.._x");
  EXPECT_EQ(MapSkinHelper::BuildSurfaceLayerName(""), "Layer__empty");

  const auto root = GameObject::Make("Terrain");
  for (const char* name : {"Terrain_dark_grass", "Other_grass", "Layer_"}) {
    GameObject::Make(name, root->GetTransform())->AddComponent<Tilemap>();
  }
  GameObject::Make("Terrain_sand", root->GetTransform());  // no tilemap
  // No child is named Terrain_grass, so the first whose name ends in the resource wins, ahead of
  // Other_grass. Terrain_sand has the right name but no tilemap and is passed over. For stone, the
  // child named by the bare prefix is taken.
  for (const auto& [res, prefix, found] : {std::tuple{"grass", "Terrain_", "Terrain_dark_grass"},
                                           {"sand", "Terrain_", ""},
                                           {"stone", "Layer_", "Layer_"},
                                           {"", "Layer_", ""}}) {
    const auto layer = MapSkinHelper::FindResKeyedTilemapChild(root, res, prefix);
    EXPECT_EQ(layer ? layer->Name() : "", found) << res;
  }
  // The order is 10 plus the index, whatever the name.
  EXPECT_EQ(MapSkinHelper::GetSurfaceSortingOrder("sand", 2), 12);
  EXPECT_EQ(MapSkinHelper::GetSurfaceSortingOrder("", 0), 10);
}

// The map's own floor, painted from its skin document.
class FloorSkinTest : public MapFixture {
 protected:
  FloorSkinTest() {
    Engine::RandomUtil::SetSeed(7);
    LoadMap();
    // The areas cover columns 0 to 2 and 4 to 5. The grids are kept hidden so that their lines
    // cannot colour the sampled pixels.
    map->SetZoneArea("Zone_1", 0, 0, 3, 2, 20, false);
    map->SetZoneArea("Zone_2", 4, 0, 2, 2, 20, false);
  }

  // The return value says whether the apply was accepted, while results collects what the callback
  // reports, in order. A refused apply can add to results before this returns.
  bool Apply(std::vector<std::string> zones, std::string skin, int intervalMs) {
    return map->ApplyFloorSkin(std::move(zones), std::move(skin), intervalMs,
                               [this](bool ok) { results.push_back(ok); });
  }
  void Finish() {
    app.StepUntil([&] { return !map->FloorSkin().IsApplying(); });
  }

  std::string Floor() {
    const Bitmap picture = Screenshot();
    std::string cells;
    // The first four cells belong to Zone_1 and the last to Zone_2, so each letter has a fixed
    // place. A question mark stands for any other colour, such as the green of grass at pattern 0.
    for (const Vector3Int cell : {Vector3Int{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {5, 0, 0}}) {
      const Color32 color = ColorAt(picture, cell.x, cell.y);
      cells += IsColor(Color::Red()).Matches(color)      ? 'R'
               : IsColor(Color::Blue()).Matches(color)   ? 'B'
               : IsColor(Color::Yellow()).Matches(color) ? 'Y'
               : IsColor(Color::Black()).Matches(color)  ? '.'
                                                         : '?';
    }
    return cells;
  }

  std::vector<bool> results;
};

TEST_F(FloorSkinTest, ASkinPaintsItsZonesAtOnceAndLayersSortByTheirResource) {
  EXPECT_TRUE(Apply({"Zone_1", "Zone_2"}, "default", 0));
  Finish();
  EXPECT_THAT(results, ElementsAre(true));
  EXPECT_EQ(Floor(), "RRRRR");
  const auto terrain = map->GetTransform()->Find("Background/Terrain");
  // Still one child: the sand goes onto the template's own layer, found by its name, and no second
  // one is made.
  ASSERT_EQ(terrain->Children().size(), 1u);
  EXPECT_EQ(terrain->Children()[0]->GetGameObject()->Name(), "Terrain_sand");
  EXPECT_EQ(terrain->Children()[0]->GetGameObject()->GetComponent<TilemapRenderer>()->SortingOrder(), 0);

  // Only the zone that is named changes; the grass sits on the stone, on its own layer above the terrain.
  EXPECT_TRUE(Apply({"Zone_1"}, "Winter", -5));
  Finish();
  // Stone at (0, 0) and (2, 0), yellow grass over the stone at (1, 0), and (0, 1) cleared because
  // Winter does not list it. Zone_2 keeps its sand.
  EXPECT_EQ(Floor(), "BYB.R");
  const auto surface = map->GetTransform()->Find("Background/Surface/Layer_grass");
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->GetGameObject()->GetComponent<TilemapRenderer>()->SortingOrder(), 10);
  // The template has no surface layer to lend its settings.
  EXPECT_EQ(surface->GetGameObject()->GetComponent<TilemapRenderer>()->SortingLayerName(), "Terrain");
  EXPECT_EQ(surface->GetGameObject()->GetComponent<TilemapRenderer>()->GetSortOrder(),
            TilemapRenderer::SortOrder::TopRight);
  EXPECT_EQ(surface->GetGameObject()->GetComponent<SurfaceLayer>()->GetPatternValue({1, 0, 0}), 1);
  EXPECT_EQ(map->GetMaxSurfaceSortingOrder(), 10);
  // Sorted after the template's own layer, which lends its settings.
  const auto stone = terrain->Find("Terrain_stone")->GetGameObject()->GetComponent<TilemapRenderer>();
  EXPECT_EQ(stone->SortingOrder(), 0);
  EXPECT_EQ(stone->SortingLayerName(), "Terrain");
}

TEST_F(FloorSkinTest, TerrainLayersMadeWithoutATemplateLayerSortFromFifty) {
  // Without this layer there is no terrain sibling to copy an order from, so a new layer gets 50
  // plus its index. It has to be gone before the helper is first asked.
  DestroyImmediate(map->GetTransform()->Find("Background/Terrain/Terrain_sand")->GetGameObject());
  MapSkinHelper& helper = map->FloorSkin().GetSkinHelper();
  std::vector<int> orders;
  for (const auto& [res, index] : {std::pair{"a", 0}, {"b", 1}, {"c", 2}}) {
    const auto layer = helper.GetOrCreateTerrainTilemap(res, index);
    orders.push_back(layer->GetGameObject()->GetComponent<TilemapRenderer>()->SortingOrder());
  }
  EXPECT_THAT(orders, ElementsAre(50, 51, 52));
}

TEST_F(FloorSkinTest, ASweepPaintsColumnByColumnWithPausesOfRealTime) {
  Apply({"Zone_1", "Zone_2"}, "default", 0);
  Finish();
  Time::SetScale(0);  // the pauses run on the real clock
  const double start = Time::Real();
  EXPECT_TRUE(Apply({"Zone_1", "Zone_2"}, "Winter", 100));
  // Nothing has changed yet when Apply returns. Column 0 then turns (0, 0) to stone and clears (0,
  // 1) in the same go, columns 1 and 2 follow, and column 5 finishes in Zone_2. Only differing
  // pictures are kept, so the number of frames drawn between two columns does not matter.
  std::vector<std::string> seen{Floor()};
  while (map->FloorSkin().IsApplying()) {
    app.StepDrawn(1.0 / 60);
    if (seen.back() != Floor()) seen.push_back(Floor());
  }
  Time::SetScale(1);
  // Columns 0, 1, 2 and 5: each replaces the sand of its column, and the last clears what the skin leaves out.
  EXPECT_THAT(seen, ElementsAre("RRRRR", "BRR.R", "BYR.R", "BYB.R", "BYB.B"));
  // Four columns have three pauses between them: 3 * 100 ms = 0.3 s.
  EXPECT_GE(Time::Real() - start, 0.3);
  EXPECT_THAT(results, ElementsAre(true, true));
}

TEST_F(FloorSkinTest, ANewerApplyStopsTheSweepAndTheCachedTilesAreNotAskedForAgain) {
  Apply({"Zone_1", "Zone_2"}, "Winter", 0);
  Finish();
  Apply({"Zone_1", "Zone_2"}, "default", 0);
  Finish();
  // One request for each of sand, stone and grass, although two skins over two zones used them.
  EXPECT_EQ(map->FloorSkin().TileLoader().RequestCount(), 3);

  Apply({"Zone_1"}, "Winter", 50);
  // After 60 ms one pause of 50 ms has passed and the sweep still has a column of Zone_1 to go, so
  // the next apply interrupts it halfway.
  app.StepSeconds(0.06);
  EXPECT_TRUE(map->FloorSkin().IsApplying());
  EXPECT_TRUE(Apply({"Zone_1", "Zone_2"}, "default", 0));
  Finish();
  EXPECT_EQ(Floor(), "RRRRR");
  // The stopped sweep never reports.
  EXPECT_THAT(results, ElementsAre(true, true, true));
  EXPECT_EQ(map->FloorSkin().TileLoader().RequestCount(), 3);
}

TEST_F(FloorSkinTest, AnApplyThatCannotStartSaysSoAtOnce) {
  EXPECT_FALSE(Apply({}, "default", 0));
  EXPECT_FALSE(Apply({"Zone_1"}, "", 0));
  EXPECT_THAT(results, ElementsAre(false, false));
  // Here the request itself is well formed, so Apply returns true. The zone's only match is a
  // wall, nothing is left to paint, and the callback has already said false by the time Apply
  // returns.
  EXPECT_TRUE(Apply({"Zone_2"}, "Wall", 0));
  EXPECT_THAT(results, ElementsAre(false, false, false));
  EXPECT_TRUE(app.Logged("MapFloorSkinRuntime: no applicable floor zones for skin apply."));
  map->SetSkinDocumentJson("{");
  EXPECT_TRUE(Apply({"Zone_1"}, "default", 0));
  EXPECT_THAT(results, ElementsAre(false, false, false, false));

  // Scripts that leave out the zones or the skin are refused the same way.
  app.Lua().Globals().Set("map", map);
  // The second call runs only because the first returned false, and the two notes prove that each
  // refusal reached the callback. The last call leaves out the callback as well.
  EXPECT_EQ(app.LuaError(R"(
    local said = {}
    local function note(ok) said[#said + 1] = tostring(ok) end
    local refused = map:ApplyFloorSkin(nil, "default", 0, note) or map:ApplyFloorSkin({ "Zone_1" }, nil, 0, note)
    assert(not refused and table.concat(said, " ") == "false false", table.concat(said, " "))
    assert(map:ApplyFloorSkin(nil, nil, 0, nil) == false)
  )"),
            "no error");
}

TEST_F(FloorSkinTest, AnApplyStartedFromTheCompletionOfOneThatEndedAtOnceCanStillBeStopped) {
  int nested = 0;
  map->ApplyFloorSkin({"Zone_2"}, "Wall", 0, [&](bool) {
    // The callback runs inside the outer ApplyFloorSkin, which must not mark the runtime as idle
    // once it returns, or the inner apply would run on with no way to stop it. The counter lets
    // only the first completion start another.
    if (nested++ == 0) map->ApplyFloorSkin({"Zone_1"}, "default", 40, {});
  });
  EXPECT_TRUE(map->FloorSkin().IsApplying());
  map->FloorSkin().StopActiveApply();
  EXPECT_FALSE(map->FloorSkin().IsApplying());
  // Thirty frames would give a sweep that was still alive time to paint; every cell stays black.
  app.Step(30);
  EXPECT_EQ(Floor(), ".....");
}

TEST_F(FloorSkinTest, AResourceWithoutAPathOrOutsideTheAssetsFailsTheBatchWhileTheOthersStillPaint) {
  // Ghost has no entry among the paths, and stray has one that does not begin with Assets.
  map->SetSkinDocumentJson(R"({"terrainTileAssetPathByRes": {"sand": "Assets/Main/Map/Tiles/sand.tile",
                                                                   "stray": "Main/Map/Tiles/blue.tile"},
    "zones": {"Zone_1": {"skins": [{"id": "default", "terrainTiles": [{"pos": "0,0", "res": "sand"},
                                                                     {"pos": "1,0", "res": "ghost"},
                                                                     {"pos": "0,1", "res": "stray"},
                                                                     {"pos": "2,0", "res": "sand"}]}]}}})");
  Apply({"Zone_1"}, "default", 0);
  Finish();
  EXPECT_TRUE(app.Logged("MapFloorSkinRuntime: floor tile assets failed to load."));
  // The failed resources are only logged. The callback still reports true, so it does not mean
  // that every tile was painted.
  EXPECT_THAT(results, ElementsAre(true));
  EXPECT_EQ(Floor(), "R.R..");
}

}  // namespace
}  // namespace GamePlay
