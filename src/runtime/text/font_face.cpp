#include "runtime/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb.h>

#include <atomic>

#include "runtime/core/error.h"
#include "runtime/core/numbers.h"
#include "runtime/core/scoped.h"

namespace Runtime {
namespace {

constexpr int kPixel = 64;  // FreeType's fixed point
constexpr int kStep = kPixel / GlyphLook::kSteps;
constexpr int kLargestImageSide = 1000;
constexpr FT_Matrix kSlant{.xx = 0x10000, .xy = 0x3600, .yx = 0, .yy = 0x10000};  // 12 degrees

std::atomic<uint32_t> s_LastId;

GlyphImage BlankImageFor(const FT_Outline& outline) {
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  const FT_Pos reach = std::max({-box.xMin, -box.yMin, box.xMax, box.yMax, box.xMax - box.xMin, box.yMax - box.yMin});
  if (outline.n_points == 0 || reach > kLargestImageSide * kPixel) return {};
  const auto below = [](FT_Pos edge) { return static_cast<int>(edge >> 6) - 1; };
  const auto above = [](FT_Pos edge) { return static_cast<int>((edge + kPixel - 1) >> 6) + 1; };
  return {below(box.xMin), below(box.yMin),
          Bitmap(above(box.xMax) - below(box.xMin), above(box.yMax) - below(box.yMin), PixelFormat::Alpha8)};
}

// Adds the shape to what the image already covers.
void Fill(FT_Library library, FT_Outline& outline, GlyphImage& image) {
  FT_Raster_Params parameters{};
  parameters.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  parameters.clip_box = {image.left, image.bottom, image.left + image.coverage.Width(),
                         image.bottom + image.coverage.Height()};
  parameters.user = &image;
  parameters.gray_spans = [](int y, int count, const FT_Span* spans, void* user) {
    auto& target = *static_cast<GlyphImage*>(user);
    for (const FT_Span& span : std::span(spans, count)) {
      for (uint8_t& pixel : target.coverage.Row(y - target.bottom).subspan(span.x - target.left, span.len)) {
        pixel = std::max(pixel, span.coverage);
      }
    }
  };
  if (image.coverage.Width() > 0) FT_Outline_Render(library, &outline, &parameters);
}

// A blank image of the right size with the band along the shape's edges drawn into it.
GlyphImage DrawEdges(FT_Library library, FT_Outline& outline, FT_Fixed radius) {
  FT_Stroker stroker = nullptr;
  FT_Outline band{};
  const ScopeExit release([&] {
    FT_Outline_Done(library, &band);
    FT_Stroker_Done(stroker);
  });
  FT_UInt points = 0;
  FT_UInt contours = 0;
  if (FT_Stroker_New(library, &stroker)) return {};
  FT_Stroker_Set(stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
  if (FT_Stroker_ParseOutline(stroker, &outline, false) || FT_Stroker_GetCounts(stroker, &points, &contours) ||
      FT_Outline_New(library, points, static_cast<FT_Int>(contours), &band)) {
    return {};
  }
  band.n_points = band.n_contours = 0;  // the stroker appends
  FT_Stroker_Export(stroker, &band);
  GlyphImage image = BlankImageFor(band);
  Fill(library, band, image);
  return image;
}

}  // namespace

// A FreeType library for each face, because opening faces of one library on several threads needs a lock.
struct FontFace::Libraries {
  ~Libraries() {
    hb_font_destroy(shaper);
    FT_Done_FreeType(library);
  }

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
};

FontFace::FontFace(Bytes file, int index, std::string_view source)
    : FontFace(std::make_shared<const Bytes>(std::move(file)), index, source) {}

FontFace::FontFace(std::shared_ptr<const Bytes> file, int index, std::string_view source)
    : m_File(std::move(file)), m_Index(index), m_Libraries(std::make_unique<Libraries>()), m_Id(++s_LastId) {
  auto& [library, face, shaper] = *m_Libraries;
  if (FT_Init_FreeType(&library) ||
      FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(m_File->data()), std::ssize(*m_File), index,
                         &face) ||
      !FT_IS_SCALABLE(face) || !FT_IS_SFNT(face) || face->units_per_EM == 0 || face->ascender <= face->descender) {
    throw Error("{}: not a font that can be read.", source);
  }
  const float unit = ShaperUnit();
  m_Metrics = {face->ascender * unit, face->descender * unit,
               static_cast<float>(std::max(face->height - face->ascender + face->descender, 0)) * unit};

  hb_blob_t* blob = hb_blob_create(m_File->data(), m_File->size(), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* tables = hb_face_create(blob, index);
  shaper = hb_font_create(tables);
  hb_font_set_scale(shaper, face->units_per_EM, face->units_per_EM);
  hb_face_destroy(tables);
  hb_blob_destroy(blob);
}

FontFace::~FontFace() = default;

std::shared_ptr<const FontFace> FontFace::Reopen() const {
  return std::shared_ptr<const FontFace>(new FontFace(m_File, m_Index, "a reopened face"));
}

hb_font_t* FontFace::Shaper() const { return m_Libraries->shaper; }

float FontFace::ShaperUnit() const { return 1.0f / m_Libraries->face->units_per_EM; }

bool FontFace::HasGlyph(char32_t codePoint) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(Shaper(), codePoint, &glyph);
}

GlyphImage FontFace::Draw(const GlyphLook& look) const {
  const auto& [library, face, shaper] = *m_Libraries;
  // Light hinting moves points up and down only, so the shaper's advances stay right.
  if (FT_Set_Char_Size(face, 0, look.size * kStep, 0, 0) ||
      FT_Load_Glyph(face, look.glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
    return {};
  }
  FT_Outline& outline = face->glyph->outline;
  if (look.bold) {
    const int growth = RoundToInt(kBoldGrowth * static_cast<float>(look.size * kStep));
    FT_Outline_EmboldenXY(&outline, growth, growth / 2);
  }
  if (look.italic) FT_Outline_Transform(&outline, &kSlant);
  FT_Outline_Translate(&outline, look.shift * kStep, 0);

  GlyphImage image = look.outline > 0 ? DrawEdges(library, outline, look.outline * kStep) : BlankImageFor(outline);
  Fill(library, outline, image);
  return image;
}

}  // namespace Runtime
