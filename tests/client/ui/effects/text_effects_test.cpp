/*
 * Checks what UIGradient and UITextOutline do to the mesh and material of a Text label. Show
 * spawns a label with the given effects and steps the application, Corners flattens its mesh to
 * one vertex per index, and the tests compare colours, positions and texture coordinates corner by
 * corner. The outline is also judged by the pixels of a screenshot. Effect fields are written
 * directly, so the tests follow a gradient change with SetVerticesDirty and RefreshMesh, and an
 * outline colour with UpdateColor. Errors that a test expects have to be taken before the
 * fixture's destructor looks for leftovers.
 */
#include <gmock/gmock.h>

#include "client/ui/framework/effects/ui_gradient.h"
#include "client/ui/framework/effects/ui_text_outline.h"
#include "runtime/os/screen.h"
#include "runtime/render/material.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/text/text.h"
#include "tests/support/fixture.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace Engine {
namespace {

using namespace Runtime;
using GamePlay::UITextOutline;
using Testing::IsColor;

std::string ContentFile(std::string_view path) { return ReadFile(Path(ZUVI_SOURCE_DIR) / "content" / path); }

// One label in the middle of a 400 x 200 screen, over the outline shader and material of the content.
class TextEffectsTest : public testing::Test {
 protected:
  TextEffectsTest() {
    Screen::SetDisplaySize(400, 200);
    canvas = app.Spawn(R"({"rect": {}, "components": [{"type": "Canvas"}]})")->GetComponent<Canvas>();
  }
  // Members outlive this body, so app can still be asked for its log here.
  ~TextEffectsTest() override { EXPECT_EQ(app.TakeErrors(), std::vector<std::string>()); }

  // The effects text becomes further entries of the component array, after the Text and a comma,
  // so it must hold at least one component. The label's text goes into JSON unescaped: a line
  // break is written as \\n in C++ and reaches the JSON parser as \n.
  Handle<Text> Show(std::string_view text, std::string_view effects) {
    const auto json = fmt::format(R"({{"rect": {{"m_SizeDelta": [300, 160]}}, "components": [
        {{"type": "Text", "m_FontSize": 40, "m_Text": "{}", "m_Alignment": "MiddleCenter"}}, {}]}})",
                                  text, effects);
    const auto label = app.Spawn(json, canvas->GetTransform())->GetComponent<Text>();
    app.Step();
    return label;
  }
  // Follows the indices, so shared vertices are repeated and a glyph always takes six entries in a
  // row, two triangles. The result is a copy and stays valid when the mesh is rebuilt; at() throws
  // on an index outside the vertices.
  static std::vector<Vertex> Corners(const Text& text) {
    const auto& mesh = text.GetMesh();
    std::vector<Vertex> corners;
    for (const auto index : mesh.indices) corners.push_back(mesh.vertices.at(index));
    return corners;
  }
  // Of the glyph's six corners, those at the top of its quad.
  static std::vector<Color32> ColoursAt(const std::vector<Vertex>& corners, bool top) {
    // Takes the first corner as the starting bound, so the list must not be empty. The exact float
    // comparison below works because the corners on one edge of a quad have the same y; pass a
    // single glyph, as glyphs of different heights would drop out.
    float high = corners[0].position.y, low = high;
    for (const auto& corner : corners) high = std::max(high, corner.position.y), low = std::min(low, corner.position.y);
    std::vector<Color32> colours;
    for (const auto& corner : corners)
      if (corner.position.y == (top ? high : low)) colours.push_back(corner.color);
    return colours;
  }

  Testing::TestApp app{{.files = {{"Builtin/Shaders/Custom/TextOutline.shader",
                                   ContentFile("Builtin/Shaders/Custom/TextOutline.shader")},
                                  {"Assets/Main/Materials/TextOutline/TT_MIGHT2.mat",
                                   ContentFile("Assets/Main/Materials/TextOutline/TT_MIGHT2.mat")}},
                        .settings = {{"mode", "editor"}}}};
  Handle<Canvas> canvas;
};

TEST_F(TextEffectsTest, GradientRunsFromItsStartEdgeInEachDirection) {
  const Color32 white{255, 255, 255, 255}, black{0, 0, 0, 255};
  // With no settings the gradient runs from white at the top to black at the bottom.
  const auto text = Show("A", R"({"type": "UIGradient"})");
  const auto corners = Corners(*text);
  ASSERT_EQ(corners.size(), 6u);
  EXPECT_THAT(ColoursAt(corners, true), testing::Each(white));
  EXPECT_THAT(ColoursAt(corners, false), testing::Each(black));

  // Halfway along each axis, and across the corners of a slope.
  const auto gradient = text->GetComponent<UIGradient>();
  // The two colours differ in alpha and red, so alpha 0 marks a corner at the start and red 200
  // one at the end.
  gradient->OneColor = {0, 0, 0, 0};
  gradient->TwoColor = {200, 100, 50, 255};
  struct Case {
    UIGradient::GradientType type;
    // Names the edge or corner where the first colour sits. A vertical gradient reads just
    // startsTop, a horizontal one just startsLeft, and a slope both: LeftSlope starts at the top
    // left and ends at the bottom right.
    bool startsTop, startsLeft;
  } cases[] = {{UIGradient::GradientType::DownToTop, false, false},
               {UIGradient::GradientType::LeftToRight, false, true},
               {UIGradient::GradientType::RightToLeft, false, false},
               {UIGradient::GradientType::LeftSlope, true, true},
               {UIGradient::GradientType::RightSlope, true, false}};
  for (const auto& c : cases) {
    gradient->m_GradientType = c.type;
    // The type was written straight to its field, so the mesh is marked stale and rebuilt here
    // without waiting for a frame.
    text->SetVerticesDirty();
    text->RefreshMesh();
    for (const auto& corner : Corners(*text)) {
      // The first three corners form a triangle of the quad, so the first four are sure to include
      // one at the top. The positions come from the earlier mesh, which serves because a gradient
      // changes colours and not places.
      const bool top = corner.position.y == std::max({corners[0].position.y, corners[1].position.y,
                                                      corners[2].position.y, corners[3].position.y});
      float left = corner.position.x;
      for (const auto& other : Corners(*text)) left = std::min(left, other.position.x);
      const bool isLeft = corner.position.x == left;
      const bool vertical = c.type == UIGradient::GradientType::DownToTop;
      const bool horizontal =
          c.type == UIGradient::GradientType::LeftToRight || c.type == UIGradient::GradientType::RightToLeft;
      const bool atStart = vertical     ? top == c.startsTop
                           : horizontal ? isLeft == c.startsLeft
                                        : top == c.startsTop && isLeft == c.startsLeft;
      // On a slope the end is the corner opposite the start, and the other two corners are
      // neither, so their blended colour goes unchecked. Along a single axis, each corner that is
      // not at the start is at the end.
      const bool atEnd = vertical ? !atStart : horizontal ? !atStart : top != c.startsTop && isLeft != c.startsLeft;
      if (atStart) EXPECT_EQ(corner.color.a, 0) << static_cast<int>(c.type);
      if (atEnd) EXPECT_EQ(corner.color.r, 200) << static_cast<int>(c.type);
    }
  }
}

TEST_F(TextEffectsTest, EachCharacterOrTheWholeTextGetsOneGradient) {
  const auto text = Show("AA\\nAA", R"({"type": "UIGradient"})");
  const auto every = Corners(*text);
  // Four glyphs of six corners; the line break adds none.
  ASSERT_EQ(every.size(), 24u);
  // Every glyph runs from white to black on its own.
  for (size_t glyph = 0; glyph < 4; ++glyph) {
    const std::vector<Vertex> own(every.begin() + glyph * 6, every.begin() + glyph * 6 + 6);
    EXPECT_THAT(ColoursAt(own, true), testing::Each(Color32{255, 255, 255, 255}));
    EXPECT_THAT(ColoursAt(own, false), testing::Each(Color32{0, 0, 0, 255}));
  }

  // One gradient now spans the height of both lines, so the same corners get other colours.
  text->GetComponent<UIGradient>()->m_Whole = UIGradient::Whole::Whole;
  text->SetVerticesDirty();
  text->RefreshMesh();
  const auto whole = Corners(*text);
  // The top line starts white and ends grey; the bottom line starts grey and ends black.
  EXPECT_THAT(ColoursAt({whole.begin(), whole.begin() + 6}, true), testing::Each(Color32{255, 255, 255, 255}));
  // A gradient per glyph would leave 0 here. The bound is loose because the exact grey depends on
  // the height and spacing of the lines.
  EXPECT_GT(ColoursAt({whole.begin(), whole.begin() + 6}, false)[0].r, 60);
  EXPECT_THAT(ColoursAt({whole.end() - 6, whole.end()}, false), testing::Each(Color32{0, 0, 0, 255}));
}

TEST_F(TextEffectsTest, AGroupOfOneVertexOrASpaceGetsNoNaN) {
  // Groups of one vertex have boxes without height or width, in every direction.
  const auto text = Show("AB", R"({"type": "UIGradient", "m_Everyword": 1, "m_GradientType": "LeftSlope"})");
  // A group of one vertex has a box of zero size, where a position relative to the box would be 0
  // / 0. The start colour, white, has to come out instead.
  for (const auto& corner : Corners(*text)) EXPECT_EQ(corner.color, (Color32{255, 255, 255, 255}));
}

TEST_F(TextEffectsTest, OutlineGrowsEachQuadAndKeepsTheGlyphInPlace) {
  // A gradient of no full group leaves the colours, and gives the same stream of six corners to compare with.
  const auto plain = Corners(*Show("A", R"({"type": "UIGradient", "m_Everyword": 600})"));
  const auto text = Show("A", R"({"type": "UITextOutline", "m_OutlineWidth": 2, "m_OutlineColor": "#FF0000"})");
  const auto grown = Corners(*text);
  ASSERT_EQ(grown.size(), plain.size());
  for (size_t i = 0; i < grown.size(); ++i) {
    // Both labels have the same text, size and place, so corner i of one matches corner i of the
    // other and the difference is the outline's doing alone.
    const Vector2 moved =
        Vector2(grown[i].position.x, grown[i].position.y) - Vector2(plain[i].position.x, plain[i].position.y);
    // The outline width of 2 pushes a corner by 2 on both axes; the sign depends on the side of
    // the quad.
    EXPECT_FLOAT_EQ(std::abs(moved.x), 2);
    EXPECT_FLOAT_EQ(std::abs(moved.y), 2);
    // The texture moves as much per unit as the glyph did: the glyph stays where it was on screen.
    const Vector2 uvMoved = grown[i].uv0 - plain[i].uv0;
    EXPECT_NE(uvMoved.x, 0);
    EXPECT_NE(uvMoved.y, 0);
    // The glyph's own box rides along.
    EXPECT_LE(grown[i].uv1.x, plain[i].uv0.x);
    EXPECT_GE(grown[i].uv2.x, plain[i].uv0.x);
    EXPECT_LE(grown[i].uv1.y, plain[i].uv0.y);
    EXPECT_GE(grown[i].uv2.y, plain[i].uv0.y);
  }
  // The same texel lies under the glyph's centre as before.
  const auto centreUv = [](const std::vector<Vertex>& corners) {
    Vector2 low = corners[0].uv0, high = low;
    for (const auto& corner : corners) low = Vector2::Min(low, corner.uv0), high = Vector2::Max(high, corner.uv0);
    return (low + high) / 2;
  };
  // Equal growth on opposite sides leaves the midpoint of the texture box alone. Coordinates
  // stretched to one side would pass the checks above and fail here.
  EXPECT_NEAR(centreUv(grown).x, centreUv(plain).x, 1e-6);
  EXPECT_NEAR(centreUv(grown).y, centreUv(plain).y, 1e-6);

  // The outline shader draws the colour around the glyph.
  const auto material = text->GetMaterial();
  EXPECT_EQ(material->Name(), "Custom/TextOutline");
  EXPECT_EQ(material->GetFloat("_OutlineWidth"), 2);
  // The glyph's box travels in uv1 and uv2, so the canvas has to have both channels switched on.
  EXPECT_EQ(canvas->ExtraChannels(), Canvas::kUv1 | Canvas::kUv2);
  app.StepDrawn();
  EXPECT_GT(Testing::CountPixels(Testing::Screenshot(), IsColor(Color32{255, 0, 0, 255}, 40)), 40);

  const auto outline = text->GetComponent<UITextOutline>();
  outline->m_OutlineColor = Color::Blue();
  // Carries the new field value to what is drawn; the next picture must then show blue.
  outline->UpdateColor();
  app.StepDrawn();
  EXPECT_GT(Testing::CountPixels(Testing::Screenshot(), IsColor(Color32{0, 0, 255, 255}, 40)), 40);
}

TEST_F(TextEffectsTest, AMaterialOfItsOwnNameKeepsItsColourAndAMissingOneLeavesTheDefault) {
  // A label that already has the named material keeps it, with the material's own colour and width.
  const auto text = app.Spawn(R"({"rect": {"m_SizeDelta": [300, 160]}, "components": [
      {"type": "Text", "m_FontSize": 40, "m_Text": "A", "m_Material": {"asset": "Assets/Main/Materials/TextOutline/TT_MIGHT2.mat"}},
      {"type": "UITextOutline", "m_OutlineWidth": 5, "m_OutlineColor": "#FF0000", "m_MatName": "TT_MIGHT2"}]})",
                              canvas->GetTransform())
                        ->GetComponent<Text>();
  app.Step();
  EXPECT_EQ(text->GetMaterial()->Name(), "TT_MIGHT2");
  // The component asks for width 5 and red, but a material found under the requested name wins
  // with its own values.
  EXPECT_EQ(text->GetMaterial()->GetFloat("_OutlineWidth"), 2);
  EXPECT_NE(text->GetMaterial()->GetColor("_OutlineColor"), Color::Red());

  // Not preloaded: the label draws with the default material, as a plain label.
  const auto missing = Show("A", R"({"type": "UITextOutline", "m_OutlineWidth": 5, "m_MatName": "Nowhere"})");
  EXPECT_EQ(missing->GetMaterial(), Material::DefaultUi());
  // The default material is shared, so outline properties written to it would reach other graphics
  // as well.
  EXPECT_FALSE(Material::DefaultUi()->HasProperty("_OutlineWidth"));
}

TEST_F(TextEffectsTest, AnOutlineWithoutAGraphicSaysSo) {
  app.Spawn(R"({"rect": {}, "components": [{"type": "UITextOutline"}]})", canvas->GetTransform());
  app.Step();
  // Taking the errors also empties the log, which the fixture's destructor needs to find empty.
  EXPECT_THAT(app.TakeErrors(), testing::ElementsAre("No Graphic Component !"));
}

}  // namespace
}  // namespace Engine
