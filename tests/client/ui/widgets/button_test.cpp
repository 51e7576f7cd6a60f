/*
 * Drives a script-facing button with simulated taps, clicks and presses, and checks what comes
 * out: calls into Lua, click sounds, errors, the scale of the node and the state of its children.
 * The fixture publishes the button as the Lua global "button" with a handler that counts into
 * "clicks", and tests read that count back or replace the handler. UISounds and TakeErrors hand
 * over what has gathered since their last call, so the place of these calls in a test matters.
 */
#include "runtime/toolkit/controls/button.h"

#include "client/ui/framework/widgets/ui_button.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "runtime/scene/rect_transform.h"
#include "tests/client/ui/widgets/widget_test.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;
using testing::IsEmpty;

class ButtonTest : public Testing::WidgetTest {
 protected:
  // The settings are spliced into the UIButton component as further JSON members, so they must
  // start with a comma. Passing any replaces the default, and with it the click sound.
  Handle<UIButton> MakeButton(std::string_view settings = R"(, "m_ClickSoundName": "UI/High.wav")") {
    const auto made = Spawn<UIButton>(fmt::format(R"({{"name": "button", "rect": {{"m_SizeDelta": [200, 80]}},
        "components": [{{"type": "Image"}}, {{"type": "Button"}}, {{"type": "UIButton" {}}}],
        "children": [{{"name": "Label", "rect": {{}}, "components": [{{"type": "TextMesh"}}, {{"type": "UIText"}}]}},
                     {{"name": "Selected", "rect": {{}}, "active": false, "components": [{{"type": "Image"}}]}}]}})",
                                                  settings));
    app.Lua().Globals().Set("button", made);
    // The assert makes a call with the wrong button fail as a script error, and the count then
    // stays as it was.
    app.Lua().DoString("clicks = 0 button.OnClicked = function(b) assert(b == button) clicks = clicks + 1 end");
    return made;
  }
  int Clicks() { return app.Lua().Globals().Get<int>("clicks"); }
  float Scale(const Handle<UIButton>& button) const { return button->GetTransform()->LocalScale().x; }

  // The button sits in the middle of the canvas, so this point hits it.
  static constexpr Vector2 kCentre{375, 748};
};

TEST_F(ButtonTest, AnAcceptedTapPlaysTheSoundAndCallsTheScript) {
  const auto button = MakeButton();
  // The wrapped Button is switched off, yet the tap below still gets through: the widget handles
  // the pointer itself.
  EXPECT_FALSE(button->GetComponent<Button>()->IsEnabled());
  Testing::Tap(app, kCentre);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_THAT(UISounds(), ElementsAre("High"));
}

TEST_F(ButtonTest, OtherButtonsFingersAndAButtonThatIsNotInteractableAreIgnored) {
  const auto button = MakeButton();
  Testing::Click(app, kCentre, MouseButton::Right);
  Testing::Click(app, kCentre, MouseButton::Middle);
  // Finger 0 goes down away from the button first, so that the touch on the button is a second
  // finger.
  Testing::Press(app, {10, 10}, 0);
  Testing::Press(app, kCentre, 1);
  Testing::Release(app, kCentre, 1);
  Testing::Release(app, {10, 10}, 0);
  button->SetButtonInteractable(false);
  Testing::Tap(app, kCentre);
  EXPECT_EQ(Clicks(), 0);
  EXPECT_THAT(UISounds(), IsEmpty());
}

TEST_F(ButtonTest, WithoutASoundTheScriptIsStillCalled) {
  MakeButton(R"(, "m_ClickSoundName": "")");
  Testing::Tap(app, kCentre);
  EXPECT_EQ(Clicks(), 1);
  EXPECT_THAT(UISounds(), IsEmpty());
}

TEST_F(ButtonTest, AScriptErrorIsLoggedAfterTheSoundAndLaterClicksStillWork) {
  MakeButton();
  // The count goes up before the error is raised, so it shows that the handler ran even though it
  // failed.
  app.Lua().DoString("button.OnClicked = function() clicks = clicks + 1 error('boom') end");
  Testing::Tap(app, kCentre);
  const auto errors = app.TakeErrors();
  ASSERT_EQ(errors.size(), 1);
  EXPECT_THAT(errors[0], testing::StartsWith("UIButton OnButtonCLicked error: "));
  EXPECT_THAT(errors[0], testing::HasSubstr("boom"));
  EXPECT_THAT(UISounds(), ElementsAre("High"));
  // The second tap fails in the same way. Its error is taken off the list, and the count of 2
  // proves that the first failure did not disconnect the handler.
  Testing::Tap(app, kCentre);
  app.TakeErrors();
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(ButtonTest, ScriptListenersHearOnlyAcceptedClicks) {
  const auto button = MakeButton();
  app.Lua().DoString("heard = 0 listener = function() heard = heard + 1 end button.onClick:Add(listener)");
  // The right click is refused, the first tap is heard, and the second comes after the removal.
  // That leaves 1 for the listener, while OnClicked counts both taps.
  Testing::Click(app, kCentre, MouseButton::Right);
  Testing::Tap(app, kCentre);
  app.Lua().DoString("button.onClick:Remove(listener)");
  Testing::Tap(app, kCentre);
  EXPECT_EQ(app.Lua().Globals().Get<int>("heard"), 1);
  EXPECT_EQ(Clicks(), 2);

  // Kept by a script, the listeners reach nothing once the wrapped button is gone.
  app.Lua().DoString("kept = button.onClick");
  // Only the wrapped Button goes; the widget and the script's reference to its listeners remain.
  // Adding must then be harmless and leave the count at 0.
  DestroyImmediate(button->GetComponent<Button>());
  app.Step();
  EXPECT_EQ(app.LuaError("kept:Add(listener) assert(kept.Count == 0)"), "no error");
}

TEST_F(ButtonTest, APressShrinksAndAReleaseReturns) {
  const auto button = MakeButton();
  Testing::Press(app, kCentre);
  app.StepSeconds(0.3);
  EXPECT_NEAR(Scale(button), 0.95f, 1e-4);
  Testing::Release(app, kCentre);
  app.StepSeconds(0.15);
  EXPECT_NEAR(Scale(button), 1, 1e-4);

  // Disabling it while pressed puts it back at once.
  Testing::Press(app, kCentre);
  app.StepSeconds(0.1);
  button->SetButtonEnabled(false);
  // Compared exactly, unlike the checks above, because the scale is set outright here and not
  // reached by an animation.
  EXPECT_EQ(Scale(button), 1);
}

TEST_F(ButtonTest, ABackScaleReturnsByItselfAfterAQuickTap) {
  const auto button = MakeButton(R"(, "m_BackScale": true, "m_ScaleDuration": 0.1)");
  Testing::Tap(app, kCentre);
  // The finger is already up, yet the shrinking still shows at 0.1 s. By 0.4 s in all the button
  // has come back without any further input.
  app.StepSeconds(0.1);
  EXPECT_LT(Scale(button), 1);
  app.StepSeconds(0.3);
  EXPECT_NEAR(Scale(button), 1, 1e-4);
}

TEST_F(ButtonTest, AGrayButtonThatIsNotInteractableStillShrinks) {
  const auto button = MakeButton(R"(, "m_GrayEffect": true)");
  // Without the gray effect's setting this test would not apply: here the press is still animated,
  // but the release must not count as a click.
  button->SetButtonInteractable(false);
  Testing::Press(app, kCentre);
  app.StepSeconds(0.3);
  EXPECT_NEAR(Scale(button), 0.95f, 1e-4);
  Testing::Release(app, kCentre);
  EXPECT_EQ(Clicks(), 0);
}

TEST_F(ButtonTest, LabelSelectionAndDisabledPictureFollowTheScript) {
  // Both references name the same child, so one node shows the effect of selection and of the
  // disabled picture in turn.
  const auto button =
      MakeButton(R"(, "m_ActiveGraphic": {"ref": "Selected"}, "m_disEnableImage": {"ref": "Selected"})");
  app.Lua().DoString(R"(button:SetText("Go") button:SetFontSize(20) button:SetSelected(true))");
  const auto label = button->GetGameObject()->GetComponentInChildren<UIText>(true);
  EXPECT_EQ(label->GetText(), "Go");
  EXPECT_EQ(label->FontSize(), 20);
  const auto selected = button->GetTransform()->Find("Selected")->GetGameObject();
  EXPECT_TRUE(selected->IsActiveSelf());
  // The child now acts as the disabled picture, so making the button interactable hides it
  // although the button is still selected.
  button->SetButtonInteractable(true);
  EXPECT_FALSE(selected->IsActiveSelf());
  button->SetButtonInteractable(false);
  EXPECT_TRUE(selected->IsActiveSelf());
}

TEST_F(ButtonTest, ABeforeItWakesAKeyDoesNothing) {
  // The holder is inactive, so the button inside it has not woken when the first key is set.
  const auto holder = app.Spawn(R"({"name": "holder", "active": false, "rect": {},
      "children": [{"name": "button", "rect": {}, "components": [{"type": "Button"}, {"type": "UIButton"}],
                    "children": [{"name": "Label", "rect": {}, "components": [{"type": "TextMesh"}, {"type": "UIText"}]}]}]})",
                                canvas->GetTransform());
  const auto button = holder->GetTransform()->Find("button")->GetGameObject()->GetComponent<UIButton>();
  button->SetKey("key");
  const auto label = button->GetGameObject()->GetComponentInChildren<UIText>(true);
  // The first key left the label alone. The same call takes effect once the holder is active, so a
  // key set too early has to be set again.
  EXPECT_FALSE(label->m_AutoLocalize);
  holder->SetActive(true);
  button->SetKey("key");
  EXPECT_TRUE(label->m_AutoLocalize);
  EXPECT_EQ(label->m_Key, "key");
}

}  // namespace
}  // namespace Engine
