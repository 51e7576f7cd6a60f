#pragma once

#include <map>
#include <optional>
#include <vector>

#include "runtime/core/event.h"
#include "runtime/core/maths/shapes.h"
#include "runtime/text/font_face.h"

namespace Runtime {

class ImageTexture;

// The process's one texture of glyphs, each drawn at the size it has on the screen. It reads as white with the glyph's
// coverage as alpha, so any material that draws an image draws text, and all texts batch together.
class GlyphAtlas {
 public:
  struct Entry {
    Rect bounds;  // in pixels from the pen
    Rect uv;
  };

  static GlyphAtlas& Shared();

  Handle<ImageTexture> GetTexture();
  // A part of the texture that is fully covered, for underlines.
  Rect SolidUv() const;

  // Draws the glyph when it is new. Nothing when there is no room for it.
  std::optional<Entry> Find(const FontFace& face, const GlyphLook& look);

  // Forgets every glyph, and grows when that alone will not do. Answers false when one frame asks for more than the
  // largest texture holds.
  bool MakeRoom();
  // Raised by MakeRoom: every quad made so far is now wrong.
  Event<>& OnCleared() { return m_OnCleared; }
  // How many times it has been cleared: quads made since the last clearing are good.
  uint64_t Clearings() const { return m_Clearings; }

 private:
  // A row of glyphs of about one height, filled from the left.
  struct Shelf {
    int y;
    int height;
    int used = 0;
  };

  void Clear();
  std::optional<Vector2Int> Reserve(int width, int height);
  Rect ToUv(Rect pixels) const;

  Handle<ImageTexture> m_Texture;
  std::map<std::pair<uint32_t, GlyphLook>, Entry> m_Entries;
  std::vector<Shelf> m_Shelves;
  Event<> m_OnCleared;
  uint64_t m_Clearings = 0;
  int m_Side = 1024;
  int64_t m_FrameOfClearing = -1;
};

}  // namespace Runtime
