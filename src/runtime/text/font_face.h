#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "runtime/core/text.h"
#include "runtime/os/files.h"
#include "runtime/render/bitmap.h"

struct hb_font_t;

namespace Runtime {

// How one glyph is to be drawn. Lengths are in quarters of a pixel, so that near requests share an image.
struct GlyphLook {
  static constexpr int kSteps = 4;

  uint32_t glyph = 0;
  int size = 0;
  int shift = 0;    // to the right, less than a pixel
  int outline = 0;  // grows the shape on every side
  bool bold = false;
  bool italic = false;

  auto operator<=>(const GlyphLook&) const = default;
};

// The coverage of a glyph inside a clear border of one pixel, and where its bottom left corner lies from the pen.
struct GlyphImage {
  int left = 0;
  int bottom = 0;
  Bitmap coverage;
};

// One typeface, shared by the fonts and the shaped texts that use it. It may be opened on any thread, and then belongs
// to one thread at a time; another thread draws and shapes with a face reopened from it. A face of a font file reads
// only what it needs of the file, when it needs it.
class FontFace {
 public:
  // How much wider than the regular glyph a bold one is, in font sizes.
  static constexpr float kBoldGrowth = 0.035f;

  // In font sizes, upwards from the baseline.
  struct Metrics {
    float ascender = 0;
    float descender = 0;
    float lineGap = 0;
  };

  // Throws an Error that names `source` unless the bytes are a font with outlines.
  FontFace(Bytes file, int index, std::string_view source);
  // The same for a font file, which stays open. Should it change or be cut short meanwhile, glyphs that it then lacks
  // are blank.
  FontFace(const Path& file, int index);
  ~FontFace();

  // Never reused, unlike its address.
  uint32_t Id() const { return m_Id; }
  const Metrics& GetMetrics() const { return m_Metrics; }
  bool HasGlyph(char32_t codePoint) const;

  // Empty for a glyph that is blank, damaged or absurdly large.
  GlyphImage Draw(const GlyphLook& look) const;

  hb_font_t* Shaper() const;
  // Turns the shaper's lengths into font sizes.
  float ShaperUnit() const;

  // Another face of the same file, which shares nothing with this one but the file's bytes. Any thread may call it,
  // while the thread that owns this face uses it.
  std::shared_ptr<const FontFace> Reopen() const;

 private:
  struct File;
  struct Libraries;

  FontFace(std::shared_ptr<const File> file, int index, std::string_view source);

  // Never changed once read, so that faces reopened on other threads may read it too.
  std::shared_ptr<const File> m_File;
  int m_Index;
  std::unique_ptr<Libraries> m_Libraries;
  uint32_t m_Id;
  Metrics m_Metrics;
};

}  // namespace Runtime
