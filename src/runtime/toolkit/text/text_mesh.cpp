/*
 * Lays out rich text, paints its quads and keeps them between draws, so that a change of colour or
 * of the number of shown characters costs less than a new layout. Configure turns the fields into
 * settings, Arrange lays out and paints, and OnPopulateMesh repaints if needed, applies the edited
 * colours and fills the mesh. The generator's layout and quads are the state that the queries, the
 * colour edits and the reveal all read. Vertex indices belong to one layout, which is why a new
 * one drops the edited colours.
 */
#include "runtime/toolkit/text/text_mesh.h"

#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/text/glyph_atlas.h"

namespace Runtime {
namespace {

constexpr float kHundredth = 0.01f;
constexpr float kWidestOutline = 0.25f;

// The reference points into the container given, so it is good only until that container changes,
// as it may with the next layout.
const auto& ItemAt(const auto& items, int index, std::string_view what) {
  if (index < 0 || index >= std::ssize(items))
    throw Error("The text has no {} {}; it has {}.", what, index, items.size());
  return items[index];
}

// Bit 0 is the start (left, top), bit 1 the middle and bit 2 the end.
float PlaceOf(int bits) { return bits & 2 ? 0.5f : bits & 4 ? 1 : 0; }

}  // namespace

Event<Handle<TextMesh>>& TextMesh::OnTextChanged() { return Immortal<Event<Handle<TextMesh>>, TextMesh>(); }

// Until a layout has produced a line there is no chosen size to report, so automatic sizing falls
// back to the size that was set.
float TextMesh::FontSize() const {
  const TextLayout& layout = Generator().Layout();
  return m_AutoSize && !layout.lines.empty() ? layout.fontSize : m_FontSize;
}

void TextMesh::ForceMeshUpdate() { Arrange(GenerationSettings()); }

// Returns false when the generator did not lay out anew; the quads, the edited colours and the
// listeners are then left alone. After a new layout the order matters: the old colour edits go
// before the event is raised, so listeners find painted quads and the colours they set in response
// are kept.
bool TextMesh::Arrange(const TextSettings& settings) {
  if (!Generator().Arrange(GetText(), settings)) return false;
  Generator().Paint(settings.paint);
  m_Painted = {settings.paint, GlyphAtlas::Shared().Clearings()};
  m_VertexColors.clear();
  OnTextChanged().RaiseGuarded(this);
  return true;
}

int TextMesh::CharacterCount() const { return static_cast<int>(Generator().Layout().characters.size()); }

TextMesh::CharacterInfo TextMesh::GetCharacterInfo(int index) const {
  const TextLayout::Character& character = ItemAt(Generator().Layout().characters, index, "character");
  // A negative first vertex marks a character without a quad. For the others, the first of the
  // four vertices gives the top and the fourth the bottom.
  const int vertex = Generator().Quads().firstVertex[index];
  if (vertex < 0) return {character, character.baseline, character.baseline};
  return {character, Generator().Vertices()[vertex].position.y, Generator().Vertices()[vertex + 3].position.y, vertex};
}

int TextMesh::LineCount() const { return static_cast<int>(Generator().Layout().lines.size()); }

float TextMesh::LineBaseline(int line) const { return ItemAt(Generator().Layout().lines, line, "line").baseline; }

Color32 TextMesh::VertexColor(int vertex) const {
  const auto edited = m_VertexColors.find(vertex);
  return edited != m_VertexColors.end() ? edited->second : ItemAt(Generator().Vertices(), vertex, "vertex").color;
}

void TextMesh::SetVertexColor(int vertex, Color32 color) {
  // VertexColor comes first because it also checks the index: one outside the quads throws before
  // anything is stored. Setting the colour a vertex already has does not dirty the mesh.
  if (VertexColor(vertex) != color) SetColorsDirty();
  m_VertexColors[vertex] = color;
}

int TextMesh::FindLinkAt(Vector2 screenPoint, Handle<Camera> camera) {
  // The answer must fit the current text, so pending changes are laid out first. That can raise
  // OnTextChanged from within this call.
  ForceMeshUpdate();
  const auto point = LocalPointAt(screenPoint, camera);
  const auto character = point ? Generator().Layout().CharacterAt(*point) : std::nullopt;
  return character ? Generator().GetStyledText().StyleOf(*character).link : -1;
}

const std::string& TextMesh::LinkId(int link) const {
  return ItemAt(Generator().GetStyledText().linkIds, link, "link");
}

void TextMesh::Configure(TextSettings& settings) const {
  const int alignment = static_cast<int>(m_Alignment);
  settings.markup = SupportsRichText() ? Markup::Full : Markup::None;
  // Vertical places count from the bottom, hence the subtraction. BottomJustified, 0x408, has bit
  // 3 set in its low byte, so it is justified and starts at 0, the left; its high byte 4 gives a
  // place of 1, and 1 - 1 = 0 is the bottom. TopLeft, 0x101, gives 0 and 1.
  settings.format = {.fontSize = m_FontSize,
                     .alignment = {PlaceOf(alignment), 1 - PlaceOf(alignment >> 8)},
                     .justified = (alignment & 8) != 0,
                     .justifyByCharacters = m_WordWrappingRatio,
                     .wraps = m_WordWrapping,
                     .overflow = m_OverflowMode,
                     .lineSpacing = m_LineSpacing * kHundredth,
                     .characterSpacing = m_CharacterSpacing * kHundredth,
                     .wordSpacing = m_WordSpacing * kHundredth};
  if (m_AutoSize) {
    // The line spacing adjustment is set as a negative number but passed on as a positive amount:
    // -20 becomes 0.2.
    settings.format.autoSize = {m_FontSizeMin, m_FontSizeMax, m_CharacterWidthAdjustment * kHundredth,
                                -m_LineSpacingAdjustment * kHundredth};
  }
  settings.paint.outlineColor = m_OutlineColor;
  settings.paint.outlineWidth = m_OutlineWidth * kWidestOutline;
}

// Painting is most of the cost of a mesh: quads that are still good are kept, and recoloured.
void TextMesh::OnPopulateMesh(Geometry& mesh) {
  const TextSettings settings = GenerationSettings();
  Arrange(settings);
  // Arrange has already painted if it laid out anew. This catches the other cases: a changed paint
  // with the same layout, or an atlas cleared since the last painting. An m_Painted that is still
  // empty also differs, so the first draw is covered.
  if (m_Painted != Painted{settings.paint, GlyphAtlas::Shared().Clearings()}) {
    Generator().Paint(settings.paint);
    m_Painted = {settings.paint, GlyphAtlas::Shared().Clearings()};
  }
  GlyphQuads& quads = Generator().Quads();
  // Painting sets the quads' colours, so the edits are written again on each populate. They go
  // into the quads themselves, where RevealInPlace later reads them.
  for (const auto& [vertex, color] : m_VertexColors) {
    if (vertex < std::ssize(quads.glyphs)) quads.glyphs[vertex].color = color;
  }
  quads.AppendConcealed(mesh, RevealedVertices(quads, m_RevealedCharacters));
}

size_t TextMesh::RevealedVertices(const GlyphQuads& quads, int characters) {
  if (characters < 0) return quads.glyphs.size();
  // Characters without a quad are skipped to find where the hidden vertices begin. With first
  // vertices 0, -1, 4 for "a b", a count of 1 passes over the space and returns 4, so just the "a"
  // shows. A count past the end falls through to all vertices.
  for (size_t character = characters; character < quads.firstVertex.size(); ++character) {
    if (quads.firstVertex[character] >= 0) return quads.firstVertex[character];
  }
  return quads.glyphs.size();
}

void TextMesh::SetRevealedCharacters(int count) {
  // All negative counts mean the same, so they become one value and -5 after -1 is no change.
  if (count < 0) count = -1;
  if (count == m_RevealedCharacters) return;
  // The new count is stored first, as RevealInPlace reads it from the field and gets only the old
  // one as an argument.
  const int before = std::exchange(m_RevealedCharacters, count);
  if (!RevealInPlace(before)) SetColorsDirty();
}

// The mesh holds the outlines, the glyphs and the underlines, as AppendConcealed lays them out: only the vertices
// between the two ends of the shown glyphs change, and the underlines when either end is the whole text.
bool TextMesh::RevealInPlace(int before) {
  const GlyphQuads& quads = Generator().Quads();
  const size_t outlines = quads.outlines.size();
  const size_t glyphs = quads.glyphs.size();
  const size_t underlines = glyphs + outlines;
  // A mesh of another size was not built from these quads alone, so the offsets below would hit
  // the wrong vertices.
  if (GetMesh().vertices.size() != underlines + quads.underlines.size()) return false;
  const size_t was = RevealedVertices(quads, before);
  const size_t now = RevealedVertices(quads, m_RevealedCharacters);
  // With 12 glyph vertices, as many outline vertices and a step from 4 to 8 shown, the outlines 4
  // to 8 and the mesh vertices 16 to 20 are recoloured. Hiding swaps the ends but covers the same
  // range. Without outlines the first range shrinks to nothing.
  const size_t from = std::min(was, now);
  const size_t to = std::max(was, now);
  const auto shows = [now](size_t glyph) { return glyph < now; };

  const bool outlined = RecolorInPlace(std::min(from, outlines), std::min(to, outlines), [&](std::span<Vertex> part) {
    for (size_t glyph = std::min(from, outlines); Vertex & vertex : part) {
      vertex.color = quads.outlines[glyph].color;
      // The outline fades with its glyph: an outline alpha of 200 over a glyph alpha of 128 gives
      // 100.
      vertex.color.a = shows(glyph) ? vertex.color.a * quads.glyphs[glyph].color.a / 255 : 0;
      ++glyph;
    }
  });
  if (!outlined) return false;
  RecolorInPlace(outlines + from, outlines + to, [&](std::span<Vertex> part) {
    for (size_t glyph = from; Vertex & vertex : part) {
      vertex.color = quads.glyphs[glyph].color;
      if (!shows(glyph++)) vertex.color.a = 0;
    }
  });
  if ((was == glyphs) != (now == glyphs)) {
    RecolorInPlace(underlines, GetMesh().vertices.size(), [&](std::span<Vertex> part) {
      for (size_t line = 0; Vertex & vertex : part) {
        vertex.color = quads.underlines[line++].color;
        if (now < glyphs) vertex.color.a = 0;
      }
    });
  }
  return true;
}

REFLECT_OPEN_ENUM(TextAlignment, TopLeft, Top, TopRight, TopJustified, Left, Center, Right, Justified, BottomLeft,
                  Bottom, BottomRight, BottomJustified)
REFLECT_ENUM(TextOverflow, Overflow, Ellipsis, Truncate)

REFLECT(TextMesh, type) {
  type.Saved("m_FontSize", &TextMesh::m_FontSize);
  type.Saved("m_Alignment", &TextMesh::m_Alignment);
  type.Saved("m_WordWrapping", &TextMesh::m_WordWrapping);
  type.Saved("m_WordWrappingRatio", &TextMesh::m_WordWrappingRatio);
  type.Saved("m_OverflowMode", &TextMesh::m_OverflowMode);
  type.Saved("m_LineSpacing", &TextMesh::m_LineSpacing);
  type.Saved("m_CharacterSpacing", &TextMesh::m_CharacterSpacing);
  type.Saved("m_WordSpacing", &TextMesh::m_WordSpacing);
  type.Saved("m_AutoSize", &TextMesh::m_AutoSize);
  type.Saved("m_FontSizeMin", &TextMesh::m_FontSizeMin);
  type.Saved("m_FontSizeMax", &TextMesh::m_FontSizeMax);
  type.Saved("m_CharacterWidthAdjustment", &TextMesh::m_CharacterWidthAdjustment);
  type.Saved("m_LineSpacingAdjustment", &TextMesh::m_LineSpacingAdjustment);
  type.Saved("m_OutlineWidth", &TextMesh::m_OutlineWidth);
  type.Saved("m_OutlineColor", &TextMesh::m_OutlineColor);

  // Under automatic sizing this property reads the chosen size, while the saved field keeps the
  // size that was set.
  type.Property("FontSize", &TextMesh::FontSize, &TextMesh::SetFontSize);
  type.Property("Alignment", &TextMesh::Alignment, &TextMesh::SetAlignment);
  type.Property("WordWrapping", &TextMesh::WordWrapping, &TextMesh::SetWordWrapping);
  type.Property("WordWrappingRatio", &TextMesh::WordWrappingRatio, &TextMesh::SetWordWrappingRatio);
  type.Property("OverflowMode", &TextMesh::OverflowMode, &TextMesh::SetOverflowMode);
  type.Property("LineSpacing", &TextMesh::LineSpacing, &TextMesh::SetLineSpacing);
  type.Property("CharacterSpacing", &TextMesh::CharacterSpacing, &TextMesh::SetCharacterSpacing);
  type.Property("WordSpacing", &TextMesh::WordSpacing, &TextMesh::SetWordSpacing);
  type.Property("AutoSize", &TextMesh::AutoSize, &TextMesh::SetAutoSize);
  type.Property("FontSizeMin", &TextMesh::FontSizeMin, &TextMesh::SetFontSizeMin);
  type.Property("FontSizeMax", &TextMesh::FontSizeMax, &TextMesh::SetFontSizeMax);
  type.Property("CharacterWidthAdjustment", &TextMesh::CharacterWidthAdjustment,
                &TextMesh::SetCharacterWidthAdjustment);
  type.Property("LineSpacingAdjustment", &TextMesh::LineSpacingAdjustment, &TextMesh::SetLineSpacingAdjustment);
  type.Property("OutlineWidth", &TextMesh::OutlineWidth, &TextMesh::SetOutlineWidth);
  type.Property("OutlineColor", &TextMesh::OutlineColor, &TextMesh::SetOutlineColor);
  type.Property("CharacterCount", &TextMesh::CharacterCount);
  type.Property("LineCount", &TextMesh::LineCount);
  type.Property("RevealedCharacters", &TextMesh::RevealedCharacters, &TextMesh::SetRevealedCharacters);
  type.Method("ForceMeshUpdate", &TextMesh::ForceMeshUpdate);
  type.Method("FindLinkAt", &TextMesh::FindLinkAt);
  type.Method("LinkId", &TextMesh::LinkId);
}

}  // namespace Runtime
