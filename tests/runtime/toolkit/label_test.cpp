/*
 * Draws text on a 400 x 200 display and checks it by counting pixels of one colour, by reading
 * meshes and by typing into a field. The first fixture spawns a canvas from JSON and shows a label
 * in the middle of the screen. The second builds on it with an input field and taps it, so its
 * tests begin with the field focused. Changes to a label are drawn with a frame, so tests step the
 * app before they count pixels.
 */
#include <gmock/gmock.h>

#include "runtime/assets/builtin_resources.h"
#include "runtime/input/input.h"
#include "runtime/os/clipboard.h"
#include "runtime/os/screen.h"
#include "runtime/render/camera.h"
#include "runtime/scene/template.h"
#include "runtime/text/font.h"
#include "runtime/text/glyph_atlas.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/text/gui.h"
#include "runtime/toolkit/text/input_field.h"
#include "runtime/toolkit/text/text_mesh.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"

namespace Runtime {
namespace {

using namespace Testing;
using testing::ElementsAre;

class LabelTest : public testing::Test {
 protected:
  LabelTest() {
    Screen::SetDisplaySize(400, 200);
    canvas =
        app.Spawn(
               R"({"rect": {}, "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": "EventSystem"}]})")
            ->GetComponent<Canvas>();
  }

  // In the middle of the screen.
  template <class T>
  Handle<T> Show(std::string_view component) {
    const auto json = fmt::format(R"({{"rect": {{"m_SizeDelta": [300, 100]}}, "components": [{}]}})", component);
    const auto label = app.Spawn(json, canvas->GetTransform())->GetComponent<T>();
    app.Step();
    return label;
  }

  // Takes a new screenshot at each call and allows a tolerance of 40 around the colour, so blended
  // edges may go uncounted.
  static int Count(Color color) { return CountPixels(Screenshot(), IsColor(color, 40)); }

  TestApp app{{.files = {{"Builtin/broken.ttf", "no font"}}}};
  Handle<Canvas> canvas;
};

TEST_F(LabelTest, BasicTextHasAQuadForEachVisibleGlyphAndSurvivesAClearedAtlas) {
  const auto text = Show<Text>(R"({"type": "Text", "m_FontSize": 40, "m_Text": "A 語<color=#FF0000>あ</color>"})");
  // Three glyphs are visible, A, 語 and あ, at four vertices apiece; the space and the tags add
  // none.
  EXPECT_EQ(text->GetMesh().vertices.size(), 12u);
  const int red = Count(Color::Red());
  EXPECT_GT(red, 50);

  GlyphAtlas::Shared().MakeRoom();
  app.Step();
  EXPECT_NEAR(Count(Color::Red()), red, 2);
  // Hidden while the atlas is cleared, it draws its glyphs again once it shows.
  text->GetGameObject()->SetActive(false);
  GlyphAtlas::Shared().MakeRoom();
  text->GetGameObject()->SetActive(true);
  app.Step();
  EXPECT_NEAR(Count(Color::Red()), red, 2);

  canvas->SetScaleFactor(2);
  text->SetAlignment(TextAnchor::MiddleCenter);
  app.Step();
  EXPECT_GT(Count(Color::Red()), 4 * red);
}

TEST_F(LabelTest, TextMeshOutlinesRecoloursAndFindsLinks) {
  int changes = 0;
  TextMesh::OnTextChanged().Add([&](Handle<TextMesh>) { ++changes; });
  const auto text = Show<TextMesh>(R"({"type": "TextMesh", "m_Text": "H <link=shop>H</link>", "m_FontSize": 60,
                                       "m_OutlineWidth": 0.3, "m_OutlineColor": "#0000FF"})");
  EXPECT_GT(Count(Color::Blue()), 200);

  const auto pointOn = [&](int index) {
    const auto character = text->GetCharacterInfo(index);
    // Turns a character's place in the label into a screen point: halfway across it from the
    // screen's centre at x 200, and 5 above its baseline, the centre being at y 100.
    return Vector2(200 + (character.origin + character.advance) / 2, 105 + character.baseline);
  };
  EXPECT_EQ(text->FindLinkAt(pointOn(0), nullptr), -1);
  EXPECT_EQ(text->LinkId(text->FindLinkAt(pointOn(2), nullptr)), "shop");

  // A glyph's four vertices follow one another from its vertexIndex. Painting them raises no text
  // change, so the count stays at the 1 from the first layout.
  for (int corner = 0; corner < 4; ++corner)
    text->SetVertexColor(text->GetCharacterInfo(2).vertexIndex + corner, Color::Green());
  app.Step();
  EXPECT_GT(Count(Color::Green()), 200);
  EXPECT_EQ(changes, 1);

  app.Lua().Globals().Set("label", text);
  // ForceMeshUpdate lays the new text out at once, so the script can read the result without a
  // frame. The preferred width is that of the unwrapped text, hence more than the 300 in which it
  // wraps to two lines.
  EXPECT_THAT(
      app.Lua().DoString(
          "label.Text = ('word '):rep(4) label:ForceMeshUpdate() return label.LineCount, label.PreferredWidth > 300"),
      ElementsAre(Value(2), Value(true)));
}

TEST_F(LabelTest, RevealingCharactersRecoloursTheMeshInPlace) {
  int layouts = 0;
  TextMesh::OnTextChanged().Add([&](Handle<TextMesh>) { ++layouts; });
  const auto text = Show<TextMesh>(R"({"type": "TextMesh", "m_Text": "<u>HH</u>", "m_FontSize": 60,
      "m_Color": "#FF0000", "m_OutlineWidth": 0.3, "m_OutlineColor": "#0000FF"})");
  const int red = Count(Color::Red());
  const int blue = Count(Color::Blue());
  const size_t vertices = text->GetMesh().vertices.size();
  const uint64_t builds = Graphic::MeshBuildCount();
  // Returns the red and blue pixels, letters and outline, after a frame with that many characters
  // revealed. A count of -1 reveals them all.
  const auto shown = [&](int characters) {
    text->SetRevealedCharacters(characters);
    app.Step();
    return std::pair(Count(Color::Red()), Count(Color::Blue()));
  };

  EXPECT_EQ(shown(0), std::pair(0, 0));
  const auto [oneRed, oneBlue] = shown(1);
  // Without the other letter's half of the underline, nor the underline's.
  EXPECT_GT(oneRed, red / 4);
  EXPECT_LT(oneRed, red / 2);
  EXPECT_NEAR(oneBlue, blue / 2, blue / 8);
  EXPECT_EQ(shown(2), std::pair(red, blue));
  EXPECT_EQ(shown(1), std::pair(oneRed, oneBlue));
  EXPECT_EQ(shown(-1), std::pair(red, blue));
  // Hidden characters keep their vertices: the mesh's size and the numbers of builds and layouts
  // stay put while the count goes 0, 1, 2, 1, -1.
  EXPECT_EQ(text->GetMesh().vertices.size(), vertices);
  EXPECT_EQ(Graphic::MeshBuildCount(), builds);
  EXPECT_EQ(layouts, 1);

  // A new text is laid out, and the count holds for it.
  text->SetRevealedCharacters(1);
  text->SetText("<u>HHHH</u>");
  EXPECT_NEAR(shown(1).first, oneRed, oneRed / 10);
  EXPECT_EQ(layouts, 2);
}

TEST_F(LabelTest, ADamagedFontFailsItsLoadByName) {
  EXPECT_THAT([] { BuiltinResources::Load<Font>("broken.ttf"); },
              testing::ThrowsMessage<Error>(testing::HasSubstr("broken.ttf")));
}

class InputFieldTest : public LabelTest {
 protected:
  InputFieldTest() {
    field = app.Spawn(R"({"rect": {"m_SizeDelta": [300, 60]},
        "components": [{"type": "Image", "m_Color": "#202020"},
                       {"type": "InputField", "m_TextComponent": {"ref": "Text"}, "m_Placeholder": {"ref": "Hint"}}],
        "children": [{"name": "Hint", "rect": {}, "components": [{"type": "TextMesh", "m_Text": "Name"}]},
                     {"name": "Text", "rect": {"m_SizeDelta": [280, 50]}, "components": [{"type": "TextMesh"}]}]})",
                      canvas->GetTransform())
                ->GetComponent<InputField>();
    app.Step();
    Tap(app, {200, 100});
  }

  Handle<InputField> field;
};

TEST_F(InputFieldTest, TypesSelectsPastesComposesAndSubmits) {
  std::vector<std::string> ended;
  field->OnEndEdit.Add([&](const std::string& text) { ended.push_back(text); });
  TypeText(app, "ab😀");
  EXPECT_FALSE(field->Placeholder()->IsEnabled());
  // Backspace removes the emoji whole and Shift+Left selects the b, so the paste replaces it and
  // gives axy, without the line break.
  TypeKey(app, Key::Backspace);
  TypeKey(app, Key::Left, {.shift = true});
  Clipboard::SetText("x\ny");
  TypeKey(app, Key::V, {.control = true});
  EXPECT_EQ(field->GetText(), "axy");

  // Text being composed is shown but is not yet part of the field's own text. The events below
  // clear the composition and then deliver the final characters.
  Perform(app, {CompositionEvent{"にほ"}});
  EXPECT_EQ(field->TextComponent()->GetText(), "axyにほ");
  EXPECT_EQ(field->GetText(), "axy");
  Perform(app, {CompositionEvent{""}, TextEvent{"日本"}});
  // The text box is 280 wide around x 200 and so starts at 60: a tap at 61 puts the caret before
  // the first character. It does not end the edit; Return does, once, with the whole text.
  Tap(app, {61, 100});
  TypeText(app, ">");
  TypeKey(app, Key::Return);
  EXPECT_THAT(ended, ElementsAre(">axy日本"));
  EXPECT_FALSE(field->IsFocused() || Input::IsTextEntryActive());
}

// As a window delivers typing: each key's press, then the text it makes.
TEST_F(InputFieldTest, SpacesAndLettersBeyondAsciiArriveAsTheWindowDeliversThem) {
  Perform(app, {TextEvent{"Hello"}, KeyEvent{Key::Space, true}, TextEvent{" "}, KeyEvent{Key::Space, false},
                KeyEvent{Key::None, true}, TextEvent{"w"}, TextEvent{"ö"}, TextEvent{"rld"}});
  EXPECT_EQ(field->GetText(), "Hello wörld");
  EXPECT_EQ(field->TextComponent()->GetText(), "Hello wörld");
}

TEST_F(InputFieldTest, ContentTypesLimitsAndValidationFilterWhatIsTyped) {
  using enum InputContentType;
  // A minus counts only at the front, and a second decimal point is dropped. The emoji case shows
  // that the limit of 6 counts UTF-16 units: 3 + 2 = 5 fits, 5 + 2 = 7 does not, so one emoji
  // stays.
  const std::tuple<InputContentType, const char*, const char*> cases[] = {
      {IntegerNumber, "-1a-2.5", "-125"}, {DecimalNumber, "1.2.3", "1.23"}, {Alphanumeric, "a b!1", "ab1"},
      {Password, "ab!", "•••"},           {Standard, "abc😀😀", "abc😀"},   {Standard, "quiz", "uiz"},
  };
  field->SetCharacterLimit(6);
  // Returning 0 drops the character, which is how quiz becomes uiz.
  field->OnValidateInput = [](const std::string&, int, int codePoint) { return codePoint == 'q' ? 0 : codePoint; };
  for (const auto& [type, typed, shown] : cases) {
    field->SetText("");
    field->SetContentType(type);
    TypeText(app, typed);
    EXPECT_EQ(field->TextComponent()->GetText(), shown);
  }
}

TEST_F(InputFieldTest, TheNextFieldGetsOnlyWhatIsTypedAfterItTookTheFocus) {
  const auto next = Instantiate(field->GetGameObject(), canvas->GetTransform())->GetComponent<InputField>();
  field->OnSubmitted.Add([&](const std::string&) { next->ActivateInputField(); });
  app.Step();
  // All four events arrive in one call, so the focus has to move between them for the b to land in
  // the next field.
  Perform(app, {TextEvent{"secret"}, KeyEvent{Key::Return, true}, KeyEvent{Key::Return, false}, TextEvent{"b"}});
  EXPECT_EQ(field->GetText(), "secret");
  EXPECT_EQ(next->GetText(), "b");
  EXPECT_TRUE(next->IsFocused());
}

TEST_F(InputFieldTest, AListenerMayDestroyTheField) {
  field->OnValueChanged.Add([&](const std::string&) { DestroyImmediate(field->GetGameObject()); });
  // The first letter destroys the field, so the second finds nothing left to take it and must not
  // raise an error.
  Perform(app, {TextEvent{"a"}, TextEvent{"b"}});
  EXPECT_FALSE(field || Input::IsTextEntryActive());
  EXPECT_THAT(app.TakeErrors(), testing::IsEmpty());
}

TEST_F(LabelTest, TheImmediateGuiShowsAndAnswersOnlyWhileItIsDrawn) {
  int clicks = 0;
  const Action pass = [&] {
    Gui::Label({0, 100, 200, 50}, "60 FPS", {.fontSize = 40, .textColor = Color::Green()});
    clicks += Gui::Button("Play");
  };
  Gui::OnPass().Add(pass);
  Tap(app, {50, 170});
  // This drag ends on the button but began elsewhere, so it adds no click.
  Drag(app, {350, 20}, {50, 170});
  EXPECT_EQ(clicks, 1);
  EXPECT_GT(Count(Color::Green()), 100);

  Gui::OnPass().Remove(pass);
  app.Step();
  EXPECT_EQ(Count(Color::Green()), 0);
  EXPECT_THROW(Gui::Button("Late"), Error);
}

}  // namespace
}  // namespace Runtime
