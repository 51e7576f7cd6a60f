/*
 * Checks text at several stages: markup parsed into styled characters, characters arranged in
 * lines, glyphs turned into quads with cells in the shared atlas, and the caret and selection of
 * an editor. The layout tests work through one generator and one settings object that a test
 * changes as it goes, so later checks run with what earlier ones set. Many expected numbers rest
 * on an ideograph at size 20 advancing by 20 units.
 */
#include <gmock/gmock.h>

#include "runtime/render/texture.h"
#include "runtime/text/font.h"
#include "runtime/text/glyph_atlas.h"
#include "runtime/text/text_editor.h"
#include "runtime/text/text_generator.h"

namespace Runtime {
namespace {

using testing::ElementsAre;
using Lines = std::vector<std::string>;

std::string Shown(std::string_view text, Markup markup) {
  std::string shown;
  for (const auto& character : StyledText::Parse(text, markup).characters) AppendCodePoint(shown, character.codePoint);
  return shown;
}

TEST(StyledTextTest, KnownTagsVanishAndEverythingElseIsText) {
  EXPECT_EQ(Shown("<B>a</b><i><u><nobr><link=\"x\">b</link></nobr></u></i><size=+2><color=red>c", Markup::Full), "abc");
  // The first angle bracket opens no known tag and stays as text, the second begins the bold tag,
  // and 0xFF, which is not valid UTF-8, turns into U+FFFD.
  EXPECT_EQ(Shown("a<<b>b\xFF", Markup::Full), "a<b\uFFFD");
  EXPECT_EQ(Shown("<b><u>a</u></b>", Markup::Basic), "<u>a</u>");
  EXPECT_EQ(Shown("<b>a", Markup::None), "<b>a");
  // Tags that are unknown, unfinished, closed without being opened or given a bad value must come
  // out unchanged, so that text which merely resembles markup is not lost.
  for (const char* broken : {"<blink>", "<b", "<>", "</>", "</b>", "<b=1>", "<color>", "<color=#12>", "<size=big>",
                             "<size=NaN>", "<size=1e30>", "<space=>", "</space>", "1 < 2 > 0"}) {
    EXPECT_EQ(Shown(broken, Markup::Full), broken);
  }
}

TEST(StyledTextTest, EachKindOfTagNestsByItself) {
  // The characters a to d are numbered 0 to 3. Bold closes while the colour and size opened inside
  // it are still open, so a single stack for all tags would fail here. Closing the inner colour
  // brings back red for c, and 50% of 40 is 20.
  const auto text =
      StyledText::Parse("<color=red><b>a<color=#00f><size=50%>b</b></color>c</color></size>d", Markup::Full);
  EXPECT_EQ(text.StyleOf(1).color, Color32(0, 0, 255));
  EXPECT_EQ(text.StyleOf(2).color, Color32(255, 0, 0));
  EXPECT_FALSE(text.StyleOf(3).color);
  EXPECT_TRUE(text.StyleOf(1).bold && !text.StyleOf(2).bold);
  EXPECT_FLOAT_EQ(text.StyleOf(2).size.At(40), 20);
  EXPECT_FLOAT_EQ(text.StyleOf(3).size.At(40), 40);
}

class TextLayoutTest : public testing::Test {
 protected:
  // The result is the generator's own layout, so Layout() afterwards reads the same arrangement
  // without laying the text out again.
  const TextLayout& Lay(std::string_view text) {
    generator.Arrange(text, settings);
    return generator.Layout();
  }

  Lines LinesOf(std::string_view text) {
    Lines lines;
    for (const TextLayout::Line& line : Lay(text).lines) {
      lines.emplace_back();
      // A line's end is exclusive. Spaces and line breaks belong to the line they finish, and tags
      // have no characters here.
      for (size_t i = line.first; i < line.end; ++i) AppendCodePoint(lines.back(), Layout().characters[i].codePoint);
    }
    return lines;
  }

  const TextLayout& Layout() const { return generator.Layout(); }
  float Width(std::string_view text) { return generator.PreferredWidth(text, settings); }

  TextGenerator generator;
  // Four ideographs to a line.
  TextSettings settings{.markup = Markup::Full, .format = {.fontSize = 20}, .box = {0, 0, 85, 60}};
};

TEST_F(TextLayoutTest, LinesBreakWhereTheLanguageAllows) {
  // A full stop or a small kana may not begin a line, so the character before it moves down too,
  // although four would fit. Adjoining unbreakable spans hold together unless a zero-width space
  // parts them, and a span wider than the box is broken all the same. A final line break leaves an
  // empty line after it.
  const std::pair<const char*, Lines> cases[] = {
      {"one two    three", {"one two    ", "three"}},
      {"a\n\nb\r\n", {"a\n", "\n", "b\r\n", ""}},
      {"一二三四五六", {"一二三四", "五六"}},
      {"一二三四。五", {"一二三", "四。五"}},
      {"あいうちょっと", {"あいう", "ちょっと"}},
      {"一二三<nobr>四</nobr><b><nobr>五</nobr>", {"一二三", "四五"}},
      {"<nobr>一二</nobr>\u200B<nobr>三四五</nobr>", {"一二\u200B", "三四五"}},
      {"<nobr>一二三四五</nobr>", {"一二三四", "五"}},
      {"mmm\u200Bmmm", {"mmm\u200B", "mmm"}},
      {"", {""}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(LinesOf(text), lines) << text;

  // Narrower than any character, the box still gets one per line, and a combining mark stays with
  // its letter.
  settings.box.width = 1;
  EXPECT_EQ(LinesOf("ae\u0301"), (Lines{"a", "e\u0301"}));
  settings.format.wraps = false;
  EXPECT_EQ(LinesOf("one two"), Lines{"one two"});
}

TEST_F(TextLayoutTest, VisibleGlyphsHaveFourVerticesThatTheSourceLeadsTo) {
  generator.Populate("f<b>i</b> \t\n中\u200Bfi", settings);
  // Five visible characters make 20 vertices: f, i, 中, f and i. Source positions are bytes: 中
  // takes 12 to 14, so the zero-width space at 15 is character 6, yet it has no quad.
  ASSERT_EQ(generator.Vertices().size(), 20u);
  EXPECT_EQ(generator.VertexAtSource(4), 4u);
  EXPECT_EQ(generator.VertexAtSource(12), 8u);
  EXPECT_FALSE(generator.VertexAtSource(2));  // in a tag
  EXPECT_FALSE(generator.VertexAtSource(9));  // a space
  EXPECT_EQ(generator.CharacterAtSource(15), 6u);

  // Vertices 8 to 11 belong to 中 and run clockwise from the top left, with y pointing up.
  const auto quad = generator.Vertices().subspan(8, 4);
  const Vector3 topLeft = quad[0].position;
  const Vector3 bottomRight = quad[2].position;
  EXPECT_TRUE(topLeft.x < bottomRight.x && topLeft.y > bottomRight.y);
  EXPECT_EQ(quad[1].position, Vector3(bottomRight.x, topLeft.y));
  EXPECT_EQ(quad[3].position, Vector3(topLeft.x, bottomRight.y));
}

TEST_F(TextLayoutTest, ABoxOfThePreferredSizeHoldsTheText) {
  const std::string text = "Lantern <size=33>festival</size> 灯笼\nsecond line";
  // Truncating makes a preferred size that is even slightly too small show up as a cut.
  settings.format.overflow = TextOverflow::Truncate;
  settings.box.width = Width(text);
  settings.box.height = generator.PreferredHeight(text, settings);
  EXPECT_EQ(Lay(text).lines.size(), 2u);
  EXPECT_FALSE(Layout().isCut);
  EXPECT_NEAR(Layout().lines[1].bottom, 0, 0.01);

  // 20 + 7 + 20 + 2 * 20 = 87. The pair AV is kerned, so it is narrower than its letters apart.
  EXPECT_FLOAT_EQ(Width("一<space=7>二<space=2em>"), 87);
  EXPECT_LT(Width("AV"), Width("A") + Width("V"));
  EXPECT_GT(Width("<b>A</b>"), Width("A"));
}

TEST_F(TextLayoutTest, AlignmentIgnoresTrailingSpacesAndJustifyingSparesTheLastLine) {
  settings.format.alignment = {1, 0};
  // A character's advance is the x at which it ends, not its width: 二 touches the right edge at 85
  // and the spaces hang beyond it.
  EXPECT_FLOAT_EQ(Lay("一二  ").characters[1].advance, 85);
  EXPECT_NEAR(Layout().lines[0].bottom, 0, 0.001);

  settings.format = {.fontSize = 20, .justified = true};
  // The first line holds 一, the space, 二 and 三. All the slack goes into the space, which stretches
  // from 20 to 45, so that 三 ends at 85. The last line keeps its natural 40.
  EXPECT_FLOAT_EQ(Lay("一 二三四五").characters[4].baseline, Layout().lines[1].baseline);
  EXPECT_FLOAT_EQ(Layout().characters[3].advance, 85);
  EXPECT_FLOAT_EQ(Layout().characters[2].origin, 45);
  EXPECT_FLOAT_EQ(Layout().characters[5].advance, 40);
}

TEST_F(TextLayoutTest, OverflowIsCutOrMarked) {
  const char* text = "一二三四五六七八九十";
  EXPECT_EQ(LinesOf(text).size(), 3u);
  settings.format.overflow = TextOverflow::Truncate;
  EXPECT_THAT(LinesOf(text), ElementsAre("一二三四", "五六七八"));
  // Characters past the cut stay in the layout but are not visible.
  EXPECT_FALSE(Layout().characters[8].visible);

  settings.format.overflow = TextOverflow::Ellipsis;
  EXPECT_THAT(LinesOf(text), ElementsAre("一二三四", "五六七"));
  // The mark takes the place of 八, after three ideographs of 20.
  EXPECT_FLOAT_EQ(Layout().ellipsis.value().origin.x, 60);
  settings.format.wraps = false;
  // Even a box lower than one line keeps its first line, and a text that fits the width gets no
  // mark.
  settings.box.height = 5;
  EXPECT_THAT(LinesOf(text), ElementsAre("一二三"));
  EXPECT_FALSE(Lay("一二三四").ellipsis);
}

TEST_F(TextLayoutTest, AutomaticSizeIsTheLargestThatFits) {
  settings.format.autoSize = {.smallest = 10, .largest = 40};
  settings.box = {0, 0, 100, 30};
  // Five ideographs fill 100 at size 20. The long text fits at no size in the range and gets the
  // smallest.
  EXPECT_FLOAT_EQ(Lay("一二三四五").fontSize, 20);
  EXPECT_FLOAT_EQ(Lay(std::string(500, 'x')).fontSize, 10);
  settings.format.autoSize->narrowing = 0.2f;
  // Narrowed by a fifth, five ideographs at 25 take 5 * 25 * 0.8 = 100.
  EXPECT_FLOAT_EQ(Lay("一二三四五").fontSize, 25);
  EXPECT_FLOAT_EQ(Layout().lines[0].width, 100);

  settings.box.height = 500;
  // There is height to spare for broken lines, yet the size goes down until the word fits whole.
  EXPECT_EQ(Lay("Extraordinary").lines.size(), 1u);
  EXPECT_FLOAT_EQ(Lay("a").fontSize, 40);
  EXPECT_FLOAT_EQ(Layout().widthScale, 1);

  // A step up from this size is rounded to a little more than a step.
  settings.format.autoSize->smallest = 31.9f;
  EXPECT_FLOAT_EQ(Lay(std::string(500, 'x')).fontSize, 31.9f);
}

TEST_F(TextLayoutTest, AbsurdSettingsAreHarmless) {
  for (const float number : {0.0f, -5.0f, 1e30f, Maths::Infinity, std::nanf("")}) {
    settings.format = {.fontSize = number, .overflow = TextOverflow::Ellipsis, .lineSpacing = number};
    settings.paint.outlineWidth = number;
    generator.Populate("<u>a b</u>\nc", settings);
    EXPECT_FALSE(Layout().lines.empty());
    settings.format.autoSize = {number, 20, number, number};
    // The width stays for the next round, whose first text is laid out in a box as wide as the
    // previous number.
    settings.box.width = number;
    EXPECT_FALSE(Lay("a b").lines.empty());
  }
}

TEST_F(TextLayoutTest, AFullAtlasIsClearedAndTheTextInHandIsWhole) {
  int clearings = 0;
  GlyphAtlas::Shared().OnCleared().Add([&] { ++clearings; });
  std::string text;
  for (char32_t ideograph = U'一'; ideograph < U'一' + 60; ++ideograph) AppendCodePoint(text, ideograph);
  // Sixty glyphs of this size overfill the atlas once. Those placed before the clearing need new
  // cells, or later glyphs would overwrite them.
  settings.format.fontSize = 200;
  generator.Populate(text, settings);

  EXPECT_EQ(clearings, 1);
  const Bitmap& atlas = GlyphAtlas::Shared().GetTexture()->Pixels();
  std::vector<Rect> taken;
  for (size_t first = 0; first < generator.Vertices().size(); first += 4) {
    const auto quad = generator.Vertices().subspan(first, 4);
    // Corners 3 and 1 are the bottom left and top right. Scaling both axes by the width takes the
    // atlas to be square, and a texel equals a unit of the quad.
    const Rect cell = Rect::FromMinMax(quad[3].uv0 * atlas.Width(), quad[1].uv0 * atlas.Width());
    EXPECT_FLOAT_EQ(cell.width, quad[1].position.x - quad[0].position.x);
    EXPECT_GT(cell.width, 0);
    EXPECT_TRUE(std::ranges::none_of(taken, [&](Rect other) { return other.Overlaps(cell); }));
    taken.push_back(cell);
  }
}

TEST(TextEditorTest, MovesAndErasesByWholeCharactersAndWords) {
  using enum TextEditor::Step;
  TextEditor editor;
  // The caret ends up after the inserted text. Moving back passes the replaced byte, and erasing
  // then removes the letter and its mark together.
  editor.Insert("one 中文 e\u0301\xFF");
  editor.MoveBack(Character, false);
  editor.EraseBack(Character);
  EXPECT_EQ(editor.Text(), "one 中文 \uFFFD");
  editor.MoveBack(Word, true);
  EXPECT_EQ(editor.Selected(), "中文 ");
  editor.MoveTo(5, false);  // inside a character
  editor.SelectWord();
  EXPECT_EQ(editor.Selected(), "中文");
  // The selection covered bytes 4 to 10. In the new text of 6 bytes, 4 falls inside 本 and goes
  // back to 3, and 10 is limited to 6.
  editor.SetText("日本");
  EXPECT_EQ(editor.Selected(), "本");
  editor.MoveBack(Character, false);
  editor.EraseOn(Word);
  EXPECT_EQ(editor.Text(), "日");
}

}  // namespace
}  // namespace Runtime
