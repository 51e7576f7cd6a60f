/*
 * Packs glyph images into one square texture and remembers where each went, by face id and look. A
 * lookup draws an unknown glyph, reserves a place on a shelf and pastes it there. When a lookup
 * finds no room, the caller turns to MakeRoom, which empties the texture and perhaps enlarges it,
 * and must then look its glyphs up again, since earlier coordinates no longer hold.
 */
#include "runtime/text/glyph_atlas.h"

#include "runtime/core/scoped.h"
#include "runtime/render/texture.h"
#include "runtime/scene/time.h"

namespace Runtime {
namespace {

constexpr int kUsualSide = 2048;
constexpr int kLargestSide = 4096;
constexpr int kShelfStep = 4;
constexpr int kSolidSide = 4;

}  // namespace

GlyphAtlas& GlyphAtlas::Shared() { return Immortal<GlyphAtlas>(); }

Handle<ImageTexture> GlyphAtlas::GetTexture() {
  if (!m_Texture) {
    m_Texture = Create<ImageTexture>(1, 1);
    m_Texture->SetName("Glyphs");
    m_Texture->SetSurvivesSceneLoad(true);
    Clear();
  }
  return m_Texture;
}

Rect GlyphAtlas::SolidUv() const { return ToUv({1, 1, kSolidSide - 2, kSolidSide - 2}); }

std::optional<GlyphAtlas::Entry> GlyphAtlas::Find(const FontFace& face, const GlyphLook& look) {
  const Handle<ImageTexture> texture = GetTexture();
  const std::pair key(face.Id(), look);
  if (const auto known = m_Entries.find(key); known != m_Entries.end()) return known->second;

  const auto [left, bottom, coverage] = face.Draw(look);
  // A blank glyph is remembered as a default Entry, so it is not drawn again and does not pass for
  // a lack of room.
  if (coverage.Area().IsEmpty()) return m_Entries[key];
  const auto place = Reserve(coverage.Width(), coverage.Height());
  if (!place) return std::nullopt;
  texture->Paste(coverage, place->x, place->y);
  const Vector2 size = Vector2Int{coverage.Width(), coverage.Height()}.ToFloat();
  return m_Entries[key] = {Rect::FromSize(Vector2Int{left, bottom}.ToFloat(), size),
                           ToUv(Rect::FromSize(place->ToFloat(), size))};
}

bool GlyphAtlas::MakeRoom() {
  // Full twice in a frame: the texts on the screen do not fit, and it is not old glyphs that take the room.
  const bool allInUse = std::exchange(m_FrameOfClearing, Time::FrameCount()) == Time::FrameCount();
  if (allInUse && m_Side == kLargestSide) return false;
  // From 1024 the first filling leads to 2048; 4096 follows only when the atlas fills again in the
  // frame of a clearing.
  if (allInUse || m_Side < kUsualSide) m_Side *= 2;
  Clear();
  ++m_Clearings;
  // Listeners run last, so they meet the emptied atlas and the new count.
  m_OnCleared.RaiseGuarded();
  return true;
}

void GlyphAtlas::Clear() {
  Bitmap solid(kSolidSide, kSolidSide, PixelFormat::Alpha8);
  solid.Fill(Color32::White());
  m_Texture->SetPixels(Bitmap(m_Side, m_Side, PixelFormat::Alpha8));
  m_Texture->Paste(solid, 0, 0);
  m_Entries.clear();
  // The solid square's shelf counts as full, so no glyph is put beside it.
  m_Shelves = {{.y = 0, .height = kSolidSide + 1, .used = m_Side}};
}

std::optional<Vector2Int> GlyphAtlas::Reserve(int width, int height) {
  // Rounding up lets near heights share a shelf: 13 to 16 pixels all become 16.
  height = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
  auto shelf = std::ranges::find_if(m_Shelves, [&](const Shelf& candidate) {
    return candidate.height == height && candidate.used + width <= m_Side;
  });
  if (shelf == m_Shelves.end()) {
    const int y = m_Shelves.back().y + m_Shelves.back().height;
    if (y + height > m_Side) return std::nullopt;
    shelf = m_Shelves.insert(shelf, {y, height});
  }
  return Vector2Int{std::exchange(shelf->used, shelf->used + width), shelf->y};
}

Rect GlyphAtlas::ToUv(Rect pixels) const {
  const auto side = static_cast<float>(m_Side);
  return Rect::FromSize(pixels.Position() / side, pixels.Size() / side);
}

}  // namespace Runtime
