/*
 * Checks how UIRoundImage turns its radii and mode into material properties, and how the result
 * looks on screen. The fixture puts a canvas on a 400 x 200 display; a test spawns an image below
 * it, then reads vectors from the graphic's current material or pixels from a screenshot. Changes
 * arrive from C++, from Lua or from a clip. The radius and radii setters show in the material at
 * once, while the tests step the application after a resize or to advance a clip. The fixture's
 * destructor fails a test that leaves errors in the log.
 */
#include <gmock/gmock.h>

#include "client/ui/framework/effects/ui_round_image.h"
#include "runtime/os/screen.h"
#include "runtime/render/material.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace Engine {
namespace {

using namespace Runtime;
using Testing::IsColor;

// Reads from the source tree, so the tests exercise the content's own shader and material and not
// a copy that could drift from them.
std::string ContentFile(std::string_view path) { return ReadFile(Path(ZUVI_SOURCE_DIR) / "content" / path); }

// A red image in the middle of a 400 x 200 screen, over the rounded-corner material of the content.
class RoundImageTest : public testing::Test {
 protected:
  // Members are built before this body runs, so app already holds its assets when the canvas is
  // spawned.
  RoundImageTest() {
    Screen::SetDisplaySize(400, 200);
    canvas = app.Spawn(R"({"rect": {}, "components": [{"type": "Canvas"}]})")->GetComponent<Canvas>();
    app.Lua().Globals().Set("canvas", canvas);
  }
  ~RoundImageTest() override { EXPECT_EQ(app.TakeErrors(), std::vector<std::string>()); }

  // Settings are spliced in directly after the base material's closing brace, so a non-empty value
  // has to begin with a comma. A call also points the Lua global round at the new image, so a
  // script acts on the one shown last.
  Handle<UIRoundImage> Show(std::string_view graphic = "Image", std::string_view settings = "",
                            Vector2 size = {200, 100}) {
    const auto json = fmt::format(R"({{"rect": {{"m_SizeDelta": [{}, {}]}}, "components": [
        {{"type": "{}", "m_Color": "#FF0000"}},
        {{"type": "UIRoundImage", "m_BaseMaterial": {{"asset": "Assets/Main/Materials/misc/UIRoundedCorners.mat"}} {}}}]}})",
                                  size.x, size.y, graphic, settings);
    const auto round = app.Spawn(json, canvas->GetTransform())->GetComponent<UIRoundImage>();
    app.Lua().Globals().Set("round", round);
    return round;
  }
  // Looks the material up on the graphic at every call, because the component replaces it and
  // gives the default back on destruction.
  static Handle<Material> MaterialOf(const UIRoundImage& round) { return round.GetComponent<Graphic>()->GetMaterial(); }
  static Vector4 Get(const UIRoundImage& round, std::string_view name) { return MaterialOf(round)->GetVector(name); }

  // The clip's slopes of -30 match the fall from 40 to 10 over one second, so the radius runs in a
  // straight line between the two keys.
  Testing::TestApp app{
      {.files =
           {{"Builtin/Shaders/UI/RoundedCorners.shader", ContentFile("Builtin/Shaders/UI/RoundedCorners.shader")},
            {"Assets/Main/Materials/misc/UIRoundedCorners.mat",
             ContentFile("Assets/Main/Materials/misc/UIRoundedCorners.mat")},
            {"Assets/shrink.clip",
             R"({"tracks": [{"type": "UIRoundImage", "field": "m_Radius", "keys": [[0, 40, -30, -30], [1, 10, -30, -30]]}]})"}},
       .settings = {{"mode", "editor"}}}};
  Handle<Canvas> canvas;
};

TEST_F(RoundImageTest, OneRadiusRoundsEveryCornerOfItsOwnMaterial) {
  const auto round = Show();
  const auto material = MaterialOf(*round);
  // Both images start from the same base asset but must not share a material, or a new radius on
  // one would reshape the other.
  EXPECT_NE(MaterialOf(*Show("RawImage")), material);
  // The third number is twice the radius: the default radius of 40 gives 80.
  EXPECT_EQ(Get(*round, "_WidthHeightRadius"), (Vector4{200, 100, 80, 0}));
  EXPECT_EQ(material->GetFloat("_Mode"), 0);
  EXPECT_EQ(Get(*round, "_OuterUV"), (Vector4{0, 0, 1, 1}));
  EXPECT_EQ(material->GetFloat("_SdfUseOuterUV"), 1);

  // The corners are clear, the middle and the middles of the edges red.
  app.StepDrawn();
  // The centred 200 x 100 image covers x from 100 to 300 and y from 50 to 150, so (101, 51) and
  // (298, 148) lie just inside opposite corners of its rectangle, in the part that a radius of 40
  // cuts away.
  const auto picture = Testing::Screenshot();
  const Color32 red{255, 0, 0, 255}, black{0, 0, 0, 255};
  EXPECT_THAT(picture.Pixel(101, 51), IsColor(black, 10));
  EXPECT_THAT(picture.Pixel(298, 148), IsColor(black, 10));
  EXPECT_THAT(picture.Pixel(200, 100), IsColor(red, 10));
  EXPECT_THAT(picture.Pixel(200, 51), IsColor(red, 10));
  EXPECT_THAT(picture.Pixel(101, 100), IsColor(red, 10));

  // A resize rewrites the shape.
  round->GetTransform().As<RectTransform>()->SetSizeDelta({300, 120});
  app.Step();
  EXPECT_EQ(Get(*round, "_WidthHeightRadius"), (Vector4{300, 120, 80, 0}));
}

TEST_F(RoundImageTest, AClipThatMovesTheRadiusReshapesTheCorners) {
  const auto round = app.Spawn(R"({"rect": {"m_SizeDelta": [200, 100]}, "components": [{"type": "Image"},
      {"type": "UIRoundImage", "m_BaseMaterial": {"asset": "Assets/Main/Materials/misc/UIRoundedCorners.mat"}},
      {"type": "ClipPlayer", "m_Clip": {"asset": "Assets/shrink.clip"}, "m_PlayAutomatically": true}]})",
                               canvas->GetTransform())
                         ->GetComponent<UIRoundImage>();
  // Two steps of 0.25 s reach 0.5 s, where the radius is 40 - 30 * 0.5 = 25, written doubled as
  // 50. Four more steps pass the last key at 1 s, after which the radius stays at 10.
  app.Step(2, 0.25f);
  EXPECT_NEAR(Get(*round, "_WidthHeightRadius").z, 2 * 25.0f, 1e-3);
  app.Step(4, 0.25f);
  EXPECT_EQ(Get(*round, "_WidthHeightRadius"), (Vector4{200, 100, 20, 0}));
  EXPECT_EQ(round->Radius(), 10);
}

TEST_F(RoundImageTest, NearlyEqualValuesChangeNothing) {
  const auto round = Show();
  const auto material = MaterialOf(*round);
  const auto written = [&] { return material->GetVector("_WidthHeightRadius").z; };
  // 40.00001 is a different float from 40, so a setter that compared exactly would store it.
  app.Lua().DoString("round.Radius = 40.00001");
  EXPECT_EQ(round->Radius(), 40);
  app.Lua().DoString("round.Radius = 40.1");
  EXPECT_FLOAT_EQ(written(), 80.2f);
  round->SetMode(UIRoundImageCornerMode::Independent);
  const Vector4 radii = round->Radii();
  app.Lua().DoString("round.Radii = Host.Runtime.Vector4(40, 40, 40, 40.000001)");
  EXPECT_EQ(round->Radii(), radii);
  app.Lua().DoString("round.Mode = Host.Engine.UIRoundImageCornerMode.Uniform");
  EXPECT_EQ(round->Mode(), UIRoundImageCornerMode::Uniform);
}

TEST_F(RoundImageTest, IndependentCornersWriteTheirShape) {
  struct Case {
    Vector2 size;
    // The last two numbers equal width plus height less two of the radii, over 2√2: (100 + 100 -
    // 10 - 10) / 2.828 = 63.64, and (200 + 100 - 20 - 30) / 2.828 = 88.39. The first two are zero
    // when all radii match and move away from zero when they differ.
    Vector4 radii, rect2props;
  } cases[] = {{{100, 100}, {10, 10, 10, 10}, {0, 0, 63.63962f, 63.63962f}},
               {{200, 100}, {20, 10, 30, 40}, {5, 10, 88.38836f, 88.38836f}}};
  for (const auto& c : cases) {
    const auto round = Show("Image", R"(, "m_Mode": "Independent")", c.size);
    round->SetRadii(c.radii);
    const auto props = Get(*round, "_rect2props");
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(props[i], c.rect2props[i], 1e-3) << c.size.x << " " << i;
    EXPECT_EQ(Get(*round, "_halfSize"), (Vector4{c.size.x / 2, c.size.y / 2, 0, 0}));
    EXPECT_EQ(Get(*round, "_r"), c.radii);
    EXPECT_EQ(MaterialOf(*round)->GetFloat("_Mode"), 1);
    Destroy(round->GetGameObject());
  }
  // Lets the destruction of the images above finish, since a square-cornered leftover in the same
  // place would spoil the picture below.
  app.Step();
  // The bottom-right corner alone is round.
  Show("Image", R"(, "m_Mode": "Independent", "m_Radii": [0, 0, 0, 50])");
  app.StepDrawn();
  const auto picture = Testing::Screenshot();
  EXPECT_THAT(picture.Pixel(101, 51), IsColor(Color32{255, 0, 0, 255}, 10));
  // Rows count up from the bottom, so low y with high x is the bottom-right corner, which the
  // fourth radius controls.
  EXPECT_THAT(picture.Pixel(298, 51), IsColor(Color32{0, 0, 0, 255}, 10));
  EXPECT_THAT(picture.Pixel(298, 148), IsColor(Color32{255, 0, 0, 255}, 10));
}

TEST_F(RoundImageTest, ARawImageKeepsItsRectangleAndDestructionGivesTheDefaultBack) {
  const auto round = Show("RawImage");
  EXPECT_EQ(Get(*round, "_OuterUV"), (Vector4{0, 0, 1, 1}));
  const auto graphic = round->GetComponent<Graphic>();
  // This handle does not keep the material alive: it turns false once the component is gone and
  // the application has stepped.
  const Handle<Material> copy = graphic->GetMaterial();
  DestroyImmediate(round);
  EXPECT_EQ(graphic->GetMaterial(), Material::DefaultUi());
  app.Step();
  EXPECT_FALSE(copy);
}

TEST_F(RoundImageTest, WithoutABaseMaterialItWarnsAndLeavesTheImage) {
  const auto round =
      app.Spawn(R"({"name": "plain", "rect": {}, "components": [{"type": "Image"}, {"type": "UIRoundImage"}]})",
                canvas->GetTransform())
          ->GetComponent<UIRoundImage>();
  EXPECT_TRUE(app.Logged("[UIRoundImage] Base Material not assigned."));
  EXPECT_EQ(round->GetComponent<Graphic>()->GetMaterial(), Material::DefaultUi());
  // A refresh without a material has to be harmless; the fixture's destructor would catch an error
  // logged here.
  round->Refresh();
}

}  // namespace
}  // namespace Engine
