/*
 * Draws a Tilemap on a screen where a cell is one pixel, reads the picture back as letters or
 * colours, and compares it with the cells that were set. One fixture builds the camera, grid and
 * tiles in code, the other loads them from package files through a template and a script. The
 * tests change cells, take a screenshot and then read RenderStats, whose figures tell whether that
 * draw had to upload anything. Tile callbacks are counted to show when a cell's data is fetched,
 * and grid conversions are checked without drawing.
 */
#include "runtime/assets/asset_store.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/screen.h"
#include "runtime/render/camera.h"
#include "runtime/render/render_stats.h"
#include "runtime/render/tilemaps/tilemap_renderer.h"
#include "runtime/scene/grid_layout.h"
#include "runtime/scene/transform.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace Runtime {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Shows its cell's parity, and counts how often it was asked.
class ParityTile final : public TileBase {
 public:
  void GetTileData(Vector3Int cell, const Tilemap&, TileData& data) const override {
    ++asked;
    // Holds for negative cells too: -3 % 2 is -1 in C++, which is not 0, so the cell counts as
    // odd.
    data.sprite = (cell.x % 2 == 0) ? even : odd;
  }

  Handle<Sprite> even;
  Handle<Sprite> odd;
  // Mutable because GetTileData is const and still has to count its calls.
  mutable int asked = 0;
};

Bytes SheetFile() { return PaintTexture({"RGB"})->Pixels().EncodePng(); }

// A screen of 8 x 4 pixels that shows one world unit in each, from the origin up and right, over a grid of square cells
// of one unit. The sprites of one sheet are a pixel each: red, green and blue.
class TilemapTest : public testing::Test {
 protected:
  // The orthographic size is half the height of the view, so 2 around y = 2 shows y from 0 to 4.
  // The 8 x 4 screen is twice as wide as high, which gives x from 0 to 8 around x = 4.
  TilemapTest() {
    Screen::SetDisplaySize(8, 4);
    const auto eye = GameObject::Make("eye");
    eye->GetTransform()->SetPosition({4, 2, -10});
    const auto camera = eye->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(2);

    const auto grid = GameObject::Make("grid");
    grid->AddComponent<GridLayout>()->SetCellSize({1, 1, 0});
    tilemap = GameObject::Make("floor", grid->GetTransform())->AddComponent<Tilemap>();
    renderer = tilemap->GetGameObject()->AddComponent<TilemapRenderer>();

    sheet = PaintTexture({"RGB"});
    for (int i = 0; i < 3; ++i) {
      const auto tile = Create<Tile>();
      // Tile i cuts out pixel i of the sheet. One pixel per unit and a central pivot make the
      // sprite fill exactly one cell, so neighbours neither overlap nor leave gaps.
      tile->m_Sprite = Create<Sprite>(*sheet, Rect{static_cast<float>(i), 0, 1, 1}, Vector2(0.5f, 0.5f), 1.0f);
      tiles.push_back(tile);
    }
  }

  // In letters, the top row first.
  static std::vector<std::string> Rows() { return Letters(Screenshot()); }

  TestApp app;
  Handle<Tilemap> tilemap;
  Handle<TilemapRenderer> renderer;
  Handle<ImageTexture> sheet;
  std::vector<Handle<Tile>> tiles;  // red, green, blue
};

// The pictures, the upload counter and the bounds are checked after each change, so the order of
// the steps matters: every expectation builds on the cells left by the one before.
TEST_F(TilemapTest, CellsDrawWhereTheGridPutsThemInOneCallAndUploadOnlyWhenTheyChange) {
  tilemap->SetTile({0, 0, 0}, tiles[0]);
  tilemap->SetTile({1, 0, 0}, tiles[1]);
  tilemap->SetTile({7, 3, 0}, tiles[2]);
  tilemap->SetTile({-40, 90, 0}, tiles[2]);  // far out of view
  EXPECT_THAT(Rows(), ElementsAre("KKKKKKKB", "KKKKKKKK", "KKKKKKKK", "RGKKKKKK"));
  EXPECT_EQ(RenderStats::Current().drawCalls, 1);
  // The bounds are an origin and a size. Cells from x = -40 to 7 make 48, and from y = 0 to 90
  // make 91.
  EXPECT_EQ((tilemap->GetCellBounds()), (CellBounds{{-40, 0, 0}, {48, 91, 1}}));

  // Nothing changed since the last picture, so a second one must reuse what was uploaded before.
  Screenshot();
  EXPECT_EQ(RenderStats::Current().uploadedBytes, 0u);

  tilemap->SetTile({1, 0, 0}, nullptr);
  tilemap->SetTile({2, 1, 0}, tiles[0]);
  EXPECT_THAT(Rows(), ElementsAre("KKKKKKKB", "KKKKKKKK", "KKRKKKKK", "RKKKKKKK"));
  EXPECT_GT(RenderStats::Current().uploadedBytes, 0u);

  // The block starts at (1, 1) and is 7 x 3 cells large, so it covers x 1 to 7 and y 1 to 3. That
  // removes the red cell at (2, 1) and the blue one at (7, 3), and leaves (0, 0) and the far cell
  // at (-40, 90).
  tilemap->ClearBlock({{1, 1, 0}, {7, 3, 1}});
  EXPECT_THAT(Rows(), ElementsAre("KKKKKKKK", "KKKKKKKK", "KKKKKKKK", "RKKKKKKK"));
  EXPECT_EQ(tilemap->TileCount(), 2);
  tilemap->ClearAllTiles();
  EXPECT_THAT(Rows(), ElementsAre("KKKKKKKK", "KKKKKKKK", "KKKKKKKK", "KKKKKKKK"));
  EXPECT_EQ(tilemap->GetCellBounds(), CellBounds());
}

// The counter goes from 4 when the row is set to 5 after one refreshed cell and 9 after all four.
// Drawing frames in between must add nothing.
TEST_F(TilemapTest, ATileIsAskedForItsCellOnlyWhenItIsSetOrRefreshed) {
  const auto parity = Create<ParityTile>();
  parity->even = tiles[0]->m_Sprite;
  parity->odd = tiles[1]->m_Sprite;
  tilemap->SetTilesBlock({{0, 0, 0}, {4, 1, 1}}, {parity, parity, parity, parity});
  EXPECT_EQ(parity->asked, 4);
  for (int frame = 0; frame < 3; ++frame) app.StepDrawn();
  EXPECT_EQ(Rows().back(), "RGRGKKKK");
  EXPECT_EQ(parity->asked, 4);

  // The map keeps the sprite that each cell was given, so changing the tile shows nothing until
  // the cell is refreshed.
  parity->even = tiles[2]->m_Sprite;
  EXPECT_EQ(Rows().back(), "RGRGKKKK");
  tilemap->RefreshTile({2, 0, 0});
  EXPECT_EQ(parity->asked, 5);
  EXPECT_EQ(Rows().back(), "RGBGKKKK");
  tilemap->RefreshAllTiles();
  EXPECT_EQ(parity->asked, 9);
  EXPECT_EQ(Rows().back(), "BGBGKKKK");
  // Cells that answer as before are not drawn again.
  tilemap->RefreshAllTiles();
  Screenshot();
  EXPECT_EQ(RenderStats::Current().uploadedBytes, 0u);

  // The block is 2 x 2 x 1 cells, so a single tile does not fill it. The list must hold one entry
  // for each cell.
  EXPECT_THAT([&] { tilemap->SetTilesBlock({{0, 0, 0}, {2, 2, 1}}, {parity}); },
              ThrowsMessage<Error>(HasSubstr("4 cells was given 1 tiles")));
}

// The white tile has its flags cleared, so its cell accepts a colour. The red tile keeps its
// default flags, which lock the colour: setting blue has no effect and reading it back gives
// white.
TEST_F(TilemapTest, ACellTakesItsOwnColourUnlessItsTileLocksIt) {
  const auto white = Create<Tile>();
  white->m_Sprite = Create<Sprite>(*ImageTexture::White());
  white->m_Flags = TileFlags::None;
  tilemap->SetTile({0, 0, 0}, white);
  tilemap->SetTile({1, 0, 0}, tiles[0]);
  tilemap->SetColor({0, 0, 0}, Color::Yellow());
  tilemap->SetColor({1, 0, 0}, Color::Blue());
  EXPECT_EQ(tilemap->GetColor({0, 0, 0}), Color::Yellow());
  EXPECT_EQ(tilemap->GetColor({1, 0, 0}), Color::White());
  EXPECT_EQ(Rows().back(), "YRKKKKKK");

  // The tint of the whole map multiplies the cell's colour and reaches locked cells as well.
  // Yellow keeps its green part, while red has none and turns black.
  tilemap->SetTintColor(Color::Green());
  EXPECT_EQ(Rows().back(), "GKKKKKKK");
}

TEST_F(TilemapTest, TheSortOrderSaysWhichCellDrawsOverItsNeighbour) {
  // Two pixels wide from the cell's corner: each cell covers its neighbour on the right.
  tilemap->SetTileAnchor({});
  // One pixel at half a pixel per unit is two units wide, and the zero pivot puts its corner on
  // the anchor. Sprites and colours are changed before SetTile because a cell takes them over when
  // it is set.
  for (const Handle<Tile>& tile : tiles) {
    tile->m_Sprite = Create<Sprite>(*ImageTexture::White(), Rect{0, 0, 1, 1}, Vector2(), 0.5f);
  }
  tiles[0]->m_Color = Color::Red();
  tiles[1]->m_Color = Color::Green();
  tilemap->SetTile({0, 0, 0}, tiles[0]);
  tilemap->SetTile({1, 0, 0}, tiles[1]);
  // Red covers x 0 to 2 and green x 1 to 3, so they meet in pixel 1. The cell drawn last wins it:
  // green when drawing starts at the bottom left, red when it starts at the top right. Both modes
  // must agree.
  for (const auto& [order, expected] : {std::pair{TilemapRenderer::SortOrder::BottomLeft, "RGGKKKKK"},
                                        std::pair{TilemapRenderer::SortOrder::TopRight, "RRGKKKKK"}}) {
    for (const auto mode : {TilemapRenderer::Mode::Chunk, TilemapRenderer::Mode::Individual}) {
      renderer->SetSortOrder(order);
      renderer->SetMode(mode);
      EXPECT_EQ(Rows().back(), expected);
    }
  }
}

TEST_F(TilemapTest, CellsOfAnIsometricGridLieOnItsDiamonds) {
  const auto grid = tilemap->LayoutGrid();
  grid->SetLayout(CellLayout::Isometric);
  grid->SetCellSize({1, 0.5f, 0});
  grid->GetTransform()->SetPosition({2, 1, 0});
  // A step in x goes half a cell right and half up, a step in y half a cell left and half up. Cell
  // (2, 1) is therefore (2 - 1) * 0.5 right and (2 + 1) * 0.25 up from the grid's origin at (2,
  // 1).
  EXPECT_EQ(tilemap->CellToWorld({2, 1, 0}), Vector3(2.5f, 1.75f, 0));
  EXPECT_EQ(tilemap->CellToWorldInterpolated({0.5f, 0.5f, 0}), Vector3(2, 1.25f, 0));
  // The point is (0.5, 0.8) from the origin, which solves to cell coordinates (2.1, 1.1). Rounding
  // down gives (2, 1).
  EXPECT_EQ(tilemap->WorldToCell({2.5f, 1.8f, 0}), (Vector3Int{2, 1, 0}));
  EXPECT_EQ(tilemap->GetCellCenterWorld({0, 0, 0}), Vector3(2, 1.25f, 0));
}

// Supplies the tiles as package files: the meta file names two sprites within the sheet, and each
// tile refers to one by the name after the #. The last asset has another type, for the test of a
// failing load.
class TileAssetsTest : public testing::Test {
 protected:
  TestApp app{{
      .files = {{"Assets/floor.png", SheetFile()},
                {"Assets/floor.png.meta", R"({"filter": "Point", "pixelsPerUnit": 1, "sprites": [
                    {"name": "red", "rect": [0, 0, 1, 1]}, {"name": "green", "rect": [1, 0, 1, 1]}]})"},
                {"Assets/red.tile", R"({"type": "Tile", "m_Sprite": {"asset": "Assets/floor.png#red"}})"},
                {"Assets/green.tile", R"({"type": "Tile", "m_Sprite": {"asset": "Assets/floor.png#green"},
                                          "m_ColliderType": "Grid"})"},
                {"Assets/object.tile", R"({"type": "GameObject"})"}},
      .settings = {{"screen.width", "8"}, {"screen.height", "4"}},
  }};
};

TEST_F(TileAssetsTest, ATemplateGivesATilemapItsCellsFromTileAssets) {
  // Digits in the rows pick from the palette, a dot leaves the cell empty, and the top row comes
  // first. From the origin (1, 0), "001" puts red at x = 1 and 2 and green at x = 3, and "1.1"
  // lies above it.
  app.Spawn(R"({"name": "stage", "children": [
    {"name": "eye", "transform": {"m_LocalPosition": [4, 2, -10]},
     "components": [{"type": "Camera", "m_Orthographic": true, "m_OrthographicSize": 2}]},
    {"name": "grid", "components": [{"type": "GridLayout", "m_CellSize": [1, 1, 0]}],
     "children": [{"name": "floor", "components": [
       {"type": "Tilemap", "m_Cells": {"palette": [{"asset": "Assets/red.tile"}, {"asset": "Assets/green.tile"}],
                                       "origin": [1, 0, 0], "rows": ["1.1", "001"]}},
       {"type": "TilemapRenderer"}]}]}]})");
  const Bitmap picture = Screenshot();
  EXPECT_THAT(picture.Pixel(1, 0), IsColor(Color::Red()));
  EXPECT_THAT(picture.Pixel(3, 0), IsColor(Color::Green()));
  EXPECT_THAT(picture.Pixel(2, 1), IsColor(Color::Black()));
  EXPECT_THAT(picture.Pixel(3, 1), IsColor(Color::Green()));

  // Five cells are filled, and the dot is the gap at (2, 1). The script copies the red tile into
  // it, which leaves the bounds at 3 x 2 x 1.
  app.Lua().DoString(R"(
    local R = Host.Runtime
    local floor = R.GameObject.Find("floor"):GetComponent(R.Tilemap)
    assert(floor.TileCount == 5)
    assert(floor:GetColliderType(R.Vector3Int(3, 1, 0)) == R.TileColliderType.Grid)
    floor:SetTile(R.Vector3Int(2, 1, 0), floor:GetTile(R.Vector3Int(1, 0, 0)))
    local size = floor.CellBounds.size
    assert(size.x == 3 and size.y == 2 and size.z == 1))");
  EXPECT_THAT(Screenshot().Pixel(2, 1), IsColor(Color::Red()));

  AssetStore store{Application::Package()};
  EXPECT_THAT([&] { store.Acquire("Assets/object.tile"); }, ThrowsMessage<Error>(HasSubstr("is no tile")));
}

}  // namespace
}  // namespace Runtime
