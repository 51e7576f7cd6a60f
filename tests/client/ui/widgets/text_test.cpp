/*
 * Checks the text widget on top of both label renderers: localisation by key, line breaks at
 * zero-width spaces, colours and tweens, script access, tappable links and the marquee for
 * overlong lines. Labels are spawned from JSON and refer to a small English and Japanese
 * dictionary held by the shared Loc instance. Much of the behaviour is deferred, so tests set a
 * text, step the app and then look at raycasts or scrolling. The marquee tests reuse the same
 * label inside a box whose width is derived from the measured text.
 */
#include "runtime/toolkit/text/text.h"

#include "client/ui/framework/widgets/ui_text.h"
#include "client/ui/framework/widgets/ui_text_scroll.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/files.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/graphics/masks.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/ui/widgets/widget_test.h"
#include "tests/support/temp_folder.h"

namespace Engine {
namespace {

using namespace Runtime;
using Framework::Language;

class TextTest : public Testing::WidgetTest {
 protected:
  // Loc is a singleton that outlives a test, and several tests leave it in Japanese. Setting the
  // language and dictionary here makes each test start in English whatever ran before it.
  TextTest() {
    Loc::Instance()->CurrentLang = Language::English;
    Loc::Instance()->SetLocalizer(std::make_shared<Testing::Dictionary>(std::map<Language, Testing::Dictionary::Texts>{
        {Language::English, {{"hello", "Hello"}, {"bye", "Goodbye"}}},
        {Language::Japanese, {{"hello", "こんにちは"}, {"bye", "さようなら"}}}}));
  }

  // The renderer text is pasted right after "type":, so it must carry its own quotes and may bring
  // further fields, as the default does with its font size. Settings follow the UIText type and
  // must start with a comma.
  Handle<UIText> Label(std::string_view settings, std::string_view renderer = R"("TextMesh", "m_FontSize": 30)",
                       Handle<Transform> parent = nullptr) {
    return Spawn<UIText>(fmt::format(R"({{"name": "label", "rect": {{"m_SizeDelta": [300, 60]}},
        "components": [{{"type": {}}}, {{"type": "UIText" {}}}]}})",
                                     renderer, settings),
                         parent);
  }
};

TEST_F(TextTest, AutoLocalisedTextFollowsTheLanguageAndCatchesUpWhenEnabledAgain) {
  const auto text = Label(R"(, "m_Key": "hello", "m_AutoLocalize": true)");
  EXPECT_EQ(text->GetText(), "Hello");

  Testing::Dictionary::Switch(Language::Japanese);
  EXPECT_EQ(text->GetText(), "こんにちは");

  // An inactive label misses the switch and keeps its Japanese text; enabling it afterwards is
  // what brings it up to date.
  text->GetGameObject()->SetActive(false);
  Testing::Dictionary::Switch(Language::English);
  EXPECT_EQ(text->GetText(), "こんにちは");
  text->GetGameObject()->SetActive(true);
  EXPECT_EQ(text->GetText(), "Hello");

  // Without a change of language, enabling leaves a text that was set by hand.
  text->SetText("by hand");
  text->GetGameObject()->SetActive(false);
  // The language is the same as when the label was disabled, so enabling has nothing to catch up
  // on. Translating on every enable would put "Hello" over the text set by hand.
  text->GetGameObject()->SetActive(true);
  EXPECT_EQ(text->GetText(), "by hand");
}

TEST_F(TextTest, AKeyIsShownAtOnceOnlyWhenTheDictionaryHasIt) {
  const auto text = Label("");
  text->SetText("before");
  text->SetKey("missing");
  EXPECT_TRUE(text->m_AutoLocalize);
  EXPECT_EQ(text->GetText(), "before");
  // On a change of language a key without an entry is shown as the text itself, whereas SetKey
  // left the old text standing.
  Testing::Dictionary::Switch(Language::Japanese);
  EXPECT_EQ(text->GetText(), "missing");

  app.Lua().Globals().Set("label", text);
  // SetKey shows its translation at once, but assigning Key afterwards only stores the new key.
  // The label therefore still reads the Japanese for "bye" until OnLocalize is called.
  app.Lua().DoString(R"(label:SetKey("bye") label.Key = "hello")");
  EXPECT_EQ(text->GetText(), "さようなら");
  app.Lua().DoString("label:OnLocalize()");
  EXPECT_EQ(text->GetText(), "こんにちは");
}

// Three conditions have to hold together: the setting is on, the renderer is a TextMesh, and it
// wraps. Each piece between the spaces is then enclosed in nobr tags, so a line can break at the
// zero-width space but not inside a piece.
TEST_F(TextTest, ZeroWidthSpacesBreakOnlyAWrappingFullLabel) {
  const std::string spaced = "one\u200Btwo";
  const auto wrapping = Label(R"(, "m_EnableZwspLineBreak": true)");
  wrapping->SetText(spaced);
  EXPECT_EQ(wrapping->GetText(), "<nobr>one</nobr>\u200B<nobr>two</nobr>");

  wrapping->GetComponent<TextMesh>()->SetWordWrapping(false);
  // The text is set again because the decision is made when it is set; turning wrapping off is not
  // expected to rewrite what is already there.
  wrapping->SetText(spaced);
  EXPECT_EQ(wrapping->GetText(), spaced);
  const auto basic = Label(R"(, "m_EnableZwspLineBreak": true)", R"("Text")");
  basic->SetText(spaced);
  EXPECT_EQ(basic->GetText(), spaced);
}

TEST_F(TextTest, WorksOnEitherLabelAndAnswersDefaultsWithout) {
  for (const char* renderer : {R"("TextMesh")", R"("Text")"}) {
    SCOPED_TRACE(renderer);
    const auto text = Label("", renderer);
    text->SetText("Words");
    text->SetFontSize(24);
    text->SetColorText("#FF000080");
    EXPECT_EQ(text->FontSize(), 24);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(text->GetColor().a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(text->GetColor().r, 1);
    text->SetColorText("not a colour");
    // A string that cannot be parsed gives the clear colour rather than leaving the earlier red in
    // place.
    EXPECT_EQ(text->GetColor(), Color::Clear());
    EXPECT_GT(text->GetPreferedHeight(), 0);
  }
  // With an Image in place of a label, setters have no effect and getters answer fixed defaults,
  // so callers need not check for a renderer first. TweenFade has nothing to fade and returns
  // null, which callers do have to expect.
  const auto bare = Label("", R"("Image")");
  bare->SetText("lost");
  bare->SetOutlineWidth(0.5f);
  EXPECT_EQ(bare->GetText(), "");
  EXPECT_EQ(bare->FontSize(), 0);
  EXPECT_EQ(bare->GetColor(), Color::White());
  EXPECT_EQ(bare->OutlineColor(), Color::White());
  EXPECT_EQ(bare->OutlineWidth(), 0);
  EXPECT_EQ(bare->TweenFade(0, 1), nullptr);
  EXPECT_EQ(bare->KillTweens(), 0);

  const auto mesh = Label("");
  mesh->SetOutlineColor(Color(0.5f, 0.25f, 1));
  // Outline colours pass through 8 bits a channel: 0.5 * 255 is 127.5, kept as 128, so what is
  // read back is about 0.502 and not 0.5.
  EXPECT_NEAR(mesh->OutlineColor().r, 128 / 255.0f, 1e-6);
  ASSERT_NE(mesh->TweenFade(0, 1), nullptr);
  // The argument true finishes the tween instead of just dropping it, so alpha jumps to its target
  // of 0 without a frame being stepped. The return value counts the tweens ended.
  EXPECT_EQ(mesh->KillTweens(true), 1);
  EXPECT_EQ(mesh->GetColor().a, 0);
}

TEST_F(TextTest, ScriptsReachEveryMember) {
  app.Lua().Globals().Set("label", Label(""));
  // Order matters inside the script. ScrollSpeed is read as the default 50 before a marquee
  // exists, and AutoScrollEnabled comes ahead of scrollThreshold and ScrollDelay because those are
  // kept only once there is one. TweenFade is last, since an earlier tween would spoil the
  // KillTweens count of 0.
  app.Lua().DoString(R"(
    label.text = "Hi" label.fontSize = 22 label.color = Host.Runtime.Color(0, 1, 0, 1)
    label.outlineWidth = 0.5 label.outlineColor = Host.Runtime.Color(1, 0, 0, 1)
    label.UpperCase = true label.AutoFont = false label.EnableZwspLineBreak = true label.AutoLocalize = true
    label.m_Key = "hello" label:OnLocalize()
    assert(label.text == "Hello" and label.fontSize == 22 and label.color.g == 1 and label.outlineWidth == 0.5)
    assert(label.outlineColor.r == 1 and label.UpperCase and not label.AutoFont and label.m_UpperCase)
    assert(label.Key == "hello" and label.m_AutoLocalize and label:GetPreferedHeight() > 0)
    assert(label.ScrollSpeed == 50 and not label.IsScrolling and label:KillTweens() == 0)
    label:SetColor("#0000FF") assert(label.color.b == 1 and label.color.r == 0)
    label.AutoScrollEnabled = true label.scrollThreshold = 9 label.ScrollDelay = 2
    assert(label.scrollThreshold == 9 and label.ScrollDelay == 2)
    label:StartAutoScroll() label:StopAutoScroll()
    assert(label:TweenFade(0, 1) ~= nil))");
}

TEST_F(TextTest, ATappedLinkOpensItsIdAndOtherTapsDoNothing) {
  const Testing::TempFolder folder;
  folder.Write("opener", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.got\"");
  // The file must be executable to be run as the opener.
  std::filesystem::permissions(folder / "opener", std::filesystem::perms::owner_all);
  AppSettings::Override("urlOpener", folder / "opener");

  // The label is 60 high and the scroll height 10, so it takes raycasts even without a link. The
  // tap thus reaches the label, and it is the missing link that keeps the opener from running.
  const auto plain = Label(R"(, "m_ScrollText": true, "m_ScrollHeight": 10)");
  plain->SetText("no link at all");
  app.Step();
  EXPECT_TRUE(plain->GetComponent<TextMesh>()->IsRaycastTarget());
  Testing::Tap(app, {375, 748});
  EXPECT_FALSE(exists(folder / "opener.got"));

  const auto linked = Label("");
  EXPECT_FALSE(linked->GetComponent<TextMesh>()->IsRaycastTarget());
  linked->SetText("<link=https://example.test/a?b=1>READ MORE READ MORE</link>");
  EXPECT_TRUE(linked->GetComponent<TextMesh>()->IsRaycastTarget());
  app.Step();
  const Rect area = linked->GetComponent<TextMesh>()->ScreenRect();
  // The y axis points up, so YMax is the top edge; the tap falls 15 below it and 20 in from the
  // left, on the first letters of the link.
  Testing::Tap(app, {area.x + 20, area.YMax() - 15});
  // The opener runs outside the app's own frames, so the test waits for its file rather than for a
  // fixed number of steps.
  app.StepUntil([&] { return exists(folder / "opener.got"); });
  EXPECT_EQ(ReadFile(folder / "opener.got"), "https://example.test/a?b=1");
}

// The text takes raycasts when it is higher than m_ScrollHeight, here 100: the spawned height of
// 60 does not qualify, 200 does, and 50 again does not. The result is read after a step because
// the height counts once layout has run.
TEST_F(TextTest, RaycastsByHeightOnceLayoutHasSizedTheText) {
  const auto text = Label(R"(, "m_ScrollText": true, "m_ScrollHeight": 100)", R"("Text")");
  const auto basic = text->GetComponent<Text>();
  text->SetText("short");
  app.Step();
  EXPECT_FALSE(basic->IsRaycastTarget());
  text->GetRectTransform()->SetSizeDelta({300, 200});
  text->SetText("tall");
  app.Step();
  EXPECT_TRUE(basic->IsRaycastTarget());

  // While inactive the refresh waits for the next enable.
  text->GetGameObject()->SetActive(false);
  text->GetRectTransform()->SetSizeDelta({300, 50});
  text->SetText("hidden");
  app.Step();
  EXPECT_TRUE(basic->IsRaycastTarget());
  text->GetGameObject()->SetActive(true);
  app.Step();
  EXPECT_FALSE(basic->IsRaycastTarget());
}

class MarqueeTest : public TextTest {
 protected:
  // A box that is `overflow` units narrower than the text.
  Handle<UIText> Marquee(float overflow) {
    box =
        app.Spawn(R"({"name": "box", "rect": {"m_SizeDelta": [100, 60]}})", canvas->GetTransform())->GetRectTransform();
    const auto text = Label(R"(, "m_AutoScrollEnabled": true)", R"("TextMesh", "m_FontSize": 30)", box);
    const float length = text->GetComponent<TextMesh>()->PreferredWidthOf(kLine);
    box->SetSizeDelta({length - overflow, 60});
    text->SetText(kLine);
    return text;
  }
  float Shift(const Handle<UIText>& text) const { return text->GetRectTransform()->AnchoredPosition().x; }

  static constexpr char kLine[] = "A headline that runs on";
  Handle<RectTransform> box;
};

// With the defaults of a 1 s pause and 50 units a second, 6 units take 0.12 s. At 0.9 s the line
// still rests, at 1.15 s it stands at -6, and at 2.15 s it is back at 0, waiting for the next
// round.
TEST_F(MarqueeTest, SlidesExactlyTheOverflowAfterItsPauseAndJumpsBack) {
  const auto text = Marquee(6);
  const auto scroll = text->GetComponent<UITextScroll>();
  ASSERT_TRUE(scroll);
  EXPECT_EQ(text->GetTransform()->Parent()->Name(), "MaskContainer");
  EXPECT_TRUE(text->GetTransform()->Parent()->GetGameObject()->GetComponent<RectClip>());

  app.Step(2);
  EXPECT_TRUE(text->IsScrolling());
  app.StepSeconds(0.9);
  EXPECT_EQ(Shift(text), 0);
  app.StepSeconds(0.25);
  EXPECT_NEAR(Shift(text), -6, 0.01);
  app.StepSeconds(1);
  EXPECT_NEAR(Shift(text), 0, 0.01);

  text->SetAutoScrollEnabled(false);
  EXPECT_FALSE(text->IsScrolling());
  EXPECT_EQ(Shift(text), 0);
}

TEST_F(MarqueeTest, AnOverflowWithinTheThresholdStaysAtRest) {
  // The threshold is 5, so 3 units of overflow are tolerated; the 3 s waited are well beyond the 1
  // s pause after which a slide would show.
  const auto text = Marquee(3);
  app.StepSeconds(3);
  EXPECT_FALSE(text->IsScrolling());
  EXPECT_EQ(Shift(text), 0);
}

TEST_F(MarqueeTest, ANewTextSnapsBackAndChecksAgain) {
  const auto text = Marquee(40);
  // About 0.2 s of sliding at 50 units a second makes some 10 of the 40 units, so the line is
  // caught in the middle of its way.
  app.StepSeconds(1.2);
  EXPECT_LT(Shift(text), -1);
  text->SetText("short");
  EXPECT_EQ(Shift(text), 0);
  EXPECT_FALSE(text->IsScrolling());
  app.StepSeconds(3);
  EXPECT_FALSE(text->IsScrolling());
}

TEST_F(MarqueeTest, SettingsReachOnlyAMarqueeThatExists) {
  const auto text = Label("");
  // Without a UITextScroll component there is nowhere to keep the value, so it is dropped and the
  // getter goes on answering the default. Enabling auto scroll adds the component, and the same
  // call then takes effect.
  text->SetScrollSpeed(10);
  EXPECT_EQ(text->ScrollSpeed(), 50);
  EXPECT_EQ(text->ScrollDelay(), 1);
  EXPECT_EQ(text->ScrollThreshold(), 5);
  EXPECT_FALSE(text->GetComponent<UITextScroll>());
  text->SetAutoScrollEnabled(true);
  ASSERT_TRUE(text->GetComponent<UITextScroll>());
  text->SetScrollSpeed(10);
  EXPECT_EQ(text->ScrollSpeed(), 10);
}

TEST_F(MarqueeTest, ReusesAContainerOfItsParentAndWaitsForItsObjectToBeActive) {
  const auto holder = app.Spawn(R"({"name": "holder", "rect": {"m_SizeDelta": [100, 40]},
      "children": [{"name": "MaskContainer", "rect": {}}, {"name": "line", "active": false, "rect": {},
                    "components": [{"type": "TextMesh", "m_Text": "A headline that runs on and on"}]}]})",
                                canvas->GetTransform());
  const auto line = holder->GetTransform()->Find("line")->GetGameObject();
  const auto scroll = line->AddComponent<UITextScroll>();
  scroll->SetAutoScrollEnabled(true);
  scroll->SetText("A headline that runs on and on");
  app.Step(3);
  EXPECT_FALSE(scroll->IsScrolling());
  EXPECT_EQ(line->GetTransform()->Parent()->Name(), "MaskContainer");
  // The line moved into the container that was already beside it, leaving the holder with one
  // child. A count of 2 would mean that a second container had been made.
  EXPECT_EQ(holder->GetTransform()->ChildCount(), 1);
  EXPECT_TRUE(line->GetTransform()->Parent()->GetGameObject()->GetComponent<RectClip>());

  // The object has been inactive since it was spawned, so the request to scroll was kept until now
  // and starts within two frames.
  line->SetActive(true);
  app.Step(2);
  EXPECT_TRUE(scroll->IsScrolling());
}

}  // namespace
}  // namespace Engine
