#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/toolkit/events/handlers.h"
#include "runtime/toolkit/text/text.h"

namespace Runtime {
class Material;
}

namespace Engine {

// A label whose text may hold emoji codes, "[smile]", drawn as squares of the emoji atlas that its material carries,
// and link spans, "<LinData=text-type-data-colour-underline>", shown coloured and underlined as they ask, of which a
// relic's reports its click to the link handler. An outline swaps the material for a shared copy that draws one. It
// lives on form templates: scripts only set its text.
class EmojiText : public Runtime::Text, public Runtime::IPointerDownHandler, public Runtime::IPointerClickHandler {
 public:
  // One row of the emoji table: the cell of the emoji atlas, in texture coordinates.
  struct EmojiInfo {
    int frames = 0;
    float x = 0;
    float y = 0;
    float size = 0;
  };
  // One link span of the current text. The indices and boxes are those of the last mesh; a box is (left, bottom,
  // width, height) in the label's space, one for each line that the link covers.
  struct LinkData {
    std::string Text;
    int Type = 0;
    std::optional<std::string> Color;           // RRGGBBAA
    std::optional<std::string> UnderLineColor;  // hex digits; without it, no underline
    int StartIndex = -1;                        // the first vertex of its first glyph, -1 when none is drawn
    int EndIndex = -1;                          // the last vertex of its last glyph
    std::string Data;
    std::vector<Runtime::Rect> Boxes;
  };

  using EmojiTableType = std::map<std::string, EmojiInfo, std::less<>>;

  static constexpr float ICON_SCALE_OF_DOUBLE_SYMBOLE = 0.7f;

  // Replaces the table, shared by every label, with the rows of a text whose first line is a header. A bad line
  // throws; the rows before it stay.
  static void SetEmojiInfo(std::string_view content);
  static const EmojiTableType& EmojiTable();

  // What the text generator is given: emoji codes replaced by placeholders, then link spans expanded. Reading it leaves
  // the links of the last mesh as they are.
  std::string GeneratedText();
  // With the emoji codes replaced only.
  std::string TextWithoutEmoji() const;
  // Expands the link spans of a text into their shown text, and makes them the label's links, without boxes yet.
  std::string DealLinkData(std::string_view text);
  const std::vector<LinkData>& Links() const { return m_LinkList; }
  // Where a byte of the label's text went in the text last given to the generator; nothing for a byte of markup that
  // was replaced.
  std::optional<size_t> GeneratedOffsetOf(size_t offset) const;

  bool EnableOutline() const { return m_EnableOutline; }
  void SetEnableOutline(bool enable);
  // From 0 to 2.
  float OutlineWidth() const { return m_OutlineWidth; }
  void SetOutlineWidth(float width);
  Runtime::Color32 OutlineColor() const { return m_OutlineColor; }
  void SetOutlineColor(Runtime::Color32 color);
  // Chooses the material: the shared one without an outline, or the shared copy for this outline.
  void SetOutline();
  // The material that every label without an outline draws with: the first one given, until it is destroyed.
  static Runtime::Handle<Runtime::Material> GetSrcMat(Runtime::Handle<Runtime::Material> material);

  Runtime::LayoutSize SizeAlong(int axis) override;
  void OnPointerDown(Runtime::PointerEventData&) override {}
  void OnPointerClick(Runtime::PointerEventData& event) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnPopulateMesh(Runtime::Geometry& mesh) override;

  // The emoji and links of what was last given to the generator.
  struct Placeholder {
    size_t offset;  // of its first "%", in the generated text
    const EmojiInfo* info;
  };
  struct Span {
    size_t begin;  // of the link's shown text, in the generated text
    size_t end;
  };
  // A run of bytes that a step of the processing copied as they were.
  struct Copy {
    size_t from;
    size_t to;
    size_t length;
  };

 private:
  REFLECTED(EmojiText);

  // Into m_Generated, m_Placeholders and m_Spans; into m_LinkList too when asked.
  void Process(std::string_view text, bool keepLinks);
  void ExpandLinks(std::string_view text, std::string& into, std::vector<LinkData>* links);
  void ReplaceEmoji(std::string_view text, std::string& into, std::vector<Placeholder>* placeholders,
                    std::vector<Copy>* copies) const;

  void BuildQuads(Runtime::Geometry& mesh, Runtime::Vector2 offset);
  static void AddEmojiQuad(Runtime::Geometry& mesh, std::span<const Runtime::Vertex> glyph, const EmojiInfo& info,
                           Runtime::Vector2 offset);
  void IndexLinks();
  void AddLinkBounds(const Runtime::Geometry& mesh);
  void AddLinkFormat(Runtime::Geometry& mesh);

  Runtime::Handle<Runtime::Material> m_EmojiMaterial;
  float m_OutlineWidth = 2;
  Runtime::Color32 m_OutlineColor = {0, 0, 0, 255};
  bool m_EnableOutline = false;

  std::vector<LinkData> m_LinkList;
  // Scratch of each build, kept for its room.
  std::string m_Expanded;
  std::string m_Generated;
  std::vector<Placeholder> m_Placeholders;
  std::vector<Span> m_Spans;
  std::vector<Copy> m_LinkCopies;                                 // from the text to the one with its links expanded
  std::vector<Copy> m_EmojiCopies;                                // from that to the generated one
  std::vector<std::pair<size_t, const EmojiInfo*>> m_EmojiQuads;  // the first vertex of each, in the generator
  std::vector<int> m_MeshVertexOf;  // of each vertex of the generator, the mesh's; -1 when it was dropped
  Runtime::TextGenerator m_TextGenerator;
};

}  // namespace Engine
