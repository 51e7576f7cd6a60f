/*
 * Turns a label's text into a mesh in passes that hand results on through shared scratch members.
 * Process expands the link spans first and then swaps emoji codes for placeholders, moving the
 * link offsets along. OnPopulateMesh lays out the result, and BuildQuads, IndexLinks,
 * AddLinkBounds and AddLinkFormat then run in that order, each reading what the one before it
 * left. Clicks are tested later against the boxes that the last mesh stored. Apart from the text,
 * SetOutline picks the label's material from a cache that the labels share.
 */
#include "client/ui/media/emoji_text.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/utils/texts.h"
#include "client/ui/media/link_click_data.h"
#include "runtime/core/error.h"
#include "runtime/core/numbers.h"
#include "runtime/core/scoped.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/rect_utility.h"

namespace Engine {

using namespace Runtime;

namespace {

constexpr std::string_view kLinkStart = "<LinData=";
constexpr std::string_view kPlaceholder = "%%";
constexpr char32_t kUnderlineGlyph = U'\u2014';
constexpr float kUnderlineHeight = 0.2f;        // in font sizes
constexpr float kEmojiInsetOfCell = 1.0f / 64;  // keeps the neighbouring cells out of the filtering
// Differs from the -1 that BuildQuads fills in first, which means not placed yet. Both are
// negative, so IndexLinks skips either.
constexpr int kDropped = -2;

// Materials that outlive scene loads, as the labels of every scene share them.
struct SharedMaterials {
  Handle<Material> source;
  // Keyed by the width and colour that SetOutline packs, so labels with the same outline share one
  // copy.
  std::map<uint64_t, Handle<Material>> outlined;
};

SharedMaterials& Materials() { return Immortal<SharedMaterials>(); }

const PropertyId& OutlineColorId() {
  static const PropertyId s_Id("_OutlineColor");
  return s_Id;
}
const PropertyId& OutlineWidthId() {
  static const PropertyId s_Id("_OutlineWidth");
  return s_Id;
}

bool IsCodeCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The end of the emoji code that starts with the bracket at `start`, or npos.
size_t CodeEnd(std::string_view text, size_t start) {
  // For "[smile]" at 0 the loop stops on the bracket at 6 and the result is 7, one past it. "[]"
  // holds no code characters and gives npos, so a code is at least three bytes long.
  size_t end = start + 1;
  while (end < text.size() && IsCodeCharacter(text[end])) ++end;
  return end > start + 1 && end < text.size() && text[end] == ']' ? end + 1 : std::string_view::npos;
}

// Maps an offset through runs sorted by `from`. With runs {0, 0, 3} and {10, 5, 4}, offset 11 lies
// in the second and becomes 6, while offset 5 lies past the end of the first and gives nothing.
template <class Copy>
std::optional<size_t> Through(const std::vector<Copy>& copies, size_t offset) {
  const auto after = std::ranges::upper_bound(copies, offset, {}, &Copy::from);
  if (after == copies.begin()) return std::nullopt;
  const Copy& copy = *std::prev(after);
  if (offset >= copy.from + copy.length) return std::nullopt;
  return copy.to + (offset - copy.from);
}

// Indexes up to column 5 without a check, so the caller must have made sure of six columns. Column
// 1 is not read.
EmojiText::EmojiInfo ReadEmojiRow(const std::vector<std::string>& columns, size_t line) {
  const auto frames = Parse<int>(columns[2]);
  const auto x = Parse<float>(columns[3]);
  const auto y = Parse<float>(columns[4]);
  const auto size = Parse<float>(columns[5]);
  if (!frames || !x || !y || !size) throw Error("The emoji table's line {} holds a number that does not parse.", line);
  return {*frames, *x, *y, *size};
}

}  // namespace

void EmojiText::SetEmojiInfo(std::string_view content) {
  EmojiTableType& table = const_cast<EmojiTableType&>(EmojiTable());
  // Destroys the rows that the labels' placeholders point to. That holds because OnPopulateMesh
  // runs Process, which looks the rows up again, before BuildQuads reads them.
  table.clear();
  const std::vector<std::string> lines = Split(content, '\n');
  for (size_t line = 1; line < lines.size(); ++line) {
    std::string_view row = lines[line];
    if (row.ends_with('\r')) row.remove_suffix(1);
    // Also passes over the empty piece that follows a final line break.
    if (row.empty()) continue;
    const std::vector<std::string> columns = Split(row, '\t');
    if (columns.size() < 6) throw Error("The emoji table's line {} has {} columns, not 6.", line, columns.size());
    const EmojiInfo info = ReadEmojiRow(columns, line);
    // The key keeps its brackets, as ReplaceEmoji looks up the whole code, such as "[smile]". An
    // emplace on a taken key changes nothing and returns false, so the first row stays when this
    // throws.
    if (!table.emplace(columns[0], info).second) {
      throw Error("The emoji table's line {} names \"{}\" a second time.", line, columns[0]);
    }
  }
}

const EmojiText::EmojiTableType& EmojiText::EmojiTable() { return Immortal<EmojiTableType>(); }

std::string EmojiText::GeneratedText() {
  Process(GetText(), false);
  return m_Generated;
}

// Works on the text as typed, so link markup stays in the result. The null arguments keep
// ReplaceEmoji from moving m_Spans, which this const method must leave alone.
std::string EmojiText::TextWithoutEmoji() const {
  std::string replaced;
  ReplaceEmoji(GetText(), replaced, nullptr, nullptr);
  return replaced;
}

// Rewrites m_Spans and m_LinkCopies as well. The spans then count bytes of the returned string, in
// which emoji codes are still whole.
std::string EmojiText::DealLinkData(std::string_view text) {
  std::string expanded;
  ExpandLinks(text, expanded, &m_LinkList);
  return expanded;
}

// Goes through both steps in turn, so it answers for the text that Process last saw. A byte lost
// in either step gives nothing.
std::optional<size_t> EmojiText::GeneratedOffsetOf(size_t offset) const {
  const std::optional<size_t> expanded = Through(m_LinkCopies, offset);
  return expanded ? Through(m_EmojiCopies, *expanded) : std::nullopt;
}

// Links go first, so that emoji codes inside a link's shown text are replaced too and ReplaceEmoji
// can correct the spans that ExpandLinks found.
void EmojiText::Process(std::string_view text, bool keepLinks) {
  ExpandLinks(text, m_Expanded, keepLinks ? &m_LinkList : nullptr);
  ReplaceEmoji(m_Expanded, m_Generated, &m_Placeholders, &m_EmojiCopies);
}

// A span of fewer than three fields is no link, and shows as it was typed. Without a type that parses, it is type 0,
// which is never clicked.
void EmojiText::ExpandLinks(std::string_view text, std::string& into, std::vector<LinkData>* links) {
  // For "<LinData=gem-1-42-FF0000FF>" the payload starts at 9 and the output is
  // "<color=#FF0000FF>gem</color>". The opening tag takes 17 bytes, so the span is 17 to 20 and
  // the run for "gem" is {9, 17, 3}.
  into.clear();
  if (links) links->clear();
  m_Spans.clear();
  m_LinkCopies.clear();
  const auto copy = [&](size_t from, size_t length) {
    if (length > 0) m_LinkCopies.push_back({from, into.size(), length});
    into.append(text, from, length);
  };
  size_t copied = 0;
  for (size_t start = text.find(kLinkStart); start != text.npos; start = text.find(kLinkStart, start + 1)) {
    const size_t payload = start + kLinkStart.size();
    // The search starts one byte into the payload, so a ">" directly after the prefix does not
    // close the span.
    const size_t end = payload < text.size() ? text.find('>', payload + 1) : text.npos;
    // With no ">" from here on, no later span can close either.
    if (end == text.npos) break;
    // Every dash splits, so no field can hold one. Fields after the fifth are ignored.
    const std::vector<std::string> fields = Split(text.substr(payload, end - payload), '-');
    // `copied` stays where it was, so the rejected markup goes out with the next plain run. The
    // search resumes one byte on and can still find a span that starts inside it.
    if (fields.size() < 3) continue;

    copy(copied, start - copied);
    copied = end + 1;
    LinkData link{.Text = fields[0], .Type = Parse<int>(fields[1]).value_or(0), .Data = fields[2]};
    if (fields.size() > 3) {
      link.Color = fields[3];
      into.append("<color=#").append(fields[3]).append(">");
    }
    // Taken after the colour tag, so that the span covers the shown text alone.
    const size_t begin = into.size();
    // The first field is the start of the payload, so it is copied from the source text and its
    // bytes stay traceable in m_LinkCopies.
    copy(payload, fields[0].size());
    if (link.Color) into.append("</color>");
    if (fields.size() > 4) link.UnderLineColor = fields[4];
    // Pushed whether or not links are kept, and in the same order, because IndexLinks pairs the
    // two lists by index.
    m_Spans.push_back({begin, begin + fields[0].size()});
    if (links) links->push_back(std::move(link));
    start = end;
  }
  copied = std::min(copied, text.size());
  copy(copied, text.size() - copied);
}

// Moves the link spans with the text, which each replacement shortens.
void EmojiText::ReplaceEmoji(std::string_view text, std::string& into, std::vector<Placeholder>* placeholders,
                             std::vector<Copy>* copies) const {
  into.clear();
  if (placeholders) placeholders->clear();
  if (copies) copies->clear();
  const EmojiTableType& table = EmojiTable();
  // The spans' edges, in order: a code moves those that lie after it.
  auto& spans = const_cast<std::vector<Span>&>(m_Spans);
  // Without a placeholder list there are no edges to move, and the spans stay untouched.
  const size_t edges = placeholders ? 2 * spans.size() : 0;
  size_t edge = 0;
  size_t shortened = 0;
  // Each edge is visited once, so it is compared by its old offset and then moved by all the
  // shortening before it. In "[smile] gem" with a span of 8 to 11, the code shrinks from 7 bytes
  // to 2, and the span ends as 3 to 6 in "%% gem".
  const auto moveEdgesUpTo = [&](size_t offset) {
    for (; edge < edges; ++edge) {
      size_t& at = edge % 2 ? spans[edge / 2].end : spans[edge / 2].begin;
      if (at > offset) break;
      at -= shortened;
    }
  };
  size_t copied = 0;
  for (size_t start = table.empty() ? text.npos : text.find('['); start != text.npos; start = text.find('[', start)) {
    const size_t end = CodeEnd(text, start);
    const auto found = end == text.npos ? table.end() : table.find(text.substr(start, end - start));
    if (found == table.end()) {
      // An unknown code stays in the text. Going on by one byte lets "[[smile]" still match at its
      // second bracket.
      ++start;
      continue;
    }
    // Must come before `shortened` grows, so that edges at or before this code are not moved by
    // it.
    moveEdgesUpTo(start);
    if (copies && start > copied) copies->push_back({copied, into.size(), start - copied});
    into.append(text, copied, start - copied);
    // Recorded before the placeholder is appended, so the offset is that of its first "%".
    if (placeholders) placeholders->push_back({into.size(), &found->second});
    into.append(kPlaceholder);
    // Cannot go below zero, since CodeEnd accepts nothing shorter than three bytes and the
    // placeholder has two.
    shortened += end - start - kPlaceholder.size();
    copied = start = end;
  }
  if (copies && text.size() > copied) copies->push_back({copied, into.size(), text.size() - copied});
  into.append(text.substr(copied));
  moveEdgesUpTo(text.npos);
}

void EmojiText::SetEnableOutline(bool enable) {
  m_EnableOutline = enable;
  SetOutline();
}

void EmojiText::SetOutlineWidth(float width) {
  // NaN is handled apart, because the comparisons in clamp are false for it and would let it
  // through.
  m_OutlineWidth = std::isnan(width) ? 0 : std::clamp(width, 0.0f, 2.0f);
  SetOutline();
}

void EmojiText::SetOutlineColor(Color32 color) {
  m_OutlineColor = color;
  SetOutline();
}

void EmojiText::SetOutline() {
  // With no material of its own and none shared yet, the label keeps the one it has.
  if (!m_EmojiMaterial && !Materials().source) return;
  const Handle<Material> source = GetSrcMat(m_EmojiMaterial);
  if (!m_EnableOutline || !source) return SetMaterial(source);

  const float width = m_OutlineWidth * 255 * 0.5f;
  // Converting an infinite or NaN float to an integer is undefined, so such a width is keyed as 0.
  const uint64_t widthKey = std::isfinite(width) ? static_cast<uint64_t>(static_cast<int64_t>(width)) : 0;
  const Color32 c = m_OutlineColor;
  // Width sits above 32 bits of colour. A width of 2 gives 255, and with opaque black the key is
  // 0xFF000000FF.
  const uint64_t key = widthKey << 32 | uint64_t{c.r} << 24 | uint64_t{c.g} << 16 | uint64_t{c.b} << 8 | c.a;
  // The lookup adds an empty handle for a new key, and the reference lets the block below fill
  // that entry in place.
  Handle<Material>& cached = Materials().outlined[key];
  if (!cached) {
    cached = source->Copy();
    cached->SetSurvivesSceneLoad(true);
    // The source has a clear outline of width 0 from GetSrcMat, so both values must be set on the
    // copy.
    cached->SetColor(OutlineColorId(), Color(c));
    cached->SetFloat(OutlineWidthId(), m_OutlineWidth);
  }
  SetMaterial(cached);
}

// The first material given becomes the shared source and is itself changed to draw no outline.
// While it lasts, the argument of later calls is ignored.
Handle<Material> EmojiText::GetSrcMat(Handle<Material> material) {
  Handle<Material>& source = Materials().source;
  if (!source && material) {
    source = material;
    source->SetSurvivesSceneLoad(true);
    source->SetColor(OutlineColorId(), Color::Clear());
    source->SetFloat(OutlineWidthId(), 0);
  }
  return source;
}

// Processes afresh, as m_Generated may belong to an older text. An emoji is measured as its two
// placeholder characters, which is the room that its square is sized for.
LayoutSize EmojiText::SizeAlong(int axis) {
  Process(GetText(), false);
  return {.min = 0, .preferred = axis == 0 ? PreferredWidthOf(m_Generated) : PreferredHeightOf(m_Generated)};
}

void EmojiText::Awake() {
  Text::Awake();
  SetOutline();
}

// The cell of each emoji travels in the second texture coordinate, which canvases leave out unless asked.
void EmojiText::OnEnable() {
  Text::OnEnable();
  const Handle<Canvas> canvas = GetCanvas();
  // Added to the channels already set, so that those other users asked for stay on.
  if (canvas && m_EmojiMaterial) canvas->SetExtraChannels(canvas->ExtraChannels() | Canvas::kUv1);
}

void EmojiText::OnPopulateMesh(Geometry& mesh) {
  Process(GetText(), true);
  Generator().Populate(m_Generated, GenerationSettings());
  const std::span<const Vertex> vertices = Generator().Vertices();
  // Process has already replaced the links by ones without boxes, so an empty layout leaves
  // nothing to click.
  if (vertices.empty()) return;

  const Vector2 first = vertices[0].position.Xy();
  Vector2 offset;
  if (const Handle<Canvas> canvas = GetCanvas()) {
    // The shift that puts the first vertex on a pixel is applied to the whole mesh, which keeps
    // the glyphs' spacing.
    offset = RectUtility::PixelAdjustPoint(*GetRectTransform(), first, canvas->EventCamera()) - first;
  }
  // A shift shorter than 0.00001 counts as none.
  BuildQuads(mesh, offset.SqrMagnitude() >= 1e-10f ? offset : Vector2());
  IndexLinks();
  // Measured before AddLinkFormat, which draws along these boxes.
  AddLinkBounds(mesh);
  AddLinkFormat(mesh);
}

// Each emoji is drawn on the quad of its first placeholder; the second's is dropped.
void EmojiText::BuildQuads(Geometry& mesh, Vector2 offset) {
  const std::span<const Vertex> vertices = Generator().Vertices();
  m_MeshVertexOf.assign(vertices.size(), -1);
  std::vector<std::pair<size_t, const EmojiInfo*>>& emoji = m_EmojiQuads;
  emoji.clear();
  // Without rich text, placeholders show as they are.
  for (const Placeholder& placeholder : m_Placeholders) {
    if (!SupportsRichText()) break;
    const auto firstVertex = Generator().VertexAtSource(placeholder.offset);
    // A first placeholder without a quad means no emoji, and its second is then not dropped.
    if (!firstVertex) continue;
    emoji.emplace_back(*firstVertex, placeholder.info);
    if (const auto second = Generator().VertexAtSource(placeholder.offset + 1)) {
      std::fill_n(m_MeshVertexOf.begin() + static_cast<ptrdiff_t>(*second), 4, kDropped);
    }
  }
  // The loop below goes through the quads in vertex order with a single cursor, so the emoji must
  // be in that order too.
  std::ranges::sort(emoji);

  const auto place = [&](Vertex vertex) {
    vertex.position.x += offset.x;
    vertex.position.y += offset.y;
    return vertex;
  };
  auto next = emoji.begin();
  for (size_t i = 0; i + 3 < vertices.size(); i += 4) {
    if (m_MeshVertexOf[i] == kDropped) continue;
    // Done before the quad is added, while the mesh's size is still the index that its first
    // corner will get.
    for (int corner = 0; corner < 4; ++corner)
      m_MeshVertexOf[i + corner] = static_cast<int>(mesh.vertices.size()) + corner;
    if (next != emoji.end() && next->first == i) {
      AddEmojiQuad(mesh, vertices.subspan(i, 4), *next->second, offset);
      ++next;
    } else {
      mesh.AddQuad(place(vertices[i]), place(vertices[i + 1]), place(vertices[i + 2]), place(vertices[i + 3]));
    }
  }
}

// A square of twice the placeholder's width × 0.7, a little right of its left edge and centred on its height. The
// corners go round the other way, from the bottom left.
void EmojiText::AddEmojiQuad(Geometry& mesh, std::span<const Vertex> glyph, const EmojiInfo& info, Vector2 offset) {
  const Vertex &topLeft = glyph[0], &topRight = glyph[1], &bottomRight = glyph[2], &bottomLeft = glyph[3];
  const float width = topRight.position.x - topLeft.position.x;
  const float height = topRight.position.y - bottomRight.position.y;
  // With a placeholder 10 wide and 8 high, the side is 14, dx is 4.2 and dy is 3. The square runs
  // from 4.2 to 18.2, inside the 20 that two placeholders take, and reaches 3 above and below the
  // glyph.
  const float side = 2 * width * ICON_SCALE_OF_DOUBLE_SYMBOLE;
  const float dx = 0.3f * side;
  const float dy = (side - height) / 2;
  // Comes to 1/128 of the cell on each side.
  const float inset = info.size * kEmojiInsetOfCell / 2;
  const struct {
    const Vertex& from;
    Vector2 move;
    Vector2 cell;
  } corners[] = {
      {bottomLeft, {dx, -dy}, {info.x + inset, info.y + inset}},
      {bottomRight, {side + dx - width, -dy}, {info.x + info.size - inset, info.y + inset}},
      {topRight, {side + dx - width, dy}, {info.x + info.size - inset, info.y + info.size - inset}},
      {topLeft, {dx, dy}, {info.x + inset, info.y + info.size - inset}},
  };
  Vertex quad[4];
  for (int corner = 0; corner < 4; ++corner) {
    // Starts from the placeholder's vertex, so its colour and remaining attributes carry over to
    // the emoji.
    quad[corner] = corners[corner].from;
    quad[corner].position.x += corners[corner].move.x + offset.x;
    quad[corner].position.y += corners[corner].move.y + offset.y;
    quad[corner].uv1 = {corners[corner].cell.x, corners[corner].cell.y, 0, 0};
  }
  mesh.AddQuad(quad[0], quad[1], quad[2], quad[3]);
}

// A link's indices are the first and last vertex in the mesh of the glyphs of its shown text.
void EmojiText::IndexLinks() {
  const TextLayout& layout = Generator().Layout();
  const std::vector<int>& firstVertex = Generator().Quads().firstVertex;
  for (size_t link = 0; link < m_LinkList.size(); ++link) {
    const Span span = m_Spans[link];
    LinkData& data = m_LinkList[link];
    data.StartIndex = data.EndIndex = -1;
    // Spans and sources both count bytes of the generated text, and the binary search needs the
    // characters in source order.
    auto character =
        std::ranges::lower_bound(layout.characters, static_cast<int>(span.begin), {}, &TextLayout::Character::source);
    for (; character != layout.characters.end() && character->source < static_cast<int>(span.end); ++character) {
      const int vertex = firstVertex[character - layout.characters.begin()];
      const int placed = vertex < 0 ? -1 : m_MeshVertexOf[vertex];
      // Passes over characters without a quad and the dropped half of an emoji, which its first
      // placeholder already stands for.
      if (placed < 0) continue;
      if (data.StartIndex < 0) data.StartIndex = placed;
      data.EndIndex = placed + 3;
    }
  }
}

// One box for each line: a glyph that starts at or left of the box's left edge, or left of the glyph before it, starts
// a new one. (A line may well start right of the last one's left edge, when its first glyph sits further in.)
void EmojiText::AddLinkBounds(const Geometry& mesh) {
  const auto count = static_cast<int>(mesh.vertices.size());
  for (LinkData& link : m_LinkList) {
    link.Boxes.clear();
    if (link.StartIndex < 0 || link.StartIndex >= count) continue;
    const Vector2 start = mesh.vertices[link.StartIndex].position.Xy();
    Vector2 min = start;
    Vector2 max = start;
    float lastLeft = start.x;
    // EndIndex is the last quad's first vertex plus 3, so that quad still passes the test. Glyphs
    // from (0, 10) to (6, 2) and from (7, 9) to (12, 0) grow the box to (0, 2)-(6, 10) and then to
    // (0, 0)-(12, 10).
    for (int k = link.StartIndex; k + 2 < link.EndIndex && k + 2 < count; k += 4) {
      const Vector2 bottomRight = mesh.vertices[k + 2].position.Xy();
      const Vector2 topLeft = mesh.vertices[k].position.Xy();
      const bool wentBack = topLeft.x <= min.x || topLeft.x < lastLeft;
      lastLeft = topLeft.x;
      // The link's first glyph always sits at the left edge that it set itself, so it must not
      // close a box.
      if (wentBack && k != link.StartIndex) {
        link.Boxes.push_back(Rect::FromMinMax(min, max));
        min = max = topLeft;
      }
      min = Vector2::Min(min, bottomRight);
      max = Vector2::Max(max, bottomRight);
    }
    link.Boxes.push_back(Rect::FromMinMax(min, max));
  }
}

// The dash glyph's picture, stretched along the bottom of each box. Its middle column is what is stretched, so that the
// margins of the glyph's cell in the atlas do not leave the ends of a long line bare.
void EmojiText::AddLinkFormat(Geometry& mesh) {
  bool generated = false;
  for (const LinkData& link : m_LinkList) {
    if (!link.UnderLineColor) continue;
    const std::optional<Color> color = Color::Parse("#" + *link.UnderLineColor);
    if (!color) continue;
    // The dash is laid out at most once a mesh, and not at all unless a link has a colour that
    // parses. It uses its own generator, as the label's still holds the glyphs of the text.
    if (!std::exchange(generated, true)) {
      std::string dash;
      AppendCodePoint(dash, kUnderlineGlyph);
      m_TextGenerator.Populate(dash, GenerationSettings());
    }
    const std::span<const Vertex> dash = m_TextGenerator.Vertices();
    if (dash.size() < 4) return;
    // At font size 30 the line is 6 high, measured up from the bottom of the box.
    const float height = kUnderlineHeight * static_cast<float>(FontSize());
    const float middle = (dash[0].uv0.x + dash[1].uv0.x) / 2;
    for (const Rect& box : link.Boxes) {
      const Vector2 corners[] = {
          {box.x, box.y}, {box.XMax(), box.y}, {box.XMax(), box.y + height}, {box.x, box.y + height}};
      Vertex quad[4];
      for (int corner = 0; corner < 4; ++corner) {
        quad[corner] = dash[corner];
        quad[corner].uv0.x = middle;
        quad[corner].position = {corners[corner].x, corners[corner].y, 0};
        quad[corner].color = Color32(*color);
      }
      mesh.AddQuad(quad[0], quad[1], quad[2], quad[3]);
    }
  }
}

// Every box of a relic's link under the pointer reports, each on its own.
void EmojiText::OnPointerClick(PointerEventData& event) {
  const auto point =
      RectUtility::ScreenPointToLocalPoint(*GetRectTransform(), event.position, event.PressEventCamera());
  if (!point) return;
  // Walks a copy, so that a handler that changes this label's links does not pull the list from
  // under the loop.
  for (const LinkData& link : std::vector(m_LinkList)) {
    if (link.Type != static_cast<int>(GamePlay::GameEnums::ELinkType::Relic)) continue;
    for (const Rect& box : link.Boxes) {
      if (!box.Contains(*point)) continue;
      auto click = std::make_shared<LinkClickData>();
      click->linkType = GamePlay::GameEnums::ELinkType::Relic;
      click->linkData = link.Data;
      click->position = GetTransform()->TransformPoint({box.Center().x, box.Center().y, 0});
      Utils::Link::LinkClick(std::move(click));
    }
  }
}

// Registers the settings alone. Links and scratch are rebuilt from the text with each mesh.
REFLECT(EmojiText, type) {
  type.Saved("m_EmojiMaterial", &EmojiText::m_EmojiMaterial);
  type.Saved("m_OutlineWidth", &EmojiText::m_OutlineWidth);
  type.Saved("m_OutlineColor", &EmojiText::m_OutlineColor);
  type.Saved("m_EnableOutline", &EmojiText::m_EnableOutline);
}

}  // namespace Engine
