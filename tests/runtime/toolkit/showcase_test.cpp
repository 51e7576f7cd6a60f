/*
 * Checks the application's own "Toolkit" scene, both what it draws and how its controls answer.
 * The fixture's tests step a TestApp and post gestures at points looked up by object path. The
 * last test instead runs a real Application in a window on a virtual display, with clicks and keys
 * sent from outside. Points have y counted up from the bottom of the screen. The fixture's
 * constructor steps until the scene has settled, as positions are read from its layout.
 */
#include "runtime/os/screen.h"
#include "runtime/toolkit/controls/dropdown.h"
#include "runtime/toolkit/controls/scroll_rect.h"
#include "runtime/toolkit/controls/toggle.h"
#include "runtime/toolkit/text/input_field.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"
#include "tests/support/virtual_display.h"
#include "tests/support/wait_limit.h"

// The scene "Toolkit" of the application itself.
namespace Runtime {
namespace {

using namespace Testing;
using testing::ElementsAre;

const Path kContent = Path(ZUVI_SOURCE_DIR) / "content";
constexpr Color32 kPage{0xEE, 0xF1, 0xF6};
constexpr Color32 kAccent{0x3D, 0x6C, 0xD0};

template <class T = Widget>
Handle<T> Find(std::string_view path) {
  return GameObject::Find(path)->GetComponent<T>();
}

Vector2 MiddleOf(std::string_view path) { return Find(path)->ScreenRect().Center(); }

class ShowcaseTest : public testing::Test {
 protected:
  ShowcaseTest() {
    app.StepUntilIdle();
    app.Step();
  }
  // The body runs before `app` is destroyed, so its errors can still be taken. One left over fails
  // a test whose own checks all held.
  ~ShowcaseTest() override { EXPECT_THAT(app.TakeErrors(), ElementsAre()); }

  static Color32 ColorAt(const Bitmap& screen, Vector2 point) {
    return screen.Pixel(ToInteger(point.x), ToInteger(point.y));
  }

  TestApp app{{.app = kContent, .scene = "Toolkit"}};
};

TEST_F(ShowcaseTest, ItIsLaidOutDrawnAndScrolls) {
  const Bitmap screen = SaveScreenshot("toolkit");
  const Rect list = Find("List")->ScreenRect();
  EXPECT_THAT(screen.Pixel(10, 700), IsColor(kPage));
  EXPECT_THAT(ColorAt(screen, MiddleOf("Sliced/Picture")), IsColor(kAccent));
  EXPECT_THAT(ColorAt(screen, MiddleOf("Prologue/Badge")), IsColor(kAccent));
  // The entries go on below the list, and are clipped.
  EXPECT_LT(MiddleOf("Homecoming").y, list.y);
  EXPECT_THAT(ColorAt(screen, {list.Center().x, list.y - 5}), IsColor(Color::White()));

  // Pulls the content up from just inside the list's lower edge. The two seconds let it come to
  // rest before the edges are compared.
  Drag(app, {list.Center().x, list.y + 10}, {list.Center().x, 1400});
  app.StepSeconds(2);
  EXPECT_NEAR(Find("Homecoming")->ScreenRect().y, list.y, 0.1);
}

TEST_F(ShowcaseTest, TheDropdownOpensInFrontAndClosesOnAChoiceOrBesideIt) {
  const auto dropdown = Find<Dropdown>("Language");
  std::vector<int> heard;
  dropdown->OnValueChanged.Add([&](int index) { heard.push_back(index); });
  Tap(app, MiddleOf("Language"));
  ASSERT_TRUE(dropdown->GetTransform()->Find("Dropdown List")->GetComponent<ScrollRect>());
  EXPECT_EQ(Find("Dropdown List")->GetRect().height, 3 * 56 + 16);
  SaveScreenshot("toolkit-dropdown");

  Tap(app, MiddleOf("Item 2"));
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->CaptionText()->GetText(), "日本語");

  Tap(app, MiddleOf("Language"));
  EXPECT_TRUE(Find<Toggle>("Item 2")->IsOn());
  // The open list takes this tap: it closes, and the field under the finger gains no focus.
  Tap(app, MiddleOf("Name"));
  EXPECT_FALSE(dropdown->IsExpanded() || Find<InputField>("Name")->IsFocused());

  // From 2, the value goes to 1 silently, then to 1 again, which is no change. The -7 is brought
  // up to 0 and heard. With the options gone, 3 changes nothing, so 2 from the tap and this 0 are
  // all that is heard.
  dropdown->SetValueWithoutNotify(1);
  dropdown->SetValue(1);
  dropdown->SetValue(-7);
  dropdown->ClearOptions();
  dropdown->SetValue(3);
  EXPECT_THAT(heard, ElementsAre(2, 0));
  EXPECT_EQ(dropdown->CaptionText()->GetText(), "");
}

TEST_F(ShowcaseTest, TheDropdownOpensUpwardWithoutRoomBelowAndRefusesABadTemplate) {
  const auto dropdown = Find<Dropdown>("Language");
  dropdown->GetTransform()->SetPosition({300, 50});
  dropdown->Show();
  EXPECT_GT(Find("Dropdown List")->ScreenRect().y, dropdown->ScreenRect().YMax());

  // No step lies between this and the check, so disabling has to take the list and its blocker
  // away at once.
  dropdown->SetEnabled(false);
  EXPECT_FALSE(GameObject::Find("Dropdown List") || GameObject::Find("Dropdown Blocker"));
  dropdown->SetEnabled(true);
  dropdown->SetTemplate(dropdown->CaptionText()->GetRectTransform());
  EXPECT_THAT([&] { dropdown->Show(); }, testing::ThrowsMessage<Error>(testing::HasSubstr("needs a toggle")));
}

TEST(ShowcaseWindowTest, RealClicksAndKeysWorkTheInputFieldAndTheButton) {
  // Declared before the application, so that the display and the data folder outlive it.
  const VirtualDisplay display;
  const TempFolder data;
  Application application({.app = kContent, .data = data.Path(), .scene = "Toolkit"});
  // Runs at least one frame, then goes on until the condition holds or the time is up. Asking once
  // more at the end makes a timeout come back as false.
  const auto runUntil = [&](auto done) {
    const WaitLimit limit;
    do {
      application.RunFrame(0.01);
    } while (!done() && !limit.Passed());
    return done();
  };
  const auto click = [&](std::string_view path) {
    const Vector2 point = MiddleOf(path);
    // The window counts y down from its top, hence the subtraction from the screen's height.
    display.Do(fmt::format("search --name Zuvi windowfocus --sync mousemove --window %1 {} {} click 1",
                           ToInteger(point.x), ToInteger(Screen::Size().y - point.y)));
  };
  ASSERT_TRUE(runUntil([] { return bool(GameObject::Find("Name")); }));
  const auto field = Find<InputField>("Name");

  click("Name");
  ASSERT_TRUE(runUntil([&] { return field->IsFocused(); }));
  display.Do("key M i x BackSpace r a");
  EXPECT_TRUE(runUntil([&] { return field->GetText() == "Mira"; })) << field->GetText();
  click("Clear");
  EXPECT_TRUE(runUntil([&] { return field->GetText().empty(); }));
  EXPECT_FALSE(field->IsFocused());

  // Typed as a person types: a space key makes a blank, and a letter beyond ASCII arrives as the window's text.
  display.UseKeyboardLayout("de");
  // Clearing took the focus away, so the field needs another click before it hears any typing.
  click("Name");
  ASSERT_TRUE(runUntil([&] { return field->IsFocused(); }));
  display.Do("type --delay 30 'Hello wörld'");
  EXPECT_TRUE(runUntil([&] { return field->GetText() == "Hello wörld"; })) << field->GetText();
  EXPECT_EQ(field->TextComponent()->GetText(), "Hello wörld");
}

}  // namespace
}  // namespace Runtime
