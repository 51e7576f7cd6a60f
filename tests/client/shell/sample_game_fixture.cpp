/*
 * Brings the sample game to its login prompt or main screen and gives the tests a player's eyes
 * and hands. Objects are looked up by path at each call, so nothing is held across a scene change
 * or restart.
 */
#include "tests/client/shell/sample_game_fixture.h"

#include "client/ui/framework/widgets/ui_text.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "tests/support/gestures.h"

namespace Testing {

using namespace Runtime;

SampleGameTest::SampleGameTest() {
  // Drops the assets set up so far, so that the copied content folder is what gets published.
  assets.clear();
  std::filesystem::copy(Path(ZUVI_SOURCE_DIR) / "content/Assets", folder / "content/Assets",
                        std::filesystem::copy_options::recursive);
}

void SampleGameTest::ToLoginPrompt() {
  Publish();
  Launch();
  StepUntilProcedure("UpdateResources");
  PressDialog(3);
  app->StepUntil([&] { return OnTop(kLoginButton); });
}

void SampleGameTest::ToMainScreen() {
  ToLoginPrompt();
  TapWhenShown(kLoginButton);
  app->StepUntil([&] { return Shows(kMainPage); });
}

bool SampleGameTest::Shows(std::string_view path) {
  const auto object = GameObject::Find(path);
  return object && object->IsActiveInHierarchy();
}

bool SampleGameTest::OnTop(std::string_view path) {
  if (!Shows(path)) return false;
  // The hit may be a label inside the button, so a descendant counts as well.
  const auto top = EventSystem::Current()->TopmostHit(MiddleOf(path)).object;
  return top && top->GetTransform()->IsChildOf(*GameObject::Find(path)->GetTransform());
}

void SampleGameTest::TapWhenShown(std::string_view path) {
  app->StepUntil([&] { return OnTop(path); });
  app->StepDrawn();
  Testing::Tap(*app, MiddleOf(path));
}

// Needs an existing object with a Graphic; callers wait until it shows first.
Vector2 SampleGameTest::MiddleOf(std::string_view path) {
  return GameObject::Find(path)->GetComponent<Graphic>()->ScreenRect().Center();
}

// A missing object gives the same "" as an empty text, so waits can poll before a form exists.
std::string SampleGameTest::TextOf(std::string_view path) {
  const auto object = GameObject::Find(path);
  const auto text = object ? object->GetComponentInChildren<Engine::UIText>() : nullptr;
  return text ? text->GetText() : "";
}

std::vector<std::string> SampleGameTest::DialogTexts() {
  if (!Shows(kDialog)) return {};
  std::vector<std::string> texts;
  // This order is the order of the result, and hidden widgets are left out: a dialog with one
  // button gives three texts.
  for (const char* widget : {"Title", "Content", "m_btnMiddle", "m_btnLeft", "m_btnRight"}) {
    const std::string path = fmt::format("{}/Panel/{}", kDialog, widget);
    if (Shows(path)) texts.push_back(TextOf(path));
  }
  return texts;
}

}  // namespace Testing
