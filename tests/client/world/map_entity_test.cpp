/*
 * Exercises a map through its public calls and simulated fingers, then checks what reaches the
 * camera, the zone grids, Lua and the log. The loading tests go through MapLoader or the older
 * MapManager; the others begin with the fixture's LoadMap, which fills the shared map handle.
 * Loading, zoom smoothing and inertia run over several frames, so a test has to step the app
 * before it can see their results. Checks inside a test build on the zoom, bounds or grid state
 * left by the lines before them, so their order matters.
 */
#include "client/world/map/grid_renderers.h"
#include "client/world/skins/map_skin_config.h"
#include "runtime/render/renderers/line_renderer.h"
#include "runtime/render/renderers/sorting_group.h"
#include "runtime/scene/grid_layout.h"
#include "tests/client/world/map_fixture.h"

namespace GamePlay {
namespace {

using namespace Runtime;
using namespace Testing;
using testing::ElementsAre;

class MapEntityTest : public MapFixture {
 protected:
  // At size 10, the screen is 20 units high and 50 pixels make a unit.
  Vector3 Camera() const { return map->MainCamera()->GetTransform()->LocalPosition(); }
};

TEST_F(MapEntityTest, AMapComesWithItsInformationSkinAndTheSharedResourceListAndCallsBackOnce) {
  EXPECT_EQ(MapLoader::TemplateAsset(12), "Assets/Main/Map/Maps/12/map_12.prefab");
  EXPECT_EQ(MapLoader::InfoAsset(12), "Assets/Main/Map/Maps/12/map_12.bytes");
  EXPECT_EQ(MapLoader::SkinAsset(12), "Assets/Main/Map/Maps/12/12_skin.json");

  int calls = 0;
  MapLoader::Instance()->LoadMap(9, [&](Handle<MapEntity> loaded) {
    map = loaded;
    ++calls;
  });
  EXPECT_FALSE(MapLoader::Instance()->IsMapFullyLoaded());
  app.StepUntil([&] { return calls > 0; });
  app.Step(5);
  EXPECT_EQ(calls, 1);
  ASSERT_TRUE(map);
  EXPECT_TRUE(MapLoader::Instance()->IsMapFullyLoaded());
  EXPECT_EQ(map->MapInfo(), R"({"zones": ["Zone_1", "Zone_2"]})");
  EXPECT_EQ(map->GetSkinDocument()->MapId, 9);
  EXPECT_EQ(MapLoader::Instance()->ResourceInfo(), R"(["sand", "stone", "grass"])");
  EXPECT_EQ(map->EntityId(), MapLoader::Instance()->EntityId());
  EXPECT_EQ(map->GetTransform()->LocalPosition(), Vector3(0, 0, 1));
  EXPECT_EQ(map->MainCamera(), Engine::CameraManager::Instance()->GetMainCamera());

  // The list is loaded once, until a restart.
  app.Folder().Write("Assets/Main/Map/Common/ResourceList.json", "[]");
  MapLoader::Instance()->UnloadMap();
  app.Step(2);
  LoadMap();
  EXPECT_EQ(MapLoader::Instance()->ResourceInfo(), R"(["sand", "stone", "grass"])");
  MapLoader::Instance()->UnloadMap();
  // Unloading alone left ResourceInfo as it was. After the unload, the restart and the dropping of
  // unused assets, in this order, the next load brings in the rewritten, empty list.
  MapLoader::Instance()->OnRestart();
  resources->UnloadUnusedAssets();
  LoadMap();
  EXPECT_EQ(MapLoader::Instance()->ResourceInfo(), "[]");
}

TEST_F(MapEntityTest, AMapWithoutItsInformationTextShowsWithNoTextRatherThanAnEmptyOne) {
  // Map 7 gets a prefab but neither an information text nor a skin. It still arrives, and the
  // error list below holds exactly one entry, for the text, so the absent skin adds no error.
  app.Folder().Write("Assets/Main/Map/Maps/7/map_7.prefab", kTemplate);
  MapLoader::Instance()->LoadMap(7, [&](Handle<MapEntity> loaded) { map = loaded; });
  app.StepUntil([&] { return bool(map); });
  EXPECT_EQ(map->MapInfo(), std::nullopt);
  EXPECT_THAT(app.TakeErrors(), ElementsAre(testing::HasSubstr("Load Map Config Failed: ")));
  app.Lua().Globals().Set("map", map);
  EXPECT_EQ(app.LuaError("assert(map.MapInfo == nil, map.MapInfo)"), "no error");
}

TEST_F(MapEntityTest, AMapThatCannotBeShownCallsBackWithNullAndMayBeLoadedAgainFromItsCallback) {
  app.Folder().Write("Assets/Main/Map/Maps/8/map_8.bytes", "eight");
  Handle<MapEntity> second;
  int calls = 0;
  MapLoader::Instance()->LoadMap(8, [&](Handle<MapEntity> loaded) {
    ++calls;
    EXPECT_FALSE(loaded);
    // This load starts while the failed one is still inside its callback. Whatever the loader does
    // after that callback must leave the new request alone, or second would stay null.
    MapLoader::Instance()->LoadMap(9, [&](Handle<MapEntity> retried) { second = retried; });
  });
  app.StepUntil([&] { return bool(second); });
  app.Step(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(second->MapInfo(), R"({"zones": ["Zone_1", "Zone_2"]})");
  EXPECT_EQ(MapLoader::Instance()->GetCurrentMapInfo(), R"({"zones": ["Zone_1", "Zone_2"]})");
}

TEST_F(MapEntityTest, TheOlderManagerLoadsByPathAndCallsBackAgainAfterARestart) {
  int calls = 0;
  const auto load = [&] {
    MapManager::Instance()->LoadMap("Assets/Main/Map/Maps/9/map_9", [&](Handle<MapEntity> loaded) {
      if (loaded) ++calls;
    });
  };
  load();
  app.StepUntil([&] { return calls == 1; });
  EXPECT_EQ(MapManager::Instance()->MapInfo(), R"({"zones": ["Zone_1", "Zone_2"]})");
  MapManager::Instance()->UnloadMap();
  MapManager::Instance()->OnRestart();
  load();
  app.StepUntil([&] { return calls == 2; });
}

TEST_F(MapEntityTest, OneFingerPansTheCameraAndFlingsItUntilItSlowsBelowTheLeast) {
  LoadMap();
  map->SetZoom(6, 15, 10);
  map->SetInertiaSettings(false, 0, 0.98f);
  // The drag begins once the finger leaves the tap's range; from there, 100 pixels are 2 units.
  Press(app, {500, 500});
  // These first 20 pixels only take the finger out of the tap's range. The pan counts from 520 to
  // 620, and the camera goes the opposite way, so x ends at -2.
  MoveTo(app, {520, 500});
  MoveTo(app, {620, 500});
  Release(app, {620, 500});
  EXPECT_NEAR(Camera().x, -2, 1e-4f);
  EXPECT_NEAR(Camera().y, 0, 1e-4f);
  EXPECT_FALSE(map->IsInertiaActive());

  map->SetInertiaSettings(true, 0, 0.9f);
  Press(app, {500, 500});
  MoveTo(app, {480, 500});
  MoveTo(app, {400, 500});
  Release(app, {400, 500});
  ASSERT_TRUE(map->IsInertiaActive());
  const float speed = map->InertiaVelocity().x;
  EXPECT_GT(speed, 0);
  EXPECT_LE(speed, 50.0f);
  const float before = Camera().x;
  app.Step();
  EXPECT_NEAR(map->InertiaVelocity().x, speed * 0.9f, speed * 0.02f);
  EXPECT_GT(Camera().x, before);
  // At 0.9 a frame, 200 frames shrink even a speed of 50 to less than 0.0000001. The velocity is
  // then exactly zero, because inertia ends at a threshold.
  app.Step(200);
  EXPECT_FALSE(map->IsInertiaActive());
  EXPECT_EQ(map->InertiaVelocity(), Vector3());
}

TEST_F(MapEntityTest, APinchZoomsSmoothlyWithinTheLimitsAndTheViewStaysInTheBounds) {
  LoadMap();
  // The smallest size is raised from 0.05 to 0.1, the largest from 0.01 to that smallest, and the
  // requested 20 is then cut to the only size left, 0.1.
  map->SetZoom(0.05f, 0.01f, 20);
  EXPECT_EQ(map->MinZoom(), 0.1f);
  EXPECT_EQ(map->MaxZoom(), 0.1f);
  EXPECT_EQ(map->MainCamera()->OrthographicSize(), 0.1f);
  map->SetZoom(6, 15, 10);
  map->SetDragSensitivity(3);
  EXPECT_EQ(map->DragSensitivity(), 1);
  map->SetZoomSettings(0, true, 0);
  EXPECT_EQ(map->ZoomSmoothTime(), 0.01f);
  map->SetZoomSettings(0.1f, false, 0);

  for (const float rate : {1.0f, 0.0f, -2.0f}) {
    map->OnZoom(1, rate);
    app.Step(5);
    EXPECT_EQ(map->MainCamera()->OrthographicSize(), 10) << rate;
  }
  // Two fingers apart to twice their distance: the size halves, but no lower than the least.
  Press(app, {400, 500}, 0);
  Press(app, {600, 500}, 1);
  // Spread is each finger's distance from 500, so the gap grows from 200 to 240, 320 and then 400
  // pixels.
  for (const float spread : {120.0f, 160.0f, 200.0f}) {
    Perform(app, {FingerEvent{FingerEvent::Kind::Move, 0, {500 - spread, 500}},
                  FingerEvent{FingerEvent::Kind::Move, 1, {500 + spread, 500}}});
  }
  Release(app, {300, 500}, 0);
  Release(app, {700, 500}, 1);
  // Right after the release the size is still on its way. Half of 10 would be 5, the limit holds
  // it at 6, and the 60 frames below bring it closer.
  const float first = map->MainCamera()->OrthographicSize();
  EXPECT_LT(first, 10);
  app.Step(60);
  EXPECT_GE(map->MainCamera()->OrthographicSize(), 6);
  EXPECT_LT(map->MainCamera()->OrthographicSize(), first);
  EXPECT_GT(map->GetZoomPercentage(), -1e-4f);

  // Bounds of 100 by 100 around the origin: the centre stays as far from each edge as the view's half height.
  const float size = map->MainCamera()->OrthographicSize();
  // The z of 3 is dropped and the camera keeps its -10. If the size is 6, x is cut from 500 to 44
  // and y from -500 to -44; the screen is square, so one half size serves both axes.
  map->MoveTo({500, -500, 3});
  EXPECT_EQ(Camera(), Vector3(50 - size, -50 + size, -10));
  map->SetBounds({0, 0, 10, 100});
  // If the size is 6, the lower limit is 0 + 6 = 6 and the upper one 10 - 6 = 4, and the camera
  // takes 4.
  EXPECT_EQ(Camera().x, 10 - size);  // wider than the bounds: not below the lower limit, so the upper one
  map->SetBounds({-50, -50, 100, 100});
  map->SmoothMoveTo({5, 6, 0}, 0);
  EXPECT_EQ(Camera(), Vector3(5, 6, -10));
  // The reset size of 10.5 is the middle of the limits, (6 + 15) / 2, and not the template's 10.
  map->ResetCamera();
  EXPECT_EQ(Camera(), Vector3(0, 0, -10));
  EXPECT_EQ(map->MainCamera()->OrthographicSize(), 10.5f);
}

TEST_F(MapEntityTest, ZonesAreFoundByNameAndShowTheirGridWhereTheScriptsPutIt) {
  LoadMap();
  EXPECT_FALSE(map->GetZone(""));
  EXPECT_FALSE(map->GetZone("Zone_3"));
  EXPECT_EQ(map->GetZone("Zone_1"), map->GetZone("Zone_1"));
  EXPECT_TRUE(map->GetZone("Zone_1")->GetComponent<MapGridRenderer>());
  EXPECT_EQ(map->GetPosition("Zone_3", 1, 1), Vector3());
  // Cell (1, 0) starts half a unit across and a quarter up, and its centre is another quarter up,
  // hence (0.5, 0.5). The z of 1 is the map's own.
  EXPECT_EQ(map->GetPosition("Zone_1", 1, 0), Vector3(0.5f, 0.5f, 1));
  // Going back, x - y = 0.5 / 0.5 = 1 and x + y = 0.38 / 0.25 = 1.52, so the point is cell (1.26,
  // 0.26), which rounds down to (1, 0).
  EXPECT_EQ(map->GetGridPosition("Zone_1", 0.5f, 0.38f), Vector2Int(1, 0));

  const auto grid = map->GetZone("Zone_1")->GetComponent<MapGridRenderer>();
  map->SetZoneArea("Zone_1", 0, 0, 4, 2, 20, false);
  // An area set while hidden is the one that shows.
  map->SetZoneArea("Zone_1", 2, 2, 4, 2, 20, true);
  ASSERT_TRUE(grid->VerticalLines());
  EXPECT_TRUE(grid->VerticalLines()->IsEnabled());
  const auto layout = map->GetGameObject()->GetComponent<GridLayout>();
  const Vector3 first = layout->WorldToLocal(grid->VerticalLines()->GetPosition(0)) - Vector3(0, 0, 1);
  // The first point lies exactly on a cell corner, where a rounding error could tip it into a
  // neighbour. Raising it by 0.01 adds 0.02 to both cell coordinates, which puts it inside (2, 2).
  EXPECT_EQ(layout->LocalToCell(first + Vector3(0, 0.01f, 0)), (Vector3Int{2, 2, 0}));
  EXPECT_EQ(grid->RootGroup()->SortingOrder(), 20);
  map->ShowZoneGrid("Zone_1", false);
  EXPECT_FALSE(grid->VerticalLines()->IsEnabled());

  EXPECT_EQ(map->GetMaxSurfaceSortingOrder(), 10);
  map->SetSkinDocumentJson(std::nullopt);
  EXPECT_EQ(map->SkinRawData(), "");
  EXPECT_FALSE(map->GetSkinDocument());
  map->SetSkinDocumentJson("{");
  EXPECT_FALSE(map->GetSkinDocument());
  // Asking a second time must not parse the broken text again: the count below expects a single
  // warning in the whole log.
  EXPECT_FALSE(map->GetSkinDocument());
  EXPECT_EQ(std::ranges::count_if(app.Messages(),
                                  [](const std::string& line) { return line.find("TryParse failed") != line.npos; }),
            1);
}

}  // namespace
}  // namespace GamePlay
