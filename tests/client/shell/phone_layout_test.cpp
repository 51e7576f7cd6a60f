#include "client/platform/platform_component.h"
#include "client/shell/game_main.h"
#include "runtime/os/screen.h"
#include "runtime/scene/transform.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/text/label.h"
#include "tests/client/shell/sample_game_fixture.h"
#include "tests/support/pixels.h"

namespace Testing {
namespace {

using namespace Runtime;

// The screens that players hold: in pixels, with what a notch and the home indicator take.
struct Phone {
  const char* name;
  int width;
  int height;
  Screen::Insets insets;
};

const Phone kPhones[] = {
    {"sixteen_by_nine", 750, 1334, {}},
    {"notched", 750, 1624, {.bottom = 68, .top = 88}},
    {"tablet", 1536, 2048, {}},
    {"twenty_by_nine", 1080, 2400, {}},
};

void PrintTo(const Phone& phone, std::ostream* stream) { *stream << phone.name; }

// A part that a player sees and may tap, where it lies on the screen.
struct Part {
  std::string name;
  Handle<Widget> widget;
  Rect rect;
};

std::string Describe(const Part& part) {
  return fmt::format("{} at ({}, {}) {} x {}", part.name, part.rect.x, part.rect.y, part.rect.width, part.rect.height);
}

// What a form shows: the graphics of `panels` below it, and its buttons but for the one, if any, that is its ground
// (tap anywhere to start), which all else lies on.
struct Form {
  std::string name;
  std::vector<std::string> panels;
  std::string ground;
};

std::vector<Part> PartsOf(const Form& form) {
  const auto root = GameObject::Find(form.name);
  if (!root) throw Error("No form {} shows.", form.name);
  std::vector<Part> parts;
  for (const auto& button : root->GetComponentsInChildren<Button>()) {
    if (button->GetGameObject()->Name() == form.ground) continue;
    parts.push_back({button->GetGameObject()->Name(), button, button->ScreenRect()});
  }
  for (const std::string& path : form.panels) {
    const auto panel = root->GetTransform()->Find(path);
    if (!panel || !panel->GetGameObject()->IsActiveInHierarchy()) continue;
    const auto graphic = panel->GetGameObject()->GetComponent<Graphic>();
    if (!graphic) throw Error("{} of {} shows nothing.", path, form.name);
    parts.push_back({path, graphic, graphic->ScreenRect()});
  }
  return parts;
}

bool Nested(const Part& a, const Part& b) {
  return a.widget->GetTransform()->IsChildOf(*b.widget->GetTransform()) ||
         b.widget->GetTransform()->IsChildOf(*a.widget->GetTransform());
}

// A tap anywhere on a button, but for a rim where rounded corners may let it pass, reaches the button.
void ExpectTappable(const Part& part) {
  const auto button = part.widget->GetTransform();
  for (const float u : {0.1f, 0.5f, 0.9f}) {
    for (const float v : {0.15f, 0.5f, 0.85f}) {
      const Vector2 point = part.rect.Min() + part.rect.Size() * Vector2(u, v);
      const auto hit = EventSystem::Current()->TopmostHit(point).object;
      EXPECT_TRUE(hit && hit->GetTransform()->IsChildOf(*button))
          << Describe(part) << " is covered at (" << point.x << ", " << point.y << ") by "
          << (hit ? hit->Name() : "nothing");
    }
  }
}

// Every text of the form is whole in its box: no line runs out of it, no wrapped line falls below it.
void ExpectTextsFit(std::string_view form) {
  for (const auto& label : GameObject::Find(form)->GetComponentsInChildren<Label>()) {
    if (label->GetText().empty()) continue;
    const Vector2 box = label->GetRect().Size();
    const std::string name = label->GetGameObject()->Name() + " of " +
                             label->GetTransform()->Parent()->GetGameObject()->Name() + ": " + label->GetText();
    if (!label->GenerationSettings().format.wraps) EXPECT_LE(label->PreferredWidth(), box.x + 1) << name;
    EXPECT_LE(label->PreferredHeight(), box.y + 1) << name;
  }
}

// The screen less the strips that the platform layer reports, by which the launch insets the forms' groups.
Rect ReportedSafeArea() {
  const auto [top, bottom] = GamePlay::GameMain::Platform->GetTopAndBottomPx();
  return Rect::FromMinMax({0, bottom}, Screen::Size() - Vector2(0, top));
}

// Nothing leaves the safe area, no two parts cover each other, each button takes the taps on it and each text fits.
void ExpectLaidOut(const Form& form) {
  const auto parts = PartsOf(form);
  ASSERT_FALSE(parts.empty()) << form.name;
  const Rect safe = ReportedSafeArea();
  for (const Part& part : parts) {
    EXPECT_FALSE(part.rect.IsEmpty()) << Describe(part);
    EXPECT_TRUE(part.rect.XMin() >= safe.XMin() - 1 && part.rect.YMin() >= safe.YMin() - 1 &&
                part.rect.XMax() <= safe.XMax() + 1 && part.rect.YMax() <= safe.YMax() + 1)
        << Describe(part) << " leaves the safe area";
    if (part.widget.As<Button>()) ExpectTappable(part);
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    for (size_t j = i + 1; j < parts.size(); ++j) {
      if (Nested(parts[i], parts[j])) continue;
      EXPECT_FALSE(parts[i].rect.Overlaps(parts[j].rect)) << Describe(parts[i]) << " overlaps " << Describe(parts[j]);
    }
  }
  ExpectTextsFit(form.name);
}

const Form kMainScreen = {"main_page(Clone)", {"Page/Title", "Page/Name", "Page/Reply", "Page/Push"}};
const Form kLogin = {"main_login(Clone)", {"Logo", "Title", "Version"}};
const Form kBuiltinLogin = {"ui_login(Clone)", {"Lamp", "Title", "Version"}};
const Form kLoginGroup = {
    "main_login_logingroup(Clone)", {"Tagline", "m_goLoginsStart", "Agreement/m_txtAgree"}, "m_goLoginButton"};

class PhoneLayoutTest : public SampleGameTest, public testing::WithParamInterface<Phone> {
 protected:
  PhoneLayoutTest() {
    const Phone& phone = GetParam();
    settings["screen.width"] = std::to_string(phone.width);
    settings["screen.height"] = std::to_string(phone.height);
    settings["screen.insets.bottom"] = fmt::format("{}", phone.insets.bottom);
    settings["screen.insets.top"] = fmt::format("{}", phone.insets.top);
  }

  void Look(const Form& form) {
    app->StepDrawn();
    SaveScreenshot(fmt::format("phone_{}_{}", GetParam().name, form.name.substr(0, form.name.find('('))));
  }
};

TEST_P(PhoneLayoutTest, TheLoginAndMainScreensFitTheScreen) {
  ToLoginPrompt();
  ASSERT_EQ(Screen::Size(), Vector2(GetParam().width, GetParam().height));
  // The first time, before the bundles are in, the application's own login screen holds the prompt.
  Look(kBuiltinLogin);
  ExpectLaidOut(kBuiltinLogin);
  ExpectLaidOut(kLoginGroup);

  TapWhenShown(kLoginButton);
  app->StepUntil([&] { return OnTop("m_btnEcho"); });
  Look(kMainScreen);
  ExpectLaidOut(kMainScreen);

  // Every later time the bundles' own.
  Restart();
  app->StepUntil([&] { return OnTop(kLoginButton); });
  Look(kLogin);
  ExpectLaidOut(kLogin);
  ExpectLaidOut(kLoginGroup);
  EXPECT_THAT(app->TakeErrors(), testing::IsEmpty());
}

// A desktop window that is dragged to another shape while the main screen is open: the canvas keeps the match it chose
// at the start, so the screen that was drawn for a phone now has a tablet's height, or a tall phone's.
TEST_F(SampleGameTest, TheMainScreenFollowsAWindowThatIsResizedUnderIt) {
  ToMainScreen();
  app->StepUntil([&] { return OnTop("m_btnEcho"); });
  const struct {
    const char* name;
    int width;
    int height;
  } windows[] = {{"three_by_four", 750, 1000}, {"twenty_one_by_nine", 640, 1493}, {"narrow", 500, 1000}};
  for (const auto& window : windows) {
    SCOPED_TRACE(window.name);
    Screen::SetDisplaySize(window.width, window.height);
    app->Step(2);
    app->StepDrawn();
    SaveScreenshot(fmt::format("window_{}_main_page", window.name));
    ExpectLaidOut(kMainScreen);
  }
  EXPECT_THAT(app->TakeErrors(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Phones, PhoneLayoutTest, testing::ValuesIn(kPhones),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Testing
