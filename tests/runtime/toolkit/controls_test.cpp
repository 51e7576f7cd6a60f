/*
 * Drives buttons, toggles, sliders and scroll views with simulated pointers and checks what they
 * show and which events they raise. The tests build boxes on the fixture's canvas, attach a
 * control and let gestures reach it through the app. Listeners collect what they hear in order, so
 * missing and extra events show up too. Scroll tests have their own fixture, which lays out the
 * content and steps a frame before the test body runs.
 */
#include <gmock/gmock.h>

#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/controls/slider.h"
#include "runtime/toolkit/controls/toggle.h"
#include "tests/support/gestures.h"
#include "tests/support/ui_fixture.h"

namespace Runtime {
namespace {

using namespace Testing;
using testing::ElementsAre;

using ControlsTest = UiFixture;

TEST_F(ControlsTest, AButtonShowsItsStateAndObeysGroups) {
  const auto image = Box({0, 0, 50, 50});
  const auto button = With<Button>(image);
  int clicks = 0;
  button->OnClick.Add([&] { ++clicks; });
  Press(app, {9, 9});
  app.Step(10);
  EXPECT_EQ(image->Tint(), button->Colors().pressed);
  Release(app, {9, 9});
  EXPECT_EQ(clicks, 1);

  const auto group = With<CanvasGroup>(canvas);
  group->SetInteractable(false);
  app.Step(10);
  EXPECT_EQ(image->Tint(), button->Colors().disabled);
  Tap(app, {9, 9});
  EXPECT_FALSE(events->SelectedObject());
  DestroyImmediate(group);
  app.Step(10);
  EXPECT_EQ(image->Tint(), button->Colors().normal);

  // Switched off, it leaves the graphic alone, and its event can still be raised.
  button->SetInteractable(false);
  button->SetEnabled(false);
  Tap(app, {9, 9});
  // Raise goes straight to the listeners, so the count rises from 1 to 2 here, while the tap above
  // added nothing.
  button->OnClick.Raise();
  EXPECT_EQ(image->Tint(), Color::White());
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, AGroupKeepsOneToggleOn) {
  const auto group = With<ToggleGroup>(canvas);
  std::string heard;
  std::vector<Handle<Toggle>> toggles;
  for (const char name : {'a', 'b'}) {
    const auto toggle = toggles.emplace_back(With<Toggle>(Box({name == 'a' ? 0.0f : 50.0f, 0, 50, 50})));
    toggle->SetCheckmark(Box({}, Color::Red(), toggle));
    toggle->SetGroup(group);
    toggle->OnValueChanged.Add([&heard, name](bool on) { heard += {name, on ? '+' : '-'}; });
  }
  Tap(app, {9, 9});
  Tap(app, {60, 9});
  Tap(app, {60, 9});
  // The first toggle reports going off before the second reports going on. The third tap hits the
  // toggle that is already on, and the group keeps it on without an event.
  EXPECT_EQ(heard, "a+a-b+");
  app.Step(10);
  EXPECT_EQ(toggles[0]->Checkmark()->Tint().a, 0);
  EXPECT_EQ(toggles[1]->Checkmark()->Tint().a, 1);

  // Switching on silently still switches the other toggle off, also unheard: the next tap adds
  // just a-.
  toggles[0]->SetIsOnWithoutNotify(true);
  EXPECT_FALSE(toggles[1]->IsOn());
  group->SetAllowSwitchOff(true);
  Tap(app, {9, 9});
  EXPECT_EQ(heard, "a+a-b+a-");
  EXPECT_FALSE(group->ActiveToggle());
}

TEST_F(ControlsTest, ASliderFollowsThePointerInWholeStepsAndItsHandleDoesNotJump) {
  const auto slider = With<Slider>(Box({0, 0, 200, 20}));
  const auto fill = Node({}, slider)->GetRectTransform();
  const auto handle = Node({-20, 0, 40, 20}, slider)->GetRectTransform();
  slider->SetFillRect(fill);
  slider->SetHandleRect(handle);
  slider->SetMaxValue(20);
  slider->SetWholeNumbers(true);
  std::vector<float> values;
  slider->OnValueChanged.Add([&](float value) { values.push_back(value); });

  Tap(app, {103, 10});
  EXPECT_EQ(fill->Size().x, 100);
  // The tap at 103 gave 10.3 of 20, rounded to 10, which centres the handle on 100. The press at
  // 115 grabs it 15 to the right of that, and the offset is kept: 145 - 15 = 130, which is 13 of
  // 20.
  Drag(app, {115, 10}, {145, 10}, 1);
  EXPECT_FLOAT_EQ(handle->Position().x, 130);
  // The 99 goes unreported, but lowering the maximum to 8 reports 8. From right to left, a tap at
  // 150 is 50 from the start, so 50 / 200 * 8 = 2. NAN ends as 0.
  slider->SetValueWithoutNotify(99);
  slider->SetMaxValue(8);
  slider->SetDirection(SliderDirection::RightToLeft);
  Tap(app, {150, 10});
  EXPECT_EQ(fill->Size().x, 50);
  slider->SetValue(NAN);
  EXPECT_THAT(values, ElementsAre(10, 13, 8, 2, 0));
}

// A view of 100 x 100 at the top of a content of 100 x 400.
class ScrollRectTest : public UiFixture {
 protected:
  ScrollRectTest() {
    // With anchors and pivot at the top left, the content's anchored y is the distance scrolled: 0
    // at the top, 400 - 100 = 300 at the bottom.
    content->SetPivot({0, 1});
    content->SetAnchors({0, 1}, {0, 1});
    content->SetOffsets({0, -400}, {100, 0});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->OnValueChanged.Add({scroll, [this](Vector2 position) { reports.push_back(position.y); }});
    app.Step();
  }

  float Scrolled() const { return content->AnchoredPosition().y; }
  // The first move only passes the threshold.
  void Pull(float distance) {
    // The finger stays down at (90, 50 + distance), so the test has to release it.
    Press(app, {50, 50});
    MoveTo(app, {70, 50});
    MoveTo(app, {90, 50 + distance});
  }

  Handle<ScrollRect> scroll = With<ScrollRect>(Box({0, 0, 100, 100}));
  Handle<RectTransform> content = Node({}, scroll)->GetRectTransform();
  std::vector<float> reports;
};

TEST_F(ScrollRectTest, EachMovementTypeTreatsTheEndInItsOwnWay) {
  const struct {
    ScrollMovement type;
    float pulled, settled;
  } cases[] = {
      {ScrollMovement::Clamped, 0, 0}, {ScrollMovement::Elastic, -18.03f, 0}, {ScrollMovement::Unrestricted, -40, -40}};
  scroll->SetInertia(false);
  // Unrestricted has to come last: it leaves the content at -40, while the other two bring it back
  // to 0 for the next case.
  for (const auto& each : cases) {
    scroll->SetMovementType(each.type);
    Pull(-40);
    EXPECT_NEAR(Scrolled(), each.pulled, 0.01);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - each.pulled / 300, 0.001);
    Release(app, {90, 10});
    app.Step(60);
    EXPECT_NEAR(Scrolled(), each.settled, 0.011);
    EXPECT_EQ(content->AnchoredPosition().x, 0);
  }
}

TEST_F(ScrollRectTest, AFlingCoastsToRestButAHeldFingerDoesNot) {
  Pull(30);
  // Forty frames without movement use up the speed of the pull, so nothing coasts after the
  // release.
  app.Step(40);
  Release(app, {90, 80});
  app.Step(30);
  EXPECT_EQ(Scrolled(), 30);

  Pull(10);
  Release(app, {90, 60});
  app.Step(5);
  EXPECT_GT(Scrolled(), 45);
  // A touch catches it.
  Press(app, {50, 50});
  EXPECT_EQ(scroll->Velocity(), Vector2());
  Release(app, {50, 50});

  scroll->SetVelocity({0, 5000});
  app.Step(120);
  EXPECT_NEAR(Scrolled(), 300, 0.011);
  reports.clear();
  app.Step(5);
  EXPECT_THAT(reports, ElementsAre());
}

TEST_F(ScrollRectTest, ItReportsOnceAFrameWhoeverMovedOrResizedIt) {
  content->SetAnchoredPosition({0, 30});
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_EQ(Scrolled(), 150);
  app.Step(3);
  content->SetSize(1, 700);
  app.Step(3);
  scroll->GetRectTransform()->SetSize(1, 400);
  app.Step(3);
  scroll->GetTransform()->Translate({3.3f, 7.7f});
  app.Step(3);
  // The 1 comes from the constructor's frame. Then 150 of 300 gives 0.5, 150 of 600 gives 0.75
  // with the content at 700, and 150 of 300 gives 0.5 again with the view at 400. The 30 set first
  // is overwritten before a frame sees it, and moving the whole view reports nothing.
  EXPECT_THAT(reports, ElementsAre(1, 0.5f, 0.75f, 0.5f));
}

TEST_F(ScrollRectTest, TheWheelStopsAtTheEndsAndShortContentStaysAtItsPivot) {
  Perform(app, {MouseMoveEvent{{50, 50}}, WheelEvent{{0, -2}}});
  EXPECT_EQ(Scrolled(), 120);
  Perform(app, {WheelEvent{{0, 9}}});
  EXPECT_EQ(Scrolled(), 0);
  content->SetSize(1, 30);
  Perform(app, {WheelEvent{{0, -2}}});
  app.Step(30);
  EXPECT_EQ(Scrolled(), 0);
}

}  // namespace
}  // namespace Runtime
