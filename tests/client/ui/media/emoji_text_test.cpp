/*
 * Checks the text component that draws emoji codes and tappable links, mostly by reading the mesh
 * it builds. A label is spawned from JSON under a canvas, its text set and its mesh refreshed at
 * once, so most tests need no frame; those that tap or draw do step the host. The tests lean on
 * one rule: a visible glyph or an emoji is four vertices in text order, while spaces and tags add
 * none. The emoji table is static and shared by the labels, so the fixture loads its own before
 * each test.
 */
#include "client/ui/media/emoji_text.h"

#include <gmock/gmock.h>

#include "runtime/os/files.h"
#include "runtime/render/material.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/events/raycaster.h"
#include "tests/client/ui/framework/forms_fixture.h"
#include "tests/support/gestures.h"
#include "tests/support/pixels.h"

namespace Testing {
namespace {

using namespace Runtime;
using Engine::EmojiText;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// This has to stay above kTips: both are initialised before main in the order of their
// definitions, and kTips reads the shipped files through this path.
const Path kContent = Path(ZUVI_SOURCE_DIR) / "content";
// The blank line between the two entries is part of the test data: the load has to pass over it.
constexpr char kTable[] =
    "key\tname\tframes\tx\ty\tsize\n[smile]\tsmile\t1\t0\t0.5\t0.25\n\n[sad]\tsad\t2\t0.25\t0.5\t0.25\n";

// The tips of a relic note what they were opened with.
const Assets kTips = {
    {"Lua/UI/Tips.lua.txt", R"(
      Tips = setmetatable({}, { __index = function(_, hook) return function() return hook == "GetDataChangedMark" and 0 or nil end end })
      function Tips:New() return setmetatable({}, { __index = Tips }) end
      function Tips:OnOpen(click) diary.note(click.linkType .. ":" .. click.linkData) end)"},
    {"Prefab/UI/CommonFunction/battle_card_linkTips.prefab", R"({"rect": {}, "components": [
      {"type": "LuaUIForm", "m_TextAsset": {"asset": "Assets/Main/Lua/UI/Tips.lua.txt"}, "m_SoundEffectOpen": ""}]})"},
    {"Shaders/emoji.shader",
     "#property _OutlineColor 0 0 0 0\n#property _OutlineWidth 0\n#pass\n#fragment\n"
     "vec4 Shade() { return v_Color; }\n"},
    {"Materials/emoji.mat", R"({"shader": {"asset": "Assets/Main/Shaders/emoji.shader"}})"},
    // The shipped shader, atlas and table.
    {"Shaders/UIEmoji.shader", ReadFile(kContent / "Assets/Main/Shaders/UIEmoji.shader")},
    {"Emoji/emoji.png", ReadFile(kContent / "Assets/Main/Emoji/emoji.png")},
    {"Emoji/emoji.png.meta", ReadFile(kContent / "Assets/Main/Emoji/emoji.png.meta")},
    {"Materials/UIEmoji.mat", ReadFile(kContent / "Assets/Main/Materials/misc/UIEmoji.mat")},
};

class EmojiTextTest : public FormsTest {
 protected:
  // The canvas member is initialised before this body runs, so it can be used here. Loading the
  // table again undoes what a test that loads another one left in the static state.
  EmojiTextTest() : FormsTest(kTips) {
    EmojiText::SetEmojiInfo(kTable);
    canvas->GetGameObject()->AddComponent<GraphicRaycaster>();
  }

  // 20 points, in a box 400 wide at the bottom left of the screen, unless the settings say otherwise.
  Handle<EmojiText> Label(std::string_view text, std::string_view settings = "") {
    // The settings are pasted in after the font size, so they must begin with a comma. Tests that
    // give another m_FontSize rely on the later of the two keys being taken.
    const auto label = host.app
                           .Spawn(fmt::format(R"({{"name": "label", "rect": {{"m_AnchorMin": [0, 0],
        "m_AnchorMax": [0, 0], "m_Pivot": [0, 0], "m_SizeDelta": [400, 100]}},
        "components": [{{"type": "EmojiText", "m_FontSize": 20{}}}]}})",
                                              settings),
                                  canvas->GetTransform())
                           ->GetComponent<EmojiText>();
    label->SetText(std::string(text));
    // Builds the mesh and the link boxes now, so callers can read them without stepping a frame.
    label->RefreshMesh();
    return label;
  }
  static size_t Vertices(const Handle<EmojiText>& label) { return label->GetMesh().vertices.size(); }
  // The middle of a link's first box, on the screen.
  static Vector2 CentreOfLink(const Handle<EmojiText>& label, int link) {
    // Boxes are in the label's own space, so the centre has to go through the transform before it
    // can be tapped.
    const Rect box = label->Links().at(link).Boxes.at(0);
    return label->GetTransform()->TransformPoint({box.Center().x, box.Center().y, 0}).Xy();
  }

  Handle<EventSystem> events = GameObject::Make("events")->AddComponent<EventSystem>();
  Handle<Canvas> canvas = GameObject::MakeRect("canvas")->AddComponent<Canvas>();
};

TEST_F(EmojiTextTest, EmojiCodesInTheTableAreDrawnOnTheirPlaceholder) {
  // A drawn emoji takes one quad for its two placeholder glyphs: "%% ab" is emoji, a and b, so 3 *
  // 4 = 12 vertices. Without rich text both percent signs are drawn, which makes 16. Unknown or
  // unclosed codes stay as typed: "[nope] [smile" has 12 visible characters, so 48.
  const struct {
    std::string_view text;
    bool richText;
    std::string_view generated;
    size_t vertices;
    int emojiAt;  // the first vertex of the emoji's quad, or -1
  } cases[] = {
      {"[smile] ab", true, "%% ab", 12, 0},        {"[smile] ab", false, "%% ab", 16, -1},  // both placeholders drawn
      {"hi [smile]x", true, "hi %%x", 16, 8},  // after a space: on its own place
      {"<b>a</b>[sad]", true, "<b>a</b>%%", 8, 4}, {"[nope] [smile", true, "[nope] [smile", 48, -1},
  };
  for (const auto& [text, richText, generated, vertices, emojiAt] : cases) {
    SCOPED_TRACE(text);
    const auto label = Label(text, richText ? "" : R"(, "m_RichText": false)");
    EXPECT_EQ(label->GeneratedText(), generated);
    ASSERT_EQ(Vertices(label), vertices);
    for (size_t vertex = 0; vertex < vertices; ++vertex) {
      const Vector4 cell = label->GetMesh().vertices[vertex].uv1;
      // A non-zero uv1 marks a vertex as part of an emoji. It must be set on the four of the quad
      // and zero on the glyphs around it.
      EXPECT_EQ(cell != Vector4(), emojiAt >= 0 && vertex >= size_t(emojiAt) && vertex < size_t(emojiAt) + 4);
    }
    DestroyImmediate(label->GetGameObject());
  }

  // A square of 1.4 placeholder widths, 0.3 of it right of the placeholder, cut from its cell less a 64th.
  const auto label = Label("[smile]");
  const auto& mesh = label->GetMesh().vertices;
  const float side = mesh[1].position.x - mesh[0].position.x;
  EXPECT_NEAR(mesh[2].position.y - mesh[1].position.y, side, 1e-3);
  // The cell of [smile] starts at x 0, y 0.5 and is 0.25 wide. Half of a 64th comes off at each
  // side, 0.25 / 128 or about 0.00195, so the far corner is at 0.75 less that amount.
  EXPECT_NEAR(mesh[0].uv1.x, 0.25f / 128, 1e-6);
  EXPECT_NEAR(mesh[2].uv1.y, 0.75f - 0.25f / 128, 1e-6);
  EXPECT_EQ(label->TextWithoutEmoji(), "%%");
}

TEST_F(EmojiTextTest, ALabelOffThePixelGridDrawsItsEmojiWithItsGlyphsOnWholePixels) {
  const auto label = Label("[smile] ab");
  // Vertex 4 is the first of the letter a, right after the emoji's quad. If only the glyphs were
  // moved to whole pixels, this distance would change with the label's position.
  const float apart = label->GetMesh().vertices[4].position.x - label->GetMesh().vertices[0].position.x;
  label->GetRectTransform()->SetAnchoredPosition({0.3f, 0.6f});
  // Moving the label changes neither its text nor its size, so the vertices are marked dirty by
  // hand before the refresh.
  label->SetVerticesDirty();
  label->RefreshMesh();
  const auto& mesh = label->GetMesh().vertices;
  ASSERT_EQ(mesh.size(), 12u);
  EXPECT_NE(mesh[0].uv1, Vector4());
  EXPECT_NEAR(mesh[4].position.x - mesh[0].position.x, apart, 1e-4);
  const Vector3 corner = label->GetTransform()->TransformPoint(mesh[4].position);
  EXPECT_NEAR(corner.x, std::round(corner.x), 1e-3);
  EXPECT_NEAR(corner.y, std::round(corner.y), 1e-3);
}

TEST_F(EmojiTextTest, LinkIndicesAreTheVerticesOfTheirGlyphs) {
  // The fields between the dashes are text, type, data and, if given, colour. Both indices are
  // inclusive: "Relic" has five glyphs, so 0 to 5 * 4 - 1 = 19. In the second case ab takes 0 to
  // 7, c takes 8 to 11 and the space nothing, so de starts at 12.
  const struct {
    std::string_view text;
    std::string_view generated;
    std::vector<std::pair<int, int>> indices;
  } cases[] = {
      {"<LinData=Relic-1-42-FF0000FF>", "<color=#FF0000FF>Relic</color>", {{0, 19}}},
      {"<LinData=ab-1-x-FF0000FF>c <LinData=de-2-y-00FF00FF>",
       "<color=#FF0000FF>ab</color>c <color=#00FF00FF>de</color>",
       {{0, 7}, {12, 19}}},
      {"[smile] <LinData=a b-1-x>", "%% a b", {{4, 11}}},
      {"<b>x</b><LinData=ab-z-x>", "<b>x</b>ab", {{4, 11}}},
      {"<LinData=abc>", "<LinData=abc>", {}},  // too few fields: no link, shown as typed
  };
  for (const auto& [text, generated, indices] : cases) {
    SCOPED_TRACE(text);
    const auto label = Label(text);
    EXPECT_EQ(label->GeneratedText(), generated);
    std::vector<std::pair<int, int>> found;
    for (const auto& link : label->Links()) found.emplace_back(link.StartIndex, link.EndIndex);
    EXPECT_EQ(found, indices);
    DestroyImmediate(label->GetGameObject());
  }
  const auto label = Label("<LinData=ab-x-7-FF0000FF>");
  // A type that is not a number still gives a link, with type 0.
  EXPECT_EQ(label->Links()[0].Type, 0);
  EXPECT_EQ(label->GetMesh().vertices[0].color, Color32(255, 0, 0));
}

TEST_F(EmojiTextTest, AWrappedLinkHasABoxAndAnUnderlineOnEachLine) {
  const auto label = Label("<LinData=aaaa bbbb-1-7-FFFFFFFF-FF0000>", R"(, "m_FontSize": 40)");
  label->GetRectTransform()->SetSizeDelta({150, 100});
  label->RefreshMesh();
  // The indexes below hold only if the text breaks once, at its space, so the test stops here if
  // it does not.
  ASSERT_EQ(label->Generator().Layout().lines.size(), 2u);
  const auto& link = label->Links().at(0);
  ASSERT_EQ(link.Boxes.size(), 2u);
  // Boxes follow the lines from the top, and y grows upwards.
  EXPECT_GT(link.Boxes[0].y, link.Boxes[1].y);
  const auto& mesh = label->GetMesh().vertices;
  ASSERT_EQ(mesh.size(), 4u * (8 + 2));  // the glyphs, then the underlines
  // Eight glyphs take vertices 0 to 31, so 32 is the first corner of the first underline and 34
  // the one opposite. The colour is the fifth field, here with six digits and no alpha.
  EXPECT_EQ(mesh[32].color, Color32(255, 0, 0));
  EXPECT_NEAR(mesh[32].position.x, link.Boxes[0].x, 1e-3);
  EXPECT_NEAR(mesh[32].position.y, link.Boxes[0].y, 1e-3);
  EXPECT_NEAR(mesh[34].position.y - mesh[32].position.y, 8, 1e-3);

  // A layout pass after the mesh leaves the boxes as they were.
  label->SizeAlong(0);
  label->SizeAlong(1);
  EXPECT_EQ(label->Links().at(0).Boxes.size(), 2u);

  // A link that starts further in than its next line begins still has one box for each line, and the underline is
  // the dash's middle, stretched: the margins of its cell leave no bare ends.
  const auto later =
      Label("Found: <LinData=the relic of the drowned lighthouse, far out past the reef-1-42-FFCC33FF-FFCC33>, see",
            R"(, "m_FontSize": 30)");
  later->GetRectTransform()->SetSizeDelta({670, 90});
  later->RefreshMesh();
  ASSERT_EQ(later->Generator().Layout().lines.size(), 2u);
  const auto& wrapped = later->Links().at(0);
  ASSERT_EQ(wrapped.Boxes.size(), 2u);
  EXPECT_EQ(wrapped.Boxes[1].x, 0);
  // EndIndex is the last corner of the last glyph. Two before it is the second corner, on the
  // glyph's right side, where the box has to end.
  EXPECT_EQ(wrapped.Boxes[1].XMax(), later->GetMesh().vertices[wrapped.EndIndex - 2].position.x);
  const auto& underlines = later->GetMesh().vertices;
  // The last eight vertices are the two underlines. One u for them all means that a single column
  // of the dash is stretched over the width.
  for (size_t v = underlines.size() - 8; v < underlines.size(); ++v) {
    EXPECT_EQ(underlines[v].uv0.x, underlines.back().uv0.x);
  }

  // An underline colour that does not parse draws none.
  const auto plain = Label("<LinData=ab-1-7-FFFFFFFF-nothing>");
  // Only the two glyphs of ab are left, 2 * 4 vertices.
  EXPECT_EQ(Vertices(plain), 8u);
}

TEST_F(EmojiTextTest, ATapOnARelicsLinkOpensItsTips) {
  const auto label = Label("<LinData=Relic-1-42-FF0000FF> and <LinData=News-2-url>");
  host.app.Step();
  // The taps that must open nothing come first, while the diary is still empty: a link of type 2,
  // then a point 40 below the relic's link.
  Tap(host.app, CentreOfLink(label, 1));
  Tap(host.app, CentreOfLink(label, 0) - Vector2(0, 40));
  EXPECT_EQ(Settle(), "");
  Tap(host.app, CentreOfLink(label, 0));
  // The tips note the type and the data of the click, the link's second and third fields.
  EXPECT_EQ(Settle(), "1:42 ");
}

TEST_F(EmojiTextTest, OutlinesShareTheirMaterialsAndClampTheirWidth) {
  const auto plain = Label("a");
  plain->SetEnableOutline(true);  // without an emoji material, nothing changes
  EXPECT_EQ(plain->GetMaterial(), Material::DefaultUi());

  const std::string material = R"(, "m_EmojiMaterial": {"asset": "Assets/Main/Materials/emoji.mat"})";
  const auto first = Label("a", material);
  const auto second = Label("b", material);
  const Handle<Material> source = first->GetMaterial();
  // Both labels start from the same loaded material, which the later comparisons need.
  EXPECT_EQ(second->GetMaterial(), source);
  for (const auto& label : {first, second}) {
    label->SetOutlineColor({255, 255, 0, 255});
    label->SetOutlineWidth(5);
    label->SetEnableOutline(true);
  }
  EXPECT_EQ(first->OutlineWidth(), 2);
  EXPECT_NE(first->GetMaterial(), source);
  // Equal colour and width must lead to one shared material, with the 5 clamped to 2. The source
  // keeps its width of 0, so labels without an outline are not affected.
  EXPECT_EQ(first->GetMaterial(), second->GetMaterial());
  EXPECT_EQ(first->GetMaterial()->GetFloat("_OutlineWidth"), 2);
  EXPECT_EQ(first->GetMaterial()->GetColor("_OutlineColor"), Color(1, 1, 0));
  EXPECT_EQ(source->GetFloat("_OutlineWidth"), 0);
  second->SetOutlineWidth(-1);
  EXPECT_EQ(second->OutlineWidth(), 0);
  // A new width moves the second label to another material instead of changing the one that the
  // first still uses.
  EXPECT_NE(second->GetMaterial(), first->GetMaterial());
  second->SetEnableOutline(false);
  EXPECT_EQ(second->GetMaterial(), source);
}

TEST_F(EmojiTextTest, TheShippedMaterialDrawsEmojiInTheirColoursAndOutlines) {
  EmojiText::SetEmojiInfo(ReadFile(kContent / "Builtin/Configs/emoji_table.txt"));
  const std::string material =
      R"(, "m_FontSize": 60, "m_EmojiMaterial": {"asset": "Assets/Main/Materials/UIEmoji.mat"})";
  // The letter is black, so neither it nor the yellow emoji can be counted as red.
  const auto label = Label("[smile] <color=#000000FF>I</color>", material);
  host.app.StepDrawn();
  const Bitmap before = SaveScreenshot("emoji_text");
  EXPECT_GT(CountPixels(before, IsColor({255, 204, 51}, 12)), 300);
  // With no red before the outline is on, the red pixels counted afterwards must come from it.
  EXPECT_EQ(CountPixels(before, IsColor({255, 0, 0}, 40)), 0);

  label->SetOutlineColor({255, 0, 0, 255});
  label->SetEnableOutline(true);
  host.app.StepDrawn();
  EXPECT_GT(CountPixels(Screenshot(), IsColor({255, 0, 0}, 40)), 30);
}

TEST_F(EmojiTextTest, ABadTableLineStopsTheLoadThere) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"head\n[a]\ta\t1\t0\t0\t1\n[b]\tb\t1\t0\n", "line 2 has 4 columns"},
      {"head\n[a]\ta\t1\t0\t0\t1\n[b]\tb\tone\t0\t0\t1\n", "line 2 holds a number"},
      {"head\n[a]\ta\t1\t0\t0\t1\n[a]\ta\t1\t0\t0\t1\n", "names \"[a]\" a second time"},
  };
  for (const auto& [table, problem] : cases) {
    EXPECT_THAT([&] { EmojiText::SetEmojiInfo(table); }, ::testing::ThrowsMessage<Error>(HasSubstr(problem)));
    // The fixture's table had two entries. One now means that the old table is gone and that [a],
    // read before the bad line, has stayed.
    EXPECT_EQ(EmojiText::EmojiTable().size(), 1u);
  }
}

}  // namespace
}  // namespace Testing
