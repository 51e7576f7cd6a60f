/*
 * Checks how the adapters fit nodes to the screen and how a panel is zoomed and dragged. A test
 * spawns a node from JSON, usually steps a frame so that its component does its work, and then
 * compares the rectangle or scale with numbers worked out by hand. Later calls on the component
 * are expected to act at once. The fixtures build on each other: the base one makes stretched
 * nodes, and the two derived from it add a UI root for backgrounds and a panel for gestures.
 */
#include "client/platform/platform_component.h"
#include "client/ui/framework/widgets/scale_and_drag.h"
#include "client/ui/framework/widgets/ui_canvas_adapter.h"
#include "client/ui/framework/widgets/ui_pad_background_adapter.h"
#include "client/ui/framework/widgets/ui_safe_area_adapter.h"
#include "runtime/os/screen.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas_scaler.h"
#include "runtime/toolkit/graphics/raw_image.h"
#include "tests/client/ui/widgets/widget_test.h"
#include "tests/support/pixels.h"

namespace Engine {
namespace {

using namespace Runtime;
using Mode = UISafeAreaAdapter::SafeAreaMode;

class AdapterTest : public Testing::WidgetTest {
 protected:
  // The UI root, whose canvas scaler gives the design units.
  Handle<CanvasScaler> UiRoot(Vector2 reference = {750, 1496}) {
    const auto scaler = app.Spawn(R"({"components": [{"type": "UIComponent"}],
        "children": [{"name": "Root", "rect": {}, "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}]}]})")
                            ->GetComponentInChildren<CanvasScaler>();
    scaler->SetReferenceResolution(reference);
    return scaler;
  }
  // Stretched over its parent, with offsets worked out from the size delta and position: with a
  // centred pivot the lower left is (5, 20) and the upper right (-5, -30). The expected values
  // below start from these, so changing this layout changes them all.
  Handle<RectTransform> Node(std::string_view components, Handle<Transform> parent = nullptr) {
    return app
        .Spawn(fmt::format(R"({{"name": "node", "rect": {{"m_AnchorMin": [0, 0], "m_AnchorMax": [1, 1],
                             "m_SizeDelta": [-10, -50], "m_AnchoredPosition": [0, -5]}}, "components": [{}]}})",
                           components),
               parent ? parent : canvas->GetTransform())
        ->GetRectTransform();
  }
};

TEST_F(AdapterTest, EachModePlacesTheEdgesByTheInsets) {
  Screen::SetInsets({.bottom = 68});
  const auto [top, bottom] = Add<PlatformComponent>()->GetTopAndBottom();
  // With a top inset of zero, the cases that move the upper edge could pass without moving it.
  ASSERT_GT(top, 0);
  struct Case {
    const char* settings;
    Vector2 anchorMin, anchorMax, offsetMin, offsetMax;
  };
  // Normal mode sets the vertical offsets to zero and keeps the horizontal 5 and -5; an edge that
  // is switched off keeps its own offset, here -30. The default mode pushes the edges outwards by
  // the insets instead and adds the reverse offset to both corners. Keeping the anchor adds all
  // this to the node's own offsets, as in 5 + 1 = 6 and -5 + 1 = -4.
  const Case cases[] = {
      {R"("m_SafeAreaMode": "Normal")", {0, 0}, {1, 1}, {5, 0}, {-5, 0}},
      {R"("m_SafeAreaMode": "Normal", "m_EnableTopSafeArea": false)", {0, 0}, {1, 1}, {5, 0}, {-5, -30}},
      {"", {0, 0}, {1, 1}, {0, -bottom}, {0, top}},
      {R"("m_EnableTopSafeArea": false, "m_ReverseOffset": [0, 7])", {0, 0}, {1, 1}, {0, 7 - bottom}, {0, 7}},
      {R"("m_KeepAnchor": true, "m_ReverseOffset": [1, 0])", {0, 0}, {1, 1}, {6, 20 - bottom}, {-4, -30 + top}},
  };
  for (const auto& [settings, anchorMin, anchorMax, offsetMin, offsetMax] : cases) {
    SCOPED_TRACE(settings);
    // The comma is added only when there are settings, or the JSON would be malformed.
    const auto node = Node(fmt::format(R"({{"type": "UISafeAreaAdapter" {}{}}})", *settings ? ", " : "", settings));
    app.Step();
    EXPECT_EQ(node->AnchorMin(), anchorMin);
    EXPECT_EQ(node->AnchorMax(), anchorMax);
    EXPECT_EQ(node->OffsetMin(), offsetMin);
    EXPECT_EQ(node->OffsetMax(), offsetMax);
  }
}

TEST_F(AdapterTest, WithoutAPlatformTheInsetsAreNoneAndItSaysSo) {
  const auto node = Node(R"({"type": "UISafeAreaAdapter"})");
  app.Step();
  EXPECT_EQ(node->OffsetMax(), Vector2(0, 0));
  EXPECT_TRUE(app.Logged("UISafeAreaAdapter: GameMain.Platform is null, using default values"));

  // The mode can be changed again by host code.
  node->GetGameObject()->GetComponent<UISafeAreaAdapter>()->SetSafeAreaMode(Mode::Normal);
  // The first mode had set the horizontal offset to 0, so the 5 has to come from the layout the
  // adapter remembered. It is applied without another frame.
  EXPECT_EQ(node->OffsetMin(), Vector2(5, 0));
}

TEST_F(AdapterTest, KeepingTheAspectResizesOnlyARectThatDiffers) {
  // 375 by 748 is exactly half of 750 by 1496, so the stretched node already has the right aspect
  // and is left alone.
  const auto holder = app.Spawn(R"({"name": "holder", "rect": {"m_SizeDelta": [375, 748]}})", canvas->GetTransform());
  const auto node = Node(R"({"type": "UISafeAreaAdapter", "m_KeepAspectRatio": true})", holder->GetTransform());
  app.Step();
  EXPECT_EQ(node->SizeDelta(), Vector2(0, 0));
  holder->GetRectTransform()->SetSizeDelta({375, 600});
  node->GetGameObject()->GetComponent<UISafeAreaAdapter>()->ApplySafeArea(true);
  // The full size lands in the size delta, as the stretched node has it.
  EXPECT_EQ(node->SizeDelta().x, 375);
  // For a width of 375 the design's aspect asks for a height of 748, although the holder is now
  // only 600 high.
  EXPECT_NEAR(node->SizeDelta().y, 375 * 1496 / 750.0f, 1e-3);
}

class PadTest : public AdapterTest {
 protected:
  // Auto adapt is off, so the scale changes only when a test asks for it. Extra settings are
  // pasted in after that value and must begin with a comma.
  Handle<UIPadBackgroundAdapter> Background(float width, std::string_view settings = "") {
    const auto made = app.Spawn(fmt::format(R"({{"name": "bg", "rect": {{"m_SizeDelta": [{}, 300]}},
        "components": [{{"type": "RawImage"}}, {{"type": "UIPadBackgroundAdapter", "m_AutoAdapt": false {}}}]}})",
                                            width, settings),
                                root->GetTransform());
    made->GetComponent<RawImage>()->SetTexture(Testing::PaintTexture({"RG"}));
    return made->GetComponent<UIPadBackgroundAdapter>();
  }
  static float ScaleOf(const Handle<UIPadBackgroundAdapter>& pad) { return pad->GetTransform()->LocalScale().x; }

  // Made before a test body runs, as each background is spawned under it.
  Handle<CanvasScaler> root = UiRoot();
};

TEST_F(PadTest, ABackgroundIsScaledUpToTheCanvasWidthAndNeverDown) {
  struct Case {
    float width;
    float scale;
  };
  // 750 / 600 gives 1.25. For 749 the ratio is about 1.0013, too little to be applied, and 800
  // would need 0.9375, which is a reduction.
  for (const auto& [width, scale] : {Case{600, 1.25f}, Case{749, 1}, Case{800, 1}}) {
    SCOPED_TRACE(width);
    const auto pad = Background(width);
    app.Step();
    pad->RequestApplyWidthFill();
    EXPECT_FLOAT_EQ(ScaleOf(pad), scale);
  }
}

TEST_F(PadTest, TheVerticalShiftGoesWithTheScale) {
  const auto tall = Background(600);
  tall->SetTargetY(0);
  app.Step();
  tall->RequestApplyWidthFill(true);
  // The expected shift is 477.5 - 388.2 = 89.3 downwards.
  EXPECT_NEAR(tall->GetTransform()->LocalPosition().y, -(382 * 1.25f - 388.2f), 1e-3);

  // This width needs a scale of 1.01, enough to be applied but too little to move the background
  // vertically.
  const auto slight = Background(750 / 1.01f);
  slight->SetTargetY(0);
  app.Step();
  slight->RequestApplyWidthFill(true);
  EXPECT_NEAR(ScaleOf(slight), 1.01f, 1e-4);
  EXPECT_EQ(slight->GetTransform()->LocalPosition().y, 0);
}

TEST_F(PadTest, AMeasureHoldsForItsFrameUnlessForced) {
  const auto pad = Background(600);
  app.Step();
  pad->RequestApplyWidthFill();
  // Undoing the scale by hand shows whether a request does any work: the second one in the same
  // frame leaves it at 1, and the forced one measures again.
  pad->GetTransform()->SetLocalScale({1, 1, 1});
  pad->RequestApplyWidthFill();
  EXPECT_EQ(ScaleOf(pad), 1);
  pad->RequestApplyWidthFill(true);
  EXPECT_FLOAT_EQ(ScaleOf(pad), 1.25f);
}

TEST_F(AdapterTest, TheCanvasFollowsTheHeightOnlyOnAScreenWiderThanTheDesign) {
  // Both designs start from a match of 0.5, so either result shows that the adapter wrote it. The
  // design 1800 high is the narrower in shape, 0.417 against 0.501, and gets 1, the height.
  for (const auto& [reference, match] : {std::pair{Vector2(750, 1496), 0.0f}, std::pair{Vector2(750, 1800), 1.0f}}) {
    const auto scaler = app.Spawn(fmt::format(R"({{"name": "ui", "rect": {{}}, "components": [{{"type": "Canvas"}},
        {{"type": "CanvasScaler", "m_ReferenceResolution": [{}, {}], "m_MatchWidthOrHeight": 0.5}}, {{"type": "UICanvasAdapter"}}]}})",
                                              reference.x, reference.y))
                            ->GetComponent<CanvasScaler>();
    EXPECT_EQ(scaler->MatchWidthOrHeight(), match);
  }
}

// Puts a panel of 400 by 400 in a frame of 1000 by 1000, which leaves it 300 of free play on each
// side at scale 1.
class ScaleAndDragTest : public AdapterTest {
 protected:
  ScaleAndDragTest() {
    const auto parent =
        app.Spawn(R"({"name": "frame", "rect": {"m_SizeDelta": [1000, 1000]}})", canvas->GetTransform());
    panel = app.Spawn(R"({"name": "panel", "rect": {"m_SizeDelta": [400, 400]},
        "components": [{"type": "Image"}, {"type": "ScaleAndDrag"}]})",
                      parent->GetTransform())
                ->GetComponent<ScaleAndDrag>();
    app.Step();
  }
  float Scale() const { return panel->GetTransform()->LocalScale().x; }
  Vector2 Position() const { return panel->targetRectTransform()->AnchoredPosition(); }

  Handle<ScaleAndDrag> panel;
};

TEST_F(ScaleAndDragTest, APinchZoomsByItsSpreadWithinTheLimits) {
  Testing::Press(app, {225, 748}, 0);
  Testing::Press(app, {525, 748}, 1);
  // The first move only sets the starting spread, 540 - 225 = 315. The next one makes it 415, and
  // the extra 100 at 0.01 each takes the scale from 1 to 2. Counted from the presses it would be
  // 2.15.
  Testing::MoveTo(app, {540, 748}, 1);
  Testing::MoveTo(app, {640, 748}, 1);
  EXPECT_NEAR(Scale(), 2, 1e-4);
  // Another 200 of spread would give 4, but the limit holds it at 3.
  Testing::MoveTo(app, {840, 748}, 1);
  EXPECT_NEAR(Scale(), 3, 1e-4);
  Testing::Release(app, {840, 748}, 1);
  Testing::Release(app, {225, 748}, 0);

  panel->ResetTransform();
  panel->enableScaleLimit = false;
  Testing::Perform(app, {WheelEvent{{0, -60}}});
  // The wheel uses the same 0.01 per unit, so 60 back takes 0.6 off the scale of 1.
  EXPECT_NEAR(Scale(), 0.4f, 1e-4);
}

TEST_F(ScaleAndDragTest, TheWheelZoomsEvenWhenDraggingIsOff) {
  panel->SetDragEnabled(false);
  Testing::Perform(app, {WheelEvent{{0, 1}}});
  EXPECT_NEAR(Scale(), 1.01f, 1e-5);

  // Crossed limits, as a layout may hold them, are taken lower one first.
  panel->SetScaleLimits(3, 1);
  Testing::Perform(app, {WheelEvent{{0, 1}}});
  // A scale near 1 is below the first limit and is raised to it. Swapping the crossed limits into
  // 1 to 3 would have left it near 1.02.
  EXPECT_EQ(Scale(), 3);
}

TEST_F(ScaleAndDragTest, ADragMovesItAndTheParentHoldsASmallerOne) {
  panel->restrictWithinParent = true;
  Testing::Drag(app, {375, 748}, {775, 748}, 8);
  app.Step();
  // The drag covers 400, but the panel stops where its edge meets the parent's, at (1000 - 400) /
  // 2 = 300.
  EXPECT_EQ(Position(), Vector2(300, 0));

  // At three times its size the panel is 1200 wide, larger than its parent, so it is not held and
  // the drag adds its full 400 to the 300.
  panel->GetTransform()->SetLocalScale({3, 3, 1});
  Testing::Drag(app, {475, 748}, {875, 748}, 8);
  app.Step();
  EXPECT_EQ(Position(), Vector2(700, 0));
  panel->ResetTransform();
  EXPECT_EQ(Position(), Vector2(0, 0));
  EXPECT_EQ(Scale(), 1);
}

}  // namespace
}  // namespace Engine
