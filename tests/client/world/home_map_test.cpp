/*
 * Plays the sample game through its real screens to check the home map: its zones and painted
 * layers, the footprint left by a tap, the change of floor skin and a restart. Tests go to the
 * main screen first and then call OpenHome, which returns the map once it has settled. Checks
 * count painted tiles by column range, where column 30 is the wall between the two zones.
 * Screenshots are saved along the way.
 */
#include "client/shell/game_main.h"
#include "client/world/map/grid_renderers.h"
#include "client/world/map/map_entity.h"
#include "client/world/map/map_loader.h"
#include "client/world/map/placement_highlighters.h"
#include "client/world/skins/map_floor_skin_runtime.h"
#include "runtime/render/camera.h"
#include "runtime/render/renderers/sprite_renderer.h"
#include "runtime/render/tilemaps/tilemap.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"
#include "tests/client/shell/sample_game_fixture.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"

namespace Testing {
namespace {

using namespace Runtime;
using GamePlay::MapLoader;
using testing::IsEmpty;

// The sample's home map, reached by the main screen's button.
class HomeMapTest : public SampleGameTest {
 protected:
  // Must be called on the main screen, where the home button is. The floor skin can still be
  // painting after the map reports itself loaded, so it is waited for separately; counting tiles
  // earlier could catch a half-painted floor.
  Handle<GamePlay::MapEntity> OpenHome() {
    TapWhenShown("m_btnHome");
    app->StepUntil([] { return MapLoader::Instance()->IsMapFullyLoaded(); });
    const auto map = MapLoader::Instance()->GetCurrentMapEntity();
    app->StepUntil([&] { return !map->FloorSkin().IsApplying(); });
    app->Step(2);
    return map;
  }

  // Gives a null handle when the path is not found, and Painted counts a null layer as zero cells.
  static Handle<Tilemap> Layer(const Handle<GamePlay::MapEntity>& map, std::string_view path) {
    const auto found = map->GetTransform()->Find(path);
    return found ? found->GetGameObject()->GetComponent<Tilemap>() : nullptr;
  }

  // The cells of a layer painted inside x in [from, to).
  static int Painted(const Handle<Tilemap>& layer, int from, int to) {
    int count = 0;
    for (int x = from; x < to; ++x) {
      for (int y = 0; y < 40; ++y) count += layer && layer->HasTile({x, y, 0});
    }
    return count;
  }
};

TEST_F(HomeMapTest, TheHomeButtonShowsMapOneWithTheZonesWhereItsInformationPutsThem) {
  ToMainScreen();
  app->StepUntil([&] { return OnTop("m_btnHome"); });
  SaveScreenshot("main_page_home");
  const auto map = OpenHome();
  ASSERT_TRUE(map);
  EXPECT_FALSE(Shows(kMainPage));
  EXPECT_TRUE(Shows("home(Clone)"));
  EXPECT_TRUE(MapLoader::Instance()->ResourceInfo());
  EXPECT_EQ(map->GetSkinDocument()->MapId, 1);
  // Zone 1 covers columns 0 to 29 and zone 2 covers 31 to 59. At 40 rows that makes 30 * 40 = 1200
  // sand cells, 29 * 40 = 1160 stone cells and 40 wall cells.
  for (const auto& [zone, x, width] : {std::tuple{"Zone_1", 0, 30}, {"Zone_2", 31, 29}}) {
    const auto grid = map->GetZone(zone)->GetComponent<GamePlay::MapGridRenderer>();
    EXPECT_EQ(grid->GridOffsetX(), x);
    EXPECT_EQ(grid->GridSizeX(), width);
    EXPECT_EQ(grid->GridSizeY(), 40);
    EXPECT_TRUE(grid->ShowGrid());
  }
  EXPECT_EQ(Painted(Layer(map, "Background/Terrain/Terrain_sand"), 0, 30), 1200);
  EXPECT_EQ(Painted(Layer(map, "Background/Terrain/Terrain_stone"), 31, 60), 1160);
  EXPECT_EQ(Painted(Layer(map, "Background/Terrain/Terrain_wall"), 30, 31), 40);
  EXPECT_EQ(map->MainCamera()->OrthographicSize(), 6);
  SaveScreenshot("home_map_ja");
  EXPECT_THAT(app->TakeErrors(), IsEmpty());
}

TEST_F(HomeMapTest, ATapPutsAFootprintOnTheTappedCellGreenOnTheFloorAndRedOnTheWall) {
  ToMainScreen();
  const auto map = OpenHome();
  const auto footprint = map->GetTransform()->Find("Footprint")->GetGameObject()->GetComponent<GamePlay::TileBottom>();
  EXPECT_FALSE(footprint->GetGameObject()->IsActiveSelf());
  const auto tile = [&] { return footprint->Tiles().front()->GetSprite()->Name(); };

  const Vector2 free = map->CellToScreen(14, 22).Xy();
  Testing::Tap(*app, free);
  app->Step(2);
  ASSERT_TRUE(footprint->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(tile(), "mark_green");
  // Two cells to a tile: the footprint covers the step of cells the tap fell in.
  const Vector3 placed = footprint->Tiles().front()->GetTransform()->Position();
  EXPECT_EQ(map->WorldToCell(placed.x, placed.y), (Vector3Int{14, 22, 0}));

  // The wall cell is brought to the middle of the view first. Its screen point has to be worked
  // out after the move, since the move changes it.
  map->MoveTo(map->CellToWorldCenter(30, 17));
  Testing::Tap(*app, map->CellToScreen(30, 17).Xy());
  app->Step(2);
  EXPECT_EQ(tile(), "mark_red");
  SaveScreenshot("home_map_footprint");
  EXPECT_THAT(app->TakeErrors(), IsEmpty());
}

TEST_F(HomeMapTest, WinterSweepsInColumnByColumnAndTheDefaultComesBackAtOnce) {
  ToMainScreen();
  TapWhenShown("m_btnEn");
  // The button caption is awaited so that the language has changed before the map opens; the skin
  // button is then compared with English words.
  app->StepUntil([&] { return TextOf("m_btnEcho") == "Talk to the server"; });
  const auto map = OpenHome();
  // The button names the skin that a tap would bring, so it reads "Winter" while the default is on
  // and "Summer" once winter is laid.
  EXPECT_EQ(TextOf("home(Clone)/Bar/m_btnSkin"), "Winter");
  SaveScreenshot("home_map_en");
  const int zoneTwo = Painted(Layer(map, "Background/Terrain/Terrain_stone"), 31, 60);

  TapWhenShown("home(Clone)/Bar/m_btnSkin");
  std::vector<int> snowed;
  const double start = Time::Real();
  // Right after the tap the sweep may not have begun, so the loop also runs on until the first
  // snow is seen. A count is stored only when it changes, so the list's length is the number of
  // visible stages.
  while (snowed.empty() || map->FloorSkin().IsApplying()) {
    app->Step();
    const int now = Painted(Layer(map, "Background/Surface/Layer_snow"), 0, 30);
    if (now > 0 && (snowed.empty() || snowed.back() != now)) snowed.push_back(now);
    if (snowed.size() == 10) SaveScreenshot("home_map_sweeping");
  }
  // Thirty columns, each after a pause of 30 ms of real time.
  EXPECT_GE(snowed.size(), 25u);
  // Thirty columns have at least 29 pauses between them, 29 * 0.03 = 0.87 seconds. The stage count
  // above is looser, 25, because one frame may take in more than one column.
  EXPECT_GE(Time::Real() - start, 29 * 0.03);
  EXPECT_EQ(Painted(Layer(map, "Background/Surface/Layer_snow"), 31, 60), 0);
  EXPECT_EQ(Painted(Layer(map, "Background/Surface/Layer_grass"), 0, 30), 0);
  // Only the first zone changes its skin: the second gets no snow and keeps as many stone cells as
  // before.
  EXPECT_EQ(Painted(Layer(map, "Background/Terrain/Terrain_stone"), 31, 60), zoneTwo);
  app->StepUntil([&] { return TextOf("home(Clone)/Bar/m_btnSkin") == "Summer"; });
  SaveScreenshot("home_map_winter");

  TapWhenShown("home(Clone)/Bar/m_btnSkin");
  app->StepUntil([&] { return TextOf("home(Clone)/Bar/m_btnSkin") == "Winter"; });
  EXPECT_EQ(Painted(Layer(map, "Background/Surface/Layer_snow"), 0, 30), 0);
  EXPECT_GT(Painted(Layer(map, "Background/Surface/Layer_grass"), 0, 30), 0);

  // The limits stay at 3 and 12 while the last argument goes from one end to the other, 12 for the
  // widest view and 3 for the closest.
  map->SetZoom(3, 12, 12);
  app->Step(2);
  SaveScreenshot("home_map_zoomed_out");
  map->SetZoom(3, 12, 3);
  app->Step(2);
  SaveScreenshot("home_map_zoomed_in");
  EXPECT_THAT(app->TakeErrors(), IsEmpty());
}

TEST_F(HomeMapTest, ARestartOnTheHomeMapGoesBackToTheLoginPromptAndTheMapLoadsAgain) {
  ToMainScreen();
  TapWhenShown("m_btnZh");
  app->StepUntil([&] { return TextOf("m_btnEcho") == "和服务器对话"; });
  OpenHome();
  SaveScreenshot("home_map_zh");
  GamePlay::GameMain::Restart();
  app->StepUntil([&] { return OnTop(kLoginButton); });
  // The restart must clear the loaded state. Otherwise the wait in the second OpenHome would pass
  // at once on the map from before.
  EXPECT_FALSE(MapLoader::Instance()->IsMapFullyLoaded());
  TapWhenShown(kLoginButton);
  app->StepUntil([&] { return Shows(kMainPage); });
  const auto map = OpenHome();
  EXPECT_TRUE(map);
  EXPECT_TRUE(MapLoader::Instance()->IsMapFullyLoaded());
}

}  // namespace
}  // namespace Testing
