#include "runtime/text/font_face.h"

#include <fcntl.h>
#include <ft2build.h>
#include <sys/stat.h>
#include <unistd.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include FT_TRUETYPE_TABLES_H
#include <hb.h>

#include <atomic>
#include <cerrno>
#include <cstring>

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

// The shaper's tables of a face that is read from a file, each read whole through FreeType when first needed.
hb_blob_t* ReadTable(hb_face_t*, hb_tag_t tag, void* face) {
  FT_ULong length = 0;
  if (tag == HB_TAG_NONE || FT_Load_Sfnt_Table(static_cast<FT_Face>(face), tag, 0, nullptr, &length) || !length) {
    return hb_blob_get_empty();
  }
  auto* table = static_cast<FT_Byte*>(std::malloc(length));
  if (!table || FT_Load_Sfnt_Table(static_cast<FT_Face>(face), tag, 0, table, &length)) {
    std::free(table);
    return hb_blob_get_empty();
  }
  return hb_blob_create(reinterpret_cast<const char*>(table), length, HB_MEMORY_MODE_WRITABLE, table,
                        [](void* bytes) { std::free(bytes); });
}

// The shaper measures a glyph, to place a mark on it, by its outline alone, rather than by the table of every outline.
hb_font_funcs_t* MeasuresByOutline() {
  static hb_font_funcs_t* const s_Functions = [] {
    hb_font_funcs_t* functions = hb_font_funcs_create();
    hb_font_funcs_set_glyph_extents_func(
        functions,
        [](hb_font_t*, void* face, hb_codepoint_t glyph, hb_glyph_extents_t* extents, void*) -> hb_bool_t {
          const auto outlines = static_cast<FT_Face>(face);
          if (FT_Load_Glyph(outlines, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
          const FT_Glyph_Metrics& metrics = outlines->glyph->metrics;
          *extents = {static_cast<hb_position_t>(metrics.horiBearingX),
                      static_cast<hb_position_t>(metrics.horiBearingY), static_cast<hb_position_t>(metrics.width),
                      -static_cast<hb_position_t>(metrics.height)};
          return true;
        },
        nullptr, nullptr);
    hb_font_funcs_make_immutable(functions);
    return functions;
  }();
  return s_Functions;
}

}  // namespace

// Its bytes in memory, or an open file that is read where FreeType asks. Faces reopened on other threads read it
// at once, which pread allows, and which is why the file is not mapped either: a mapped file that is cut short kills
// the process that reads it.
struct FontFace::File {
  File(const File&) = delete;
  explicit File(Bytes content) : bytes(std::move(content)), size(bytes.size()) {}

  explicit File(const Path& path) : descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat facts{};
    if (descriptor < 0 || fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode)) {
      const int error = descriptor < 0 ? errno : EINVAL;
      if (descriptor >= 0) close(descriptor);
      throw Error("{}: cannot be read: {}", path.string(), std::strerror(error));
    }
    size = static_cast<size_t>(facts.st_size);
  }

  ~File() {
    if (descriptor >= 0) close(descriptor);
  }

  bool IsInMemory() const { return descriptor < 0; }

  // Fewer bytes than asked for only past the end of the file, or when it cannot be read.
  size_t Read(size_t offset, std::span<uint8_t> into) const {
    size_t done = 0;
    while (done < into.size()) {
      const ssize_t read = pread(descriptor, into.data() + done, into.size() - done, static_cast<off_t>(offset + done));
      if (read < 0 && errno == EINTR) continue;
      if (read <= 0) break;
      done += static_cast<size_t>(read);
    }
    return done;
  }

  Bytes bytes;
  int descriptor = -1;
  size_t size = 0;
};

// A FreeType library for each face, because opening faces of one library on several threads needs a lock.
struct FontFace::Libraries {
  ~Libraries() {
    hb_font_destroy(shaper);
    FT_Done_FreeType(library);
  }

  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;
  FT_StreamRec stream{};  // of a file, for as long as the face
};

FontFace::FontFace(Bytes file, int index, std::string_view source)
    : FontFace(std::make_shared<const File>(std::move(file)), index, source) {}

FontFace::FontFace(const Path& file, int index) : FontFace(std::make_shared<const File>(file), index, file.string()) {}

FontFace::FontFace(std::shared_ptr<const File> file, int index, std::string_view source)
    : m_File(std::move(file)), m_Index(index), m_Libraries(std::make_unique<Libraries>()), m_Id(++s_LastId) {
  auto& [library, face, shaper, stream] = *m_Libraries;
  FT_Open_Args opening{};
  if (m_File->IsInMemory()) {
    opening.flags = FT_OPEN_MEMORY;
    opening.memory_base = reinterpret_cast<const FT_Byte*>(m_File->bytes.data());
    opening.memory_size = static_cast<FT_Long>(m_File->size);
  } else {
    stream.descriptor.pointer = const_cast<File*>(m_File.get());
    stream.size = m_File->size;
    // A count of 0 asks whether the place can be reached.
    stream.read = [](FT_Stream from, unsigned long offset, unsigned char* into, unsigned long count) -> unsigned long {
      const auto& read = *static_cast<const File*>(from->descriptor.pointer);
      if (count == 0) return offset <= read.size ? 0 : 1;
      return read.Read(offset, {into, count});
    };
    opening.flags = FT_OPEN_STREAM;
    opening.stream = &stream;
  }
  if (FT_Init_FreeType(&library) || FT_Open_Face(library, &opening, index, &face) || !FT_IS_SCALABLE(face) ||
      !FT_IS_SFNT(face) || face->units_per_EM == 0 || face->ascender <= face->descender) {
    throw Error("{}: not a font that can be read.", source);
  }
  const float unit = ShaperUnit();
  m_Metrics = {face->ascender * unit, face->descender * unit,
               static_cast<float>(std::max(face->height - face->ascender + face->descender, 0)) * unit};

  hb_face_t* tables = nullptr;
  if (m_File->IsInMemory()) {
    hb_blob_t* blob =
        hb_blob_create(m_File->bytes.data(), m_File->bytes.size(), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    tables = hb_face_create(blob, index);
    hb_blob_destroy(blob);
  } else {
    tables = hb_face_create_for_tables(&ReadTable, face, nullptr);
  }
  shaper = hb_font_create(tables);
  hb_font_set_scale(shaper, face->units_per_EM, face->units_per_EM);
  hb_face_destroy(tables);
  if (!m_File->IsInMemory()) {
    hb_font_t* tablesAlone = std::exchange(shaper, hb_font_create_sub_font(shaper));
    hb_font_destroy(tablesAlone);
    hb_font_set_funcs(shaper, MeasuresByOutline(), face, nullptr);
  }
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
  const auto& [library, face, shaper, stream] = *m_Libraries;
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
