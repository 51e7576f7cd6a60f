/*
 * Loads pictures, atlases, shaders, materials and meshes from a small package held in the test,
 * then draws with them and compares pixels. The fixture starts an application on that package and
 * opens an `AssetStore` over it. One test checks what sprites are cut from a picture, one that
 * damaged files are reported and leave no objects, and one that a scene template and a Lua script
 * act on the same objects.
 */
#include "runtime/assets/asset_store.h"
#include "runtime/os/screen.h"
#include "runtime/render/material.h"
#include "runtime/render/shader.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace Runtime {
namespace {

using namespace Testing;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Four by two: red on the left, green on the right.
Bytes SheetFile() {
  // The sheet is filled whole and its right half then covered, so the order of fill and paste
  // matters.
  Bitmap sheet(4, 2);
  Bitmap right(2, 2);
  sheet.Fill(Color::Red());
  right.Fill(Color::Green());
  sheet.Paste(right, 2, 0);
  return sheet.EncodePng();
}

class RenderAssetsTest : public testing::Test {
 protected:
  // A picture's path stands for the texture and its sprites alike, so the wanted type decides
  // which object is picked.
  template <class T>
  Handle<T> Load(const std::string& path) {
    return AssetStore::Pick(store.Acquire(path), TypeOf<T>()).template As<T>();
  }

  TestApp app{{
      .files = {{"Assets/sheet.png", SheetFile()},
                {"Assets/sheet.png.meta", R"({"filter": "Point", "pixelsPerUnit": 2, "sprites": [
                    {"name": "red", "rect": [0, 0, 2, 2], "border": [1, 0, 0, 1]},
                    {"name": "green", "rect": [2, 0, 2, 2], "pivot": [0, 0]}]})"},
                {"Assets/plain.png", SheetFile()},
                {"Assets/all.atlas",
                 R"({"sprites": [{"asset": "Assets/sheet.png#red"}, {"asset": "Assets/plain.png"}]})"},
                {"Builtin/Shaders/Test/Add.shader",
                 "#shader Test/Add\n#property _Add 0 0 0 0\n#property _Gain 1\n#pass\n"
                 "#fragment\nvec4 Shade() { return v_Color + _Add * _Gain; }"},
                {"Assets/bluer.mat", R"({"shader": "Test/Add", "properties": {"_Add": "#0000ff00"}})"},
                {"Assets/wedge.mesh",
                 R"({"positions": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "colors": ["red", "red", "red"],
                                          "parts": [[0, 1, 2]]})"}},
      .settings = {{"screen.width", "40"}, {"screen.height", "20"}, {"render.sortingLayers", "Terrain,Default"}},
  }};
  // Has to follow `app`, since its initializer asks the running application for the package.
  AssetStore store{Application::Package()};
};

TEST_F(RenderAssetsTest, APictureComesWithItsSprites) {
  const auto atlas = Load<SpriteAtlas>("Assets/all.atlas");
  // The sheet has a green sprite, but the atlas lists only the red one, so asking for the other
  // gives nothing.
  EXPECT_FALSE(atlas->GetSprite("green"));
  // This picture has no sidecar file, so it yields one sprite that covers it whole and bears the
  // file's name.
  EXPECT_EQ(atlas->GetSprite("plain")->GetRect(), (Rect{0, 0, 4, 2}));
  const auto red = atlas->GetSprite("red");
  EXPECT_EQ(red->GetTexture(), Load<Texture>("Assets/sheet.png"));
  EXPECT_EQ(red->GetTexture()->Filter(), TextureFilter::Point);
  // Two pixels per unit make the 2 by 2 rectangle one unit wide and high, and without a pivot of
  // its own it is centred.
  EXPECT_EQ(red->Extent(), (Rect{-0.5f, -0.5f, 1, 1}));
  // The borders are one pixel on the left and one at the top. On the 4 by 2 sheet the inside
  // therefore runs from 1/4 to 2/4 across and from 0 to 1/2 upwards.
  EXPECT_EQ(red->InnerUv(), Vector4(0.25f, 0, 0.5f, 0.5f));
}

TEST_F(RenderAssetsTest, ADamagedFileIsNamedAndLeavesNothingBehind) {
  struct Case {
    std::string file, content, problem, sidecar;
  };
  // The sheet is four pixels wide, so a rectangle from 3 with width 2 ends at 5, outside it, and
  // borders of 3 and 3 need 6. The misspelt key has to be reported rather than ignored.
  const Case cases[] = {
      {"cut.png", SheetFile().substr(0, 50), "damaged"},
      {"wide.png", SheetFile(), "does not lie inside", R"({"sprites": [{"name": "a", "rect": [3, 0, 2, 2]}]})"},
      {"thick.png", SheetFile(), "borders do not fit", R"({"border": [3, 0, 3, 0]})"},
      {"typo.png", SheetFile(), "pivto", R"({"pivto": [0, 0]})"},
      {"empty.shader", "", "there is no #pass"},
      {"vast.shader", std::string(2 << 20, ' '), "too large"},
      {"blend.shader", "#pass\n#blend sideways", "line 2: expected one of alpha"},
      {"value.shader", "#property _A 1 2", "line 1"},
      {"glsl.shader", "#pass\n#fragment\nvec4 Shade() { return oops; }", "oops"},
      {"lost.mat", R"({"shader": "Nowhere"})", "no such shader"},
      {"odd.mat", R"({"shader": "UI/Default", "properties": {"_Color": "mauvish"}})", "_Color"},
      {"loose.mesh", R"({"positions": [[0, 0, 0]], "parts": [[0, 0, 1]]})", "names no position"},
  };
  // Drawing once and asking for the default material creates the objects that come into being on
  // first use. Otherwise they could be made during the loop and be counted as left behind.
  Screenshot();
  Material::DefaultUi();
  const size_t objects = Object::LiveCount();
  for (const auto& [file, content, problem, sidecar] : cases) {
    app.Folder().Write(file, content);
    if (!sidecar.empty()) app.Folder().Write(file + ".meta", sidecar);
    // The message must name the file as well as the problem, or nobody could tell which asset to
    // mend.
    EXPECT_THAT([&] { store.Acquire(file); }, ThrowsMessage<Error>(AllOf(HasSubstr(file), HasSubstr(problem))));
  }
  // An object kept by even one failed load would raise the count.
  EXPECT_EQ(Object::LiveCount(), objects);
}

TEST_F(RenderAssetsTest, ATemplateDrawsAndScriptsChangeIt) {
  app.Spawn(R"({"name": "stage", "children": [
    {"name": "eye", "components": [{"type": "Camera", "m_Orthographic": true, "m_OrthographicSize": 1, "m_NearClip": -1,
                                    "m_BackgroundColor": "white"}]},
    {"name": "wedge", "components": [{"type": "MeshRenderer", "m_Mesh": {"asset": "Assets/wedge.mesh"},
                                      "m_Materials": [{"asset": "Assets/bluer.mat"}]}]},
    {"name": "tile", "components": [{"type": "SpriteRenderer", "m_SortingLayer": "Terrain",
                                     "m_Sprite": {"asset": "Assets/sheet.png#green"}}]}]})");
  // The view is 2 units high on 20 pixels, so a unit is 10 pixels and the origin lies at (20, 10).
  // This pixel is inside the wedge, where red plus the material's blue gives magenta. The tile
  // covers it as well, but its Terrain layer is listed before Default and so is drawn beneath.
  EXPECT_THAT(Screenshot().Pixel(21, 11), IsColor(Color::Magenta()));
  // At 0.8 units both ways the point lies beyond the wedge's slanted edge, since 0.8 + 0.8 exceeds
  // 1, but still within the tile's one unit.
  EXPECT_THAT(Screenshot().Pixel(28, 18), IsColor(Color::Green()));
  EXPECT_THAT(Screenshot().Pixel(5, 5), IsColor(Color::White()));

  // A gain of 0 in the property block cancels the added blue without touching the material file.
  // The line starts at screen point (0, 5), which is (-2, -0.5) in the world, and runs one unit or
  // 10 pixels to the right. The 1 by 1 texture takes on the size of the picture loaded into it,
  // hence a sprite 2 wide.
  app.Lua().DoString(R"(
    local R = Host.Runtime
    local wedge = R.GameObject.Find("wedge"):GetComponent(R.Renderer)
    assert(wedge.SharedMaterial.Name == "bluer" and wedge.Material:HasProperty("_Gain"))
    local block = wedge:GetPropertyBlock()
    block:SetFloat("_Gain", 0)
    wedge:SetPropertyBlock(block)
    assert(R.GameObject.Find("tile"):GetComponent(R.SpriteRenderer).SortingLayerName == "Terrain")

    local corner = R.GameObject.Find("eye"):GetComponent(R.Camera):ScreenToWorldPoint(R.Vector3(0, 5, 0))
    local line = R.GameObject.Find("stage"):AddComponent(R.LineRenderer)
    line:SetPositions({corner, corner + R.Vector3(1, 0, 0)})
    line.Material = R.Material(R.Shader.Find("Sprites/Default"))
    line.Material:SetColor("_Color", R.Color(0, 0, 1, 1))

    local texture = R.ImageTexture(2, 2)
    texture:SetPixel(1, 0, R.Color(1, 0, 0, 1))
    local copy = R.ImageTexture(1, 1)
    assert(R.ImageConversion.LoadImage(copy, texture:EncodeToPng()) and copy:GetPixel(1, 0).r == 1)
    assert(R.Sprite(copy).Rect.width == 2 and R.Screen.Width == 40))");
  EXPECT_THAT(Screenshot().Pixel(21, 11), IsColor(Color::Red()));
  // This pixel was white background before and now lies on the line, halfway along it.
  EXPECT_THAT(Screenshot().Pixel(5, 5), IsColor(Color::Blue()));
  // The shift gives 1048576, and the error has to state the size that was asked for.
  EXPECT_THAT(app.LuaError("Host.Runtime.RenderTexture(1 << 20, 1)"), HasSubstr("1048576 x 1"));
}

}  // namespace
}  // namespace Runtime
