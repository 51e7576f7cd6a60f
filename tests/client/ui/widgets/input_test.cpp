/*
 * Checks a text input widget from both sides: text typed through a tapped field and text set by
 * script, with the resulting text, the counter, the hint and the Lua callbacks as evidence. The
 * fixture logs callbacks in a Lua list that Seen returns and empties, so the expected strings show
 * order and repetition as well as values. Limits are counted in several ways, in UTF-16 units,
 * display width or bytes, and the cases tell these apart.
 */
#include "client/ui/framework/widgets/ui_input.h"
#include "runtime/toolkit/text/input_field.h"
#include "runtime/toolkit/text/text.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/client/ui/widgets/widget_test.h"

namespace Engine {
namespace {

using namespace Runtime;

class UIInputTest : public Testing::WidgetTest {
 protected:
  explicit UIInputTest(std::string_view settings = "") {
    // The counter is the "Count" node, given to the widget as m_LimitText. Settings, if any, are
    // added to the UIInput component and must start with a comma.
    input = Spawn<UIInput>(fmt::format(R"({{"name": "input", "rect": {{"m_SizeDelta": [600, 80]}},
        "components": [{{"type": "Image"}},
                       {{"type": "InputField", "m_TextComponent": {{"ref": "Area/Text"}}, "m_Placeholder": {{"ref": "Area/Hint"}}}},
                       {{"type": "UIInput", "m_LimitText": {{"ref": "Count"}} {}}}],
        "children": [{{"name": "Area", "rect": {{}}, "components": [{{"type": "RectClip"}}],
                       "children": [{{"name": "Text", "rect": {{}}, "components": [{{"type": "TextMesh"}}]}},
                                    {{"name": "Hint", "rect": {{}}, "components": [{{"type": "TextMesh", "m_Text": "Name"}}]}}]}},
                     {{"name": "Count", "rect": {{}}, "components": [{{"type": "Text"}}]}}]}})",
                                       settings));
    app.Lua().Globals().Set("input", input);
    app.Lua().DoString(R"(
      seen = {}
      input.OnValueChanged = function(value) seen[#seen + 1] = value end
      input.OnShowLimit = function() seen[#seen + 1] = "!" end)");
  }

  // What the scripts were told since the last call: each value, and "!" for each warning of a limit.
  std::string Seen() {
    return app.Lua().DoString("local text = table.concat(seen, ',') seen = {} return text")[0].ToString();
  }
  void Type(std::string text) {
    // Typing goes to the focused field, so it is tapped first unless it has the focus already.
    if (!Field()->IsFocused()) Testing::Tap(app, {375, 748});
    Testing::TypeText(app, std::move(text));
  }
  Handle<InputField> Field() const { return input->GetComponent<InputField>(); }
  std::string Counter() const { return input->m_LimitText->GetText(); }
  bool HintShows() const { return Field()->Placeholder()->GetGameObject()->IsActiveSelf(); }

  Handle<UIInput> input;
};

TEST_F(UIInputTest, WhiteSpaceIsStrippedFromWhatIsTypedOrSet) {
  // Until a limit is set, the counter shows the largest 32-bit int as its maximum.
  EXPECT_EQ(Counter(), "0<color=#B3ADAD>/2147483647</color>");
  EXPECT_TRUE(HintShows());
  Type("a b\u3000c");
  EXPECT_EQ(input->GetText(), "abc");
  EXPECT_EQ(Seen(), "abc");
  EXPECT_FALSE(HintShows());
  app.Lua().DoString(R"(input.text = "x y\nz")");
  EXPECT_EQ(input->GetText(), "xyz");
  EXPECT_EQ(Seen(), "xyz");
  input->SetText("");
  EXPECT_TRUE(HintShows());
}

TEST_F(UIInputTest, EachLimitCutsWholeCharactersAfterAWarning) {
  struct Case {
    const char* limit;
    const char* typed;
    const char* kept;
    const char* seen;
  };
  // A cut is logged as the warning and then the kept text twice. In display width a character such
  // as 漢 counts 2 and a Latin letter 1, so "漢字a" is 5 and loses its last letter at a limit of 4.
  // In bytes é takes 2: two make 4, and a third would pass 5.
  const Case cases[] = {
      {"input:SetMaxLimit(3)", "abcdef", "abc", "!,abc,abc"},
      {"input:SetMaxLimitByDisplayLength(4)", "漢字仮名", "漢字", "!,漢字,漢字"},
      {"input:SetMaxLimitByDisplayLength(4)", "漢字a", "漢字", "!,漢字,漢字"},
      {"input:SetMaxLimitByDisplayLength(0)", "漢", "", "!,,"},
      {"input:SetMaxByteLimit(5)", "éééé", "éé", "!,éé,éé"},
      // A character of two UTF-16 units goes whole, never by half.
      {"input:SetMaxLimit(3)", "ab😀", "ab", "!,ab,ab"},
      {"input:SetMaxLimit(4)", "ab😀", "ab😀", "ab😀"},
      {"input:SetMaxLimitByDisplayLength(3)", "ab😀", "ab😀", "ab😀"},
      {"input:SetMaxByteLimit(4)", "a😀", "a", "!,a,a"},
  };
  for (const auto& [limit, typed, kept, seen] : cases) {
    SCOPED_TRACE(fmt::format("{} {}", limit, typed));
    input->SetText("");
    // Limits outlast a case, so both kinds are lifted first. SetMaxLimit without an argument also
    // lifts a display limit left by the case before.
    app.Lua().DoString(fmt::format("input:SetMaxLimit() input:SetMaxByteLimit(2147483647) {}", limit));
    // Drops what the reset itself logged.
    Seen();
    input->SetText(typed);
    EXPECT_EQ(input->GetText(), kept);
    EXPECT_EQ(Seen(), seen);
  }
}

TEST_F(UIInputTest, TypedCharactersAreCheckedOneByOne) {
  Type("漢x");
  EXPECT_EQ(input->GetText(), "漢x");
  input->SetText("");
  // From here on only letters, digits and symbols get in: the space, the tab and 漢 are dropped one
  // by one, while the rest of the same input stays. SetValue is filtered in the same way.
  input->SetAllowAlphanumericAndSymbols(true);
  Type("a b\t漢!~");
  EXPECT_EQ(input->GetText(), "ab!~");
  input->SetValue("c d漢e");
  EXPECT_EQ(input->GetText(), "cde");
}

TEST_F(UIInputTest, ALimitChangeShowsAtOnceButCutsOnlyAtTheNextChange) {
  input->SetText("abcd");
  input->SetMaxLimit(2);
  EXPECT_EQ(Counter(), "4<color=#B3ADAD>/2</color>");
  EXPECT_EQ(input->GetText(), "abcd");
  // The typed letter makes five characters, and that change is what applies the limit of 2.
  Type("e");
  EXPECT_EQ(input->GetText(), "ab");

  input->SetText("漢字");
  input->SetMaxLimitByDisplayLength(9);
  // Setting a display limit counts by width, 2 for each of the two characters. Enabling the widget
  // again redraws the counter by number of characters, hence 2 below.
  EXPECT_EQ(Counter(), "4<color=#B3ADAD>/9</color>");
  input->SetEnabled(false);
  input->SetEnabled(true);
  EXPECT_EQ(Counter(), "2<color=#B3ADAD>/9</color>");
}

TEST_F(UIInputTest, AByteLimitOfSetValueCutsBeforeTheUsualHandling) {
  // "ab cd" fills the 5 bytes, so é is cut, and then the space is stripped. The script hears one
  // value and no warning, since this limit belongs to the call.
  app.Lua().DoString(R"(input:SetValue("ab cdé", 5))");
  EXPECT_EQ(input->GetText(), "abcd");
  EXPECT_EQ(Seen(), "abcd");
}

TEST_F(UIInputTest, FieldEventsReachTheirCallbacksOnceAfterAnyNumberOfEnables) {
  // Listeners added on each enable without being removed on disable would repeat the entries in
  // the log below.
  for (int i = 0; i < 3; ++i) {
    input->SetEnabled(false);
    input->SetEnabled(true);
  }
  app.Lua().DoString(R"(
    input.OnSelect = function(text) seen[#seen + 1] = "select" end
    input.OnEndEdit = function(text) seen[#seen + 1] = "end " .. text end
    input.OnEndSubmit = function(text) seen[#seen + 1] = "endsubmit " .. text end
    input.OnSubmit = function(text) seen[#seen + 1] = "submit " .. text end)");
  Type("hi");
  Testing::TypeKey(app, Key::Return);
  // Return ends the edit before it submits, and the field has lost the focus afterwards.
  EXPECT_EQ(Seen(), "select,hi,end hi,endsubmit hi,submit hi");
  EXPECT_FALSE(Field()->IsFocused());
}

TEST_F(UIInputTest, TheFieldsOwnSettingsComeThroughTheWidget) {
  app.Lua().DoString(R"(
    input.text = "漢字ab"
    assert(input:GetTextLenByDisplayLength() == 6)
    input:SetContentType(Host.Runtime.InputContentType.Password)
    input:SetCharacterLimitLimit(3) input:SetRichTextEnable(true))");
  // The field's own limit does not shorten text that is there already: all four characters remain.
  // The password type changes only what is displayed, one bullet for each.
  EXPECT_EQ(Field()->CharacterLimit(), 3);
  EXPECT_TRUE(Field()->SupportsRichText());
  EXPECT_EQ(Field()->TextComponent()->GetText(), "••••");
  EXPECT_EQ(input->GetText(), "漢字ab");
}

TEST_F(UIInputTest, TheCaretGoesToTheEndNowOrOnTheNextFrame) {
  Type("abc");
  Testing::TypeKey(app, Key::Home);
  EXPECT_EQ(Field()->CaretPosition(), 0);
  // The deferred call leaves the caret at 0 for now and moves it behind the third character on the
  // next frame.
  input->ScrollCaretToEndDeferred();
  EXPECT_EQ(Field()->CaretPosition(), 0);
  app.Step();
  EXPECT_EQ(Field()->CaretPosition(), 3);
  // Making the field read-only also takes the focus away in the same call.
  input->SetEditable(false);
  EXPECT_FALSE(Field()->IsFocused());
  EXPECT_FALSE(Field()->Interactable());
}

}  // namespace
}  // namespace Engine
