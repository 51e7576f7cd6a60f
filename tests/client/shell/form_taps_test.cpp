#include "runtime/os/files.h"
#include "runtime/scene/transform.h"
#include "runtime/toolkit/controls/selectable.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "tests/client/shell/sample_game_fixture.h"
#include "tests/support/gestures.h"
#include "tests/support/test_app.h"

namespace Testing {
namespace {

using namespace Runtime;

const Path kContent = Path(ZUVI_SOURCE_DIR) / "content";

// A graphic that takes taps though it belongs to no control, drawn over a control that it overlaps: a tap on what
// looks like the control reaches the graphic instead.
struct Thief {
  std::string graphic;
  std::string control;
};

void PrintTo(const Thief& thief, std::ostream* stream) { *stream << thief.graphic << " over " << thief.control; }

std::string PathOf(const Handle<Transform>& transform, const Handle<Transform>& root) {
  std::string path = transform->GetGameObject()->Name();
  for (auto up = transform->Parent(); up && up != root; up = up->Parent()) {
    path = up->GetGameObject()->Name() + "/" + path;
  }
  return path;
}

// In the order they are drawn, which is the order of the tree: what comes later lies on top.
void Collect(const Handle<Transform>& node, std::vector<Handle<Transform>>& drawn) {
  if (!node->GetGameObject()->IsActiveInHierarchy()) return;
  drawn.push_back(node);
  for (int i = 0; i < node->ChildCount(); ++i) Collect(node->GetChild(i), drawn);
}

std::vector<Thief> ThievesOf(const Handle<GameObject>& form) {
  std::vector<Handle<Transform>> drawn;
  Collect(form->GetTransform(), drawn);
  std::vector<Handle<Selectable>> controls;
  std::vector<Thief> thieves;
  for (const auto& node : drawn) {
    const auto object = node->GetGameObject();
    if (const auto control = object->GetComponent<Selectable>()) controls.push_back(control);
    const auto graphic = object->GetComponent<Graphic>();
    if (!graphic || !graphic->IsRaycastTarget() || object->GetComponentInParent<Selectable>()) continue;
    for (const auto& control : controls) {
      if (control->GetTransform()->IsChildOf(*node)) continue;
      if (!graphic->ScreenRect().Overlaps(control->ScreenRect())) continue;
      thieves.push_back({PathOf(node, form->GetTransform()), PathOf(control->GetTransform(), form->GetTransform())});
    }
  }
  return thieves;
}

// Every form of the sample and of the application's own screens, laid out on a phone as it ships.
TEST(FormTemplatesTest, NoDecorationDrawnOverAControlTakesItsTaps) {
  TestApp app({.app = kContent, .settings = {{"mode", "editor"}}, .scene = "Widgets"});
  const auto group = GameObject::Find("Framework/UI/Canvas/Normal");
  ASSERT_TRUE(group);
  int forms = 0;
  for (const Path& folder : {kContent / "Assets/Main/Prefab/UI", kContent / "Builtin/UI"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (entry.path().extension() != ".prefab") continue;
      SCOPED_TRACE(entry.path().lexically_relative(kContent).string());
      const auto form = app.Spawn(ReadFile(entry.path()), group->GetTransform());
      app.StepDrawn();
      EXPECT_THAT(ThievesOf(form), testing::IsEmpty());
      DestroyImmediate(form);
      ++forms;
    }
  }
  EXPECT_GE(forms, 20);
}

// The words "tap to start" and the glow around them lie over the login button, and look like it: a tap on either
// logs in, the first time and after a restart.
TEST_F(SampleGameTest, ATapOnTheStartWordsOrOnTheirGlowLogsIn) {
  ToLoginPrompt();
  const auto rectOf = [](std::string_view path) {
    return GameObject::Find(path)->GetComponent<Graphic>()->ScreenRect();
  };
  const auto tapOn = [&](std::string_view part, bool besideTheWords) {
    app->StepUntil([&] { return OnTop(kLoginButton); });
    app->StepDrawn();
    const Rect words = rectOf("m_goLoginsStart");
    const Vector2 point = rectOf(part).Center() + Vector2(0, besideTheWords ? words.height : 0);
    ASSERT_TRUE(rectOf(part).Contains(point) && words.Contains(point) != besideTheWords) << part;
    Testing::Tap(*app, point);
    app->StepUntil([&] { return Shows(kMainPage); });
  };
  tapOn("m_goLoginsStart", false);
  Restart();
  tapOn("m_goLoginIcon", true);
  EXPECT_THAT(app->TakeErrors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Testing
