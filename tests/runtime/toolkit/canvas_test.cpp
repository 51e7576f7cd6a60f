/*
 * Draws small scenes on a canvas and compares the colours of chosen pixels, and in many tests
 * which object a pointer would hit there. Scenes are built with the fixture's helpers, then
 * changed step by step, so an expected string depends on the changes before it. Look() runs a
 * frame before it reads the screen, while Hits() asks the event system directly without one. The
 * screen starts as 200 by 200 pixels with y pointing up. Other tests count mesh builds, draw calls
 * and uploaded bytes to show that unchanged work is not repeated.
 */
#include "runtime/core/error.h"
#include "runtime/os/screen.h"
#include "runtime/render/camera.h"
#include "runtime/render/render_stats.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/canvas/canvas_scaler.h"
#include "runtime/toolkit/canvas/rect_utility.h"
#include "runtime/toolkit/events/raycaster.h"
#include "runtime/toolkit/graphics/masks.h"
#include "runtime/toolkit/graphics/mesh_effect.h"
#include "runtime/toolkit/graphics/raw_image.h"
#include "tests/support/pixels.h"
#include "tests/support/ui_fixture.h"

namespace Runtime {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr Color kRed = Color::Red();
constexpr Color kGreen = Color::Green();
constexpr Color kBlue = Color::Blue();

class CanvasTest : public UiFixture {
 protected:
  // The colours at those places after a frame, as the letters of PaintTexture; "?" for any other.
  std::string Look(std::initializer_list<Vector2Int> places) {
    const std::pair<char, Color> named[] = {
        {'R', kRed}, {'G', kGreen}, {'B', kBlue}, {'Y', Color::Yellow()}, {'W', Color::White()}, {'.', Color::Black()}};
    // One frame is stepped here, so changes made just before are in the picture, and tests that
    // count builds or draw calls must reckon with it.
    app.Step();
    const Bitmap screen = Screenshot();
    std::string letters;
    for (const Vector2Int place : places) {
      letters += '?';
      for (const auto& [letter, color] : named) {
        if (IsColor(color).Matches(screen.Pixel(place.x, place.y))) letters.back() = letter;
      }
    }
    return letters;
  }

  // The first row is the top of the picture. The border is given in texels, so a border of 1 is
  // ten units wide on the canvas.
  Handle<Image> Picture(Rect area, const std::vector<std::string_view>& rows, Vector4 border = {}) const {
    // A texel is ten units.
    const auto texture = PaintTexture(rows);
    const auto image = Box(area);
    image->SetSprite(Create<Sprite>(*texture, Rect::FromSize({}, texture->Size()), Vector2(), 10.0f, border));
    return image;
  }

  bool Hits(Handle<Component> target, Vector2 point) const {
    // A target covered by another graphic does not count as hit, since the topmost object alone is
    // compared.
    return events->TopmostHit(point).object == target->GetGameObject();
  }
};

TEST_F(CanvasTest, ThePictureFollowsOrderPlacementAndActivity) {
  const auto red = Box({0, 0, 60, 60}, kRed);
  const auto green = Box({20, 20, 60, 60}, kGreen);
  const auto blue = Box({30, 30, 20, 20}, kBlue, red);
  // The second place lies in all three boxes and shows their order. The last is empty until blue
  // moves there.
  const auto look = [&] { return Look({{10, 10}, {40, 40}, {70, 70}, {140, 40}}); };
  EXPECT_EQ(look(), "RGG.");
  // Red takes its child along, so blue now lies above green too.
  red->GetTransform()->SetAsLastSibling();
  EXPECT_EQ(look(), "RBG.");
  blue->GetTransform()->Translate({100, 0});
  EXPECT_EQ(look(), "RRGB");
  // Disabling the component hides red alone. Its child blue goes on being drawn, unlike under an
  // inactive object.
  red->SetEnabled(false);
  EXPECT_EQ(look(), ".GGB");
  // Without a parent, blue is under no canvas and is no longer drawn.
  blue->GetTransform()->SetParent(nullptr);
  EXPECT_EQ(look(), ".GG.");
  green->GetGameObject()->SetActive(false);
  red->SetEnabled(true);
  red->SetColor(Color::Yellow());
  EXPECT_EQ(look(), "YY..");
  DestroyImmediate(red->GetGameObject());
  EXPECT_EQ(look(), "....");
}

TEST_F(CanvasTest, ANestedCanvasThatOverridesSortingLeavesItsPlaceAndItsMasks) {
  const auto clip = Add<RectClip>({0, 0, 50, 50});
  const auto red = Box({0, 0, 100, 100}, kRed, clip);
  const auto nested = With<Canvas>(red);
  With<GraphicRaycaster>(red);
  const auto green = Box({0, 0, 30, 30}, kGreen);
  const auto look = [&] { return Look({{10, 10}, {40, 40}, {80, 80}}); };
  // Until it overrides sorting, the nested canvas keeps its place among the siblings: green covers
  // it, and the clip ends it at 50.
  EXPECT_EQ(look(), "GR.");
  EXPECT_TRUE(Hits(green, {10, 10}) && Hits(red, {40, 40}) && !Hits(red, {80, 80}));

  // With an order of its own it leaves the clip as well, so red reaches (80, 80) for drawing and
  // for pointers alike.
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(1);
  EXPECT_EQ(look(), "RRR");
  EXPECT_TRUE(Hits(red, {10, 10}) && Hits(red, {80, 80}));
  nested->SetSortingOrder(-1);
  EXPECT_EQ(look(), "GRR");
  EXPECT_TRUE(Hits(green, {10, 10}));

  const auto group = With<CanvasGroup>(canvas);
  // Overriding the sorting does not free it from the groups above: an alpha of 0 on the root hides
  // it too.
  group->SetAlpha(0);
  EXPECT_EQ(look(), "...");
  group->SetAlpha(1);
  // Disabling the nested canvas hides red altogether instead of handing it back to the root
  // canvas.
  nested->SetEnabled(false);
  EXPECT_EQ(look(), "G..");
  EXPECT_FALSE(Hits(red, {40, 40}));
}

TEST_F(CanvasTest, TheScalerFitsTheReferenceToTheScreen) {
  const auto scaler = With<CanvasScaler>(canvas);
  scaler->SetReferenceResolution({100, 400});
  // The width alone asks for 200 / 100 = 2 and the height alone for 200 / 400 = 0.5. Halfway
  // between them is 1, the geometric mean, not 1.25.
  for (const auto& [match, factor] : {std::pair(0.0f, 2.0f), {0.5f, 1.0f}, {1.0f, 0.5f}}) {
    scaler->SetMatchWidthOrHeight(match);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), factor);
    EXPECT_FLOAT_EQ(canvas->GetRect().width, 200 / factor);
  }
  const auto box = Box({0, 0, 100, 100}, kRed);
  // The loop leaves the match at 1, so the factor is 0.5 and the box of 100 units covers 50
  // pixels. At a height of 400 the factor becomes 1 and the box covers 100.
  EXPECT_EQ(Look({{48, 48}, {52, 52}}), "R.");
  Screen::SetResolution(200, 400);
  EXPECT_EQ(Look({{98, 98}, {102, 102}}), "R.");
  EXPECT_EQ(box->ScreenRect(), Rect(0, 0, 100, 100));
  // Moved away by hand, it is fitted back in the next frame.
  canvas->GetTransform()->SetPosition({150, 150, 0});
  EXPECT_EQ(Look({{98, 98}, {102, 102}}), "R.");
}

TEST_F(CanvasTest, ACameraCanvasFillsItsCamerasViewAndAWorldCanvasStaysPut) {
  const auto camera = GameObject::Make("camera")->AddComponent<Camera>();
  camera->GetTransform()->SetPosition({5, 6, -7});
  camera->GetTransform()->SetEulerAngles({20, 30, 0});
  canvas->SetMode(CanvasMode::Camera);
  canvas->SetWorldCamera(camera);
  const auto box = Box({100, 100, 50, 50}, kRed);
  // The places lie just inside and just outside two opposite corners of the box, which covers 100
  // to 150 whatever the camera's position, angle and projection.
  const auto look = [&] { return Look({{98, 98}, {102, 102}, {148, 148}, {152, 152}}); };
  for (const bool orthographic : {false, true}) {
    camera->SetOrthographic(orthographic);
    EXPECT_EQ(look(), ".RR.");
    EXPECT_TRUE(Hits(box, {102, 148}) && !Hits(box, {98, 148}));
    // The local point is measured from the middle of the box at (125, 125), so (135, 120) gives
    // (10, -5).
    EXPECT_LT(Vector2::Distance(*box->LocalPointAt({135, 120}, camera), {10, -5}), 0.01f);
  }

  canvas->SetMode(CanvasMode::World);
  // The canvas stays where the camera mode last put it. The camera moves right and up, so the box
  // appears further left and down.
  camera->GetTransform()->Translate({2.5f, 2.5f});
  EXPECT_EQ(look(), "R...");
  EXPECT_TRUE(Hits(box, {60, 60}));
  // A camera that renders no layers hides the canvas and also keeps pointers from reaching it.
  camera->SetCullingMask(0);
  EXPECT_EQ(look(), "....");
  EXPECT_FALSE(Hits(box, {60, 60}));
}

TEST_F(CanvasTest, GroupsMultiplyAndTintsFadeInUnscaledTime) {
  const auto outer = Add<CanvasGroup>({0, 0, 50, 50});
  const auto box = Box({0, 0, 50, 50}, kRed, outer);
  const auto inner = With<CanvasGroup>(box);
  const auto shown = [&] { return app.Step(), Screenshot().Pixel(9, 9).r; };
  outer->SetAlpha(0.5f);
  inner->SetAlpha(0.5f);
  outer->SetBlocksRaycasts(false);
  // 255 * 0.5 * 0.5 is about 64. Once the inner group ignores its parents, 255 * 0.5 is about 128,
  // and the outer group's refusal of pointers no longer applies either.
  EXPECT_NEAR(shown(), 64, 2);
  EXPECT_FALSE(Hits(box, {9, 9}));
  inner->SetIgnoreParentGroups(true);
  EXPECT_NEAR(shown(), 128, 2);
  EXPECT_TRUE(Hits(box, {9, 9}));

  // With scaled time standing still, the fade can advance by unscaled time alone.
  Time::SetScale(0);
  box->CrossFadeAlpha(0, 1, true);
  // These 29 frames and the one in shown() bring the fade of one second to its half: 128 * 0.5 =
  // 64.
  app.Step(29);
  EXPECT_NEAR(shown(), 64, 4);
  // A fade that is cut short ends where it was going.
  box->GetGameObject()->SetActive(false);
  box->GetGameObject()->SetActive(true);
  EXPECT_EQ(shown(), 0);
}

TEST_F(CanvasTest, ClipsAndStencilMasksNest) {
  // The top right quarter of this picture is clear and so masks out what lies there.
  const auto left = Picture({0, 0, 100, 100}, {"W.", "WW"});
  const auto outer = With<StencilMask>(left);
  const auto band = Box({0, 25, 200, 50}, kGreen, left);
  With<StencilMask>(band);
  // Positions are relative to the parent: the clip covers x from 25 to 200 and y from 0 to 200,
  // and red starts at 0 again.
  const auto clip = Add<RectClip>({25, -25, 175, 200}, band);
  const auto red = Box({-25, 0, 200, 200}, kRed, clip);
  Box({150, 0, 50, 50}, kBlue);
  const auto look = [&] {
    return Look({{10, 10}, {10, 40}, {40, 40}, {80, 40}, {80, 60}, {120, 40}, {40, 90}, {160, 10}});
  };
  // Red needs all three at once: the opaque part of the picture, the band from y 25 to 75, and the
  // clip from x 25. At (10, 40) the clip is missing and the band shows, at (80, 60) the picture is
  // clear, and (120, 40) is outside it.
  EXPECT_EQ(look(), "WGRR..WB");
  EXPECT_TRUE(Hits(red, {40, 40}) && Hits(band, {10, 40}) && !Hits(red, {120, 40}));
  // The mask goes on cutting its children while its own white is not drawn.
  outer->SetShowGraphic(false);
  EXPECT_EQ(look(), ".GRR...B");
  // A disabled mask lets its picture be drawn as a plain one again and no longer limits the band,
  // whose own mask still holds red.
  outer->SetEnabled(false);
  EXPECT_EQ(look(), "WGRRRRWB");
  // Not maskable, red escapes the clip as well as the stencils. Blue, drawn later, still covers
  // it.
  red->SetMaskable(false);
  EXPECT_EQ(look(), "RRRRRRRB");
}

TEST_F(CanvasTest, BatchingJoinsWhatDoesNotOverlapAndKeepsTheOrderOfWhatDoes) {
  const auto red = PaintTexture({"R"});
  const auto green = PaintTexture({"G"});
  // Red and green alternate in drawing order, but a green square overlaps just the red one beneath
  // it. All reds can therefore go first and all greens after them, which makes two draw calls for
  // twenty images.
  for (float x = 0; x < 200; x += 20) {
    Add<RawImage>({x, 0, 20, 20})->SetTexture(red);
    Add<RawImage>({x, 0, 10, 10})->SetTexture(green);
  }
  EXPECT_EQ(Look({{185, 5}, {195, 15}}), "GR");
  EXPECT_EQ(RenderStats::Current().drawCalls, 2);
  // A frame in which nothing changed must not send any geometry to the graphics device again.
  app.StepDrawn();
  EXPECT_EQ(RenderStats::Current().uploadedBytes, 0U);

  // This red lies over the first green, so it cannot join the reds drawn before the greens and
  // needs a third call.
  Add<RawImage>({0, 0, 7, 7})->SetTexture(red);
  EXPECT_EQ(Look({{5, 5}, {8, 8}}), "RG");
  EXPECT_EQ(RenderStats::Current().drawCalls, 3);
}

TEST_F(CanvasTest, ImagesAreSlicedTiledAndKeptInProportion) {
  const auto image = Picture({0, 0, 95, 100}, {"RRRR", "RGBR", "RGBR", "RRRR"}, {1, 1, 1, 1});
  const auto look = [&] { return Look({{5, 50}, {15, 50}, {25, 50}, {35, 50}, {82, 50}, {90, 50}, {40, 95}}); };
  // Stretched as a whole, a texel is 95 / 4 = 23.75 wide, so 15 is still in the red column and 25
  // is in the green one.
  EXPECT_EQ(look(), "RRGGRRR");
  image->SetImageType(ImageType::Sliced);
  // The borders keep their 10 units and the middle, from 10 to 85, is stretched: green up to 47.5,
  // then blue.
  EXPECT_EQ(look(), "RGGGBRR");
  image->SetImageType(ImageType::Tiled);
  // The middle repeats every 20 units from x = 10: green to 20, blue to 30 and so on. The last
  // tile is cut off at 85.
  EXPECT_EQ(look(), "RGBGBRR");
  image->SetFillCenter(false);
  EXPECT_EQ(look(), "R....RR");

  image->SetFillCenter(true);
  // Tiles of 20 units over such an area would need a mesh beyond any memory, so the number of
  // vertices has to stay bounded.
  image->GetRectTransform()->SetSizeDelta({1e9f, 1e9f});
  app.Step();
  EXPECT_LT(image->GetMesh().vertices.size(), 70000U);

  image->SetImageType(ImageType::Simple);
  image->SetPreserveAspect(true);
  // The square picture is fitted into 200 by 100 as 100 by 100 in the middle, from x 50 to 150.
  image->GetRectTransform()->SetOffsets({}, {200, 100});
  EXPECT_EQ(Look({{45, 50}, {55, 50}, {145, 50}, {155, 50}}), ".RR.");
  // Four texels of ten units make 40.
  image->SetNativeSize();
  EXPECT_EQ(image->GetRect().Size(), Vector2(40, 40));
}

TEST_F(CanvasTest, FilledImagesGrowFromTheirOrigin) {
  using enum FillMethod;
  // What an origin means depends on the method: 0 is the left side for Horizontal, the bottom for
  // Radial360 and Radial180, and the bottom left corner for Radial90. The box is twice as wide as
  // it is high, and half of a Radial90 fill ends at its diagonal, not at 45 degrees, which is why
  // the eighth at (130, 90) is filled from the bottom left.
  const struct {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    std::string_view eighths;  // clockwise from the top
  } cases[] = {{Horizontal, 0, true, 0.5f, "....WWWW"},  {Vertical, 1, true, 0.5f, "WW....WW"},
               {Radial360, 2, true, 0.375f, "WWW....."}, {Radial360, 0, false, 0.25f, "..WW...."},
               {Radial360, 1, true, 1, "WWWWWWWW"},      {Radial360, 3, true, 0, "........"},
               {Radial90, 0, true, 0.5f, "W....WWW"},    {Radial90, 1, false, 0.5f, "...WWWW."},
               {Radial180, 0, true, 0.5f, "....WWWW"},   {Radial180, 3, false, 0.5f, "WW....WW"}};
  const auto image = Box({0, 0, 200, 100});
  image->SetImageType(ImageType::Filled);
  for (const auto& each : cases) {
    image->SetFillMethod(each.method);
    image->SetFillOrigin(each.origin);
    image->SetFillClockwise(each.clockwise);
    image->SetFillAmount(each.amount);
    EXPECT_EQ(Look({{130, 90}, {180, 65}, {180, 35}, {130, 10}, {70, 10}, {20, 35}, {20, 65}, {70, 90}}), each.eighths);
  }
}

TEST_F(CanvasTest, PointersPassThroughClearPixelsAboveAThreshold) {
  const auto image = Picture({0, 0, 100, 100}, {"WWW", "W.W", "WWW"}, {1, 1, 1, 1});
  EXPECT_TRUE(Hits(image, {50, 50}));
  // The test reads the texel under the pointer: (20, 50) lies in the white left column, (50, 50)
  // in the clear middle.
  image->SetAlphaHitThreshold(0.2f);
  EXPECT_TRUE(Hits(image, {20, 50}) && !Hits(image, {50, 50}));
  // Sliced, the white border shrinks to 10 units and the clear texel is stretched over the rest,
  // so (20, 50) now passes through.
  image->SetImageType(ImageType::Sliced);
  EXPECT_TRUE(Hits(image, {5, 50}) && !Hits(image, {20, 50}));
  // A scale of zero leaves no area to point at, and no way to turn a screen point into a local
  // one.
  image->GetTransform()->SetLocalScale({0, 0, 1});
  image->SetAlphaHitThreshold(0);
  EXPECT_FALSE(Hits(image, {5, 50}));
}

struct Scripted : Graphic {
  void OnPopulateMesh(Geometry& mesh) override {
    ++builds;
    Graphic::OnPopulateMesh(mesh);
    // Runs after the usual quad is in the mesh, so a test can add to it. Tests that just count
    // builds leave it unset and rely on an empty Callback doing nothing.
    then(mesh);
  }

  int builds = 0;
  Callback<void(Geometry&)> then;
};

struct Greening : MeshEffect {
  void ModifyMesh(Geometry& mesh) override {
    // The mesh is unrolled into three vertices per triangle and written back recoloured. The
    // stream is a member so that a test can look at its size: six for a quad.
    ReadTriangles(mesh, stream);
    for (Vertex& vertex : stream) vertex.color = kGreen;
    WriteTriangles(mesh, stream);
  }

  std::vector<Vertex> stream;
};

TEST_F(CanvasTest, AMeshIsBuiltOnceForItsChangesAndPassesThroughEffects) {
  const auto graphic = Add<Scripted>({0, 0, 50, 50});
  const auto effect = With<Greening>(graphic);
  graphic->SetColor(kRed);
  EXPECT_EQ(Look({{9, 9}}), "G");
  EXPECT_EQ(effect->stream.size(), 6U);
  // Moving and tinting are applied without touching the mesh, whereas a new canvas scale has it
  // built again.
  graphic->GetTransform()->Translate({1, 1});
  graphic->SetTint(kGreen);
  app.Step();
  EXPECT_EQ(graphic->builds, 1);
  canvas->SetScaleFactor(2);
  app.Step();
  EXPECT_EQ(graphic->builds, 2);

  graphic->SetTint(Color::White());
  effect->SetEnabled(false);
  const auto other = Box({50, 0, 50, 50});
  app.Step();
  // Building one graphic dirties another in the middle of the frame. Look() steps a single frame,
  // so the change must be picked up in that same frame.
  graphic->then = [other](Geometry&) { other->SetColor(kBlue); };
  graphic->SetVerticesDirty();
  EXPECT_EQ(Look({{9, 9}, {150, 9}}), "RB");
}

TEST_F(CanvasTest, AGraphicShownAgainBuildsItsMeshOnlyIfItChangedMeanwhile) {
  const auto graphic = Add<Scripted>({0, 0, 50, 50});
  const auto effect = With<Greening>(graphic);
  graphic->SetColor(kRed);
  app.Step();
  const auto object = graphic->GetGameObject();
  // Gives the number of builds caused by hiding the object for a frame, changing something and
  // showing it again.
  const auto hideAndShow = [&](const std::function<void()>& meanwhile) {
    const int before = graphic->builds;
    object->SetActive(false);
    app.Step();
    meanwhile();
    object->SetActive(true);
    app.Step();
    return graphic->builds - before;
  };

  // Shown again as it was, it is drawn from the mesh it kept, effects and all.
  EXPECT_EQ(hideAndShow([] {}), 0);
  EXPECT_EQ(Look({{9, 9}}), "G");
  graphic->SetEnabled(false);
  graphic->SetEnabled(true);
  app.Step();
  EXPECT_EQ(graphic->builds, 1);

  // What the mesh is made from, changed while it was hidden, where its own hooks do not hear of it.
  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"colour", [&] { graphic->SetColor(kBlue); }},
      {"size", [&] { graphic->GetRectTransform()->SetSizeDelta({60, 50}); }},
      {"canvas scale", [&] { canvas->SetScaleFactor(2); }},
      {"effect disabled", [&] { effect->SetEnabled(false); }},
      {"effect enabled", [&] { effect->SetEnabled(true); }},
      {"effect added", [&] { With<Greening>(graphic); }},
  };
  // The changes pile up in this order, so enabling the effect is a change because the entry before
  // it disabled it. One build for each shows that none is missed and none is done twice.
  for (const auto& [change, make] : changes) EXPECT_EQ(hideAndShow(make), 1) << change;
  EXPECT_EQ(Look({{9, 9}}), "G");
  EXPECT_EQ(hideAndShow([] {}), 0);
}

TEST_F(CanvasTest, ABrokenMeshIsReportedAndTheOthersAreDrawn) {
  // Index 4 is past the four vertices of the quad. This graphic and the one that throws are left
  // out of the frame, but red must still be drawn.
  Add<Scripted>({0, 0, 50, 50})->then = [](Geometry& mesh) { mesh.AddTriangle(0, 1, 4); };
  Add<Scripted>({0, 0, 50, 50})->then = [](Geometry&) { throw Error("no mesh"); };
  Box({50, 0, 50, 50}, kRed);
  EXPECT_EQ(Look({{9, 9}, {60, 9}}), ".R");
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("without three vertices"), HasSubstr("no mesh")));
}

TEST_F(CanvasTest, RelativeBoundsTakeInActiveDescendants) {
  const auto box = Box({10, 10, 20, 20});
  Box({0, 30, 40, 10}, kRed, box);
  Node({0, 0, 500, 500}, box)->SetActive(false);
  const Bounds bounds = RectUtility::RelativeBounds(*canvas->GetTransform(), *box->GetTransform());
  // The box spans 10 to 30 and its child 10 to 50 by 40 to 50, together 10 to 50 both ways.
  // Measured from the middle of the canvas at 100, that is -90 to -50. The inactive node adds
  // nothing.
  EXPECT_EQ(bounds, Bounds::FromMinMax({-90, -90}, {-50, -50}));
}

}  // namespace
}  // namespace Runtime
