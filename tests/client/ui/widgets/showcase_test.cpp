/*
 * Runs the real showcase scene and checks it as a player would meet it: by pixels, by taps and
 * typing, and by the texts it shows in three languages. The fixture loads the scene, insets its
 * group and registers two red-dot logics from Lua before any test body starts. The tests then
 * reach widgets by their path below the form, so renaming or moving a node in the scene breaks
 * them. Screenshots are saved along the way, and only the first test reads pixels from one.
 */
#include "client/platform/platform_component.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/red_dots/red_dot_component.h"
#include "client/ui/framework/red_dots/red_dot_item.h"
#include "client/ui/framework/widgets/ui_button.h"
#include "client/ui/framework/widgets/ui_input.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "client/ui/framework/widgets/ui_toggle.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/controls/dropdown.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/text/text.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/ui/widgets/dictionary.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace Engine {
namespace {

using namespace Runtime;
using GamePlay::GameMain;
using Testing::IsColor;

constexpr Color32 kBackdrop{0x1F, 0x2A, 0x3C};
constexpr Color32 kHeader{0x3D, 0x6C, 0xD0};
constexpr Color32 kRed{0xE5, 0x48, 0x4D};
constexpr int kNotch = 88;

// The showcase scene of the content on a phone with a notch, its group moved below the notch as the launch does, with
// red-dot logics for mail (a dot) and gifts (three).
class ShowcaseTest : public testing::Test {
 protected:
  // The app is a member, so the scene is already loaded when this body runs and the form can be
  // found by its path.
  ShowcaseTest() {
    GameMain::InitBuiltinComponents();
    form = GameObject::Find("Framework/UI/Canvas/Normal/Widgets");
    const auto [top, bottom] = GameMain::Platform->GetTopAndBottom();
    // Offsets grow upwards, so the top inset is negated to pull the upper edge down, while the
    // bottom one lifts the lower edge as it is.
    form->GetTransform()->Parent().As<RectTransform>()->SetOffsets({0, bottom}, {0, -top});

    app.Lua().Globals().Set("RedDots", GameMain::RedDot.Get());
    // Each turn of a Lua loop has its own id and number, so the closures keep the values of their
    // turn: logic 1 answers 0 and logic 2 answers 3. The order of pairs doesn't matter, as each
    // logic is created and notified in the same turn.
    app.Lua().DoString(R"(
      for id, number in pairs({ [1] = 0, [2] = 3 }) do
        RedDots:CreateRedDot({ GetId = function() return id end, WillUpdate = function() return false end,
                               WillShow = function() return true end, OnInit = function() end,
                               OnUpdate = function() end, GetNumber = function() return number end })
        RedDots:NotifyAll(id)
      end)");
    app.Step(3);
  }

  template <class T>
  Handle<T> Find(std::string_view path) const {
    // The node is used without a check, so the path must name one that exists below the form.
    return form->GetTransform()->Find(path)->GetGameObject()->GetComponent<T>();
  }
  Vector2 CentreOf(std::string_view path) const { return Find<Graphic>(path)->ScreenRect().Center(); }

  // Declared before form, so the app outlives the handle into its scene.
  Testing::TestApp app{{.app = ZUVI_SOURCE_DIR "/content",
                        .settings = {{"mode", "editor"}, {"screen.insets.bottom", std::to_string(kNotch)}},
                        .scene = "Widgets"}};
  Handle<GameObject> form;
};

TEST_F(ShowcaseTest, TheHeaderStaysBelowTheNotchWhileTheBackdropCoversIt) {
  const Bitmap picture = Testing::SaveScreenshot("widgets_notch");
  const int height = picture.Height();
  // Rows count from the bottom: height - 44 lies in the middle of the notch's band, and height -
  // 98 in the next check lies ten rows below its edge.
  EXPECT_THAT(picture.Pixel(700, height - kNotch / 2), IsColor(kBackdrop));
  EXPECT_THAT(picture.Pixel(700, height - kNotch - 10), IsColor(kHeader));
  EXPECT_EQ(Find<UIText>("Header/txtTitle")->GetText(), "<b>Widgets</b> · 控件 · ウィジェット");

  // Mail shows a dot; gifts show their number in its place.
  const Vector2 mail = CentreOf("Page/Buttons/Row/btnOpen/Badge/Dot");
  EXPECT_THAT(picture.Pixel(static_cast<int>(mail.x), static_cast<int>(mail.y)), IsColor(kRed));
  EXPECT_FALSE(form->GetTransform()->Find("Page/Buttons/Row/btnChosen/Badge/Dot")->GetGameObject()->IsActiveSelf());
  EXPECT_EQ(Find<UIText>("Page/Buttons/Row/btnChosen/Badge/Number/Count")->GetText(), "3");
}

TEST_F(ShowcaseTest, EveryWidgetAnswersThePlayer) {
  Testing::Tap(app, CentreOf("Page/Switches/Row/tglVoice/Box"));
  EXPECT_TRUE(Find<UIToggle>("Page/Switches/Row/tglVoice")->GetToggleState());
  EXPECT_FALSE(Find<UIToggle>("Page/Switches/Row/tglMusic")->GetToggleState());
  EXPECT_TRUE(form->GetTransform()->Find("Page/Switches/Row/tglMusic/State/Off")->GetGameObject()->IsActiveSelf());

  // The tap gives the field the focus, without which the typed text would have nowhere to go.
  Testing::Tap(app, CentreOf("Page/Entry/Row/iptName"));
  // The game's own rules for names take the blanks out of what the field receives whole.
  Testing::TypeText(app, "港 町 Harbour");
  EXPECT_EQ(Find<UIInput>("Page/Entry/Row/iptName")->GetText(), "港町Harbour");
  // The count is of characters, not bytes: two ideographs and seven letters make 9, where UTF-8
  // would need 13 bytes.
  EXPECT_EQ(Find<Text>("Page/Entry/Row/iptName/Count")->GetText(), "9<color=#B3ADAD>/12</color>");

  // Nothing below checks the gray button; it is there to be seen in the screenshot.
  Find<UIButton>("Page/Buttons/Row/btnGray")->SetGray(true);
  app.StepSeconds(2);
  EXPECT_TRUE(Find<UIText>("Page/Text/News/MaskContainer/txtNews")->IsScrolling());
  Testing::Tap(app, CentreOf("Page/Entry/Row/drpLanguage"));
  app.Step(2);
  EXPECT_TRUE(Find<Dropdown>("Page/Entry/Row/drpLanguage")->IsExpanded());
  Testing::SaveScreenshot("widgets_used");
}

TEST_F(ShowcaseTest, ItsTextsFollowTheLanguageOnceTheyAreGivenTheirKeys) {
  using Framework::Language;
  // The position of a key is also the position of its word in every list below, so a list must
  // have as many words as there are keys. The checks at the end rely on this too: 0 is the title
  // and 11 the voice label.
  const std::vector<std::string> keys = {"title", "text",   "buttons", "entry",  "switches", "panel",
                                         "open",  "chosen", "gray",    "locked", "music",    "voice"};
  const std::map<Language, std::vector<std::string>> words = {
      {Language::English,
       {"<b>Widgets</b>", "TEXT", "BUTTONS", "ENTRY", "SWITCHES", "PINCH AND DRAG", "Open", "Chosen", "Gray", "Locked",
        "Music", "Voice"}},
      {Language::ChineseSimplified,
       {"<b>控件</b>", "文本", "按钮", "输入", "开关", "缩放与拖动", "打开", "已选", "灰色", "锁定", "音乐", "语音"}},
      {Language::Japanese,
       {"<b>ウィジェット</b>", "テキスト", "ボタン", "入力", "スイッチ", "ピンチとドラッグ", "開く", "選択中", "グレー",
        "ロック", "音楽", "音声"}}};
  std::map<Language, Testing::Dictionary::Texts> texts;
  for (const auto& [language, list] : words) {
    // For i = 0 in English this stores "<b>Widgets</b>" under "showcase.title".
    for (size_t i = 0; i < keys.size(); ++i) texts[language]["showcase." + keys[i]] = list[i];
  }
  Loc::Instance()->CurrentLang = Language::English;
  Loc::Instance()->SetLocalizer(std::make_shared<Testing::Dictionary>(texts));
  // Without a dictionary the showcase shows its own texts; with one, each label follows its key.
  for (const auto& text : form->GetComponentsInChildren<UIText>(true)) {
    // Setting a label's own key again makes it look the text up in the new dictionary. Labels
    // without a key keep what the scene gave them.
    if (!text->m_Key.empty()) text->SetKey(text->m_Key);
  }
  const auto title = Find<UIText>("Header/txtTitle");
  for (const auto& [language, name] : {std::pair{Language::English, "en"}, std::pair{Language::ChineseSimplified, "zh"},
                                       std::pair{Language::Japanese, "ja"}}) {
    Testing::Dictionary::Switch(language);
    app.Step(2);
    EXPECT_EQ(title->GetText(), words.at(language)[0]);
    EXPECT_EQ(Find<UIText>("Page/Switches/Row/tglVoice/Label")->GetText(), words.at(language)[11]);
    Testing::SaveScreenshot(fmt::format("widgets_{}", name));
  }
}

}  // namespace
}  // namespace Engine
