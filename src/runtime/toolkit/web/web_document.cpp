/*
 * Lays out a fetched web page at a fixed width and draws any vertical part of it into a bitmap,
 * all on the processor. WebDocument owns the page, the engine's context and document, and a
 * Painter that the engine calls back for fonts, text widths, images and drawing. Layout runs once
 * in the constructor; Draw then sets a target, lets the engine paint through the Painter and takes
 * the target away again. Images and style sheets come from the page's own maps. Shaped words and
 * glyph images are cached in the Painter, so layout and repeated draws share them.
 */
#include "runtime/toolkit/web/web_document.h"

#include <cmath>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "runtime/core/error.h"
#include "runtime/core/numbers.h"
#include "runtime/text/font_copy.h"
#include "runtime/text/shaped_text.h"
#include "runtime/toolkit/web/html_container.h"

namespace Runtime {
namespace {

// Text of 32 pixels gets a line of 2; draw_text raises anything thinner than a pixel to 1.
constexpr float kUnderlineThickness = 1.0f / 16;  // in font sizes
constexpr int kMarkerGap = 4;                     // pixels between a list's number and its item

// A rectangle in pixels whose right and bottom edges lie just outside it, so loops run while x <
// right and y < bottom.
struct Area {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  static Area Of(const litehtml::position& box) { return {box.x, box.y, box.x + box.width, box.y + box.height}; }
  // Areas that do not meet give an inverted result: 0 to 10 cut with 20 to 30 runs from 20 to 10.
  // The drawing loops then do nothing, so callers need no check of their own.
  Area Cut(const Area& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

Color32 ColorOf(const litehtml::web_color& color) { return {color.red, color.green, color.blue, color.alpha}; }

// Lays `source` over `target` where the source is opaque by `alpha` (0 to 255), keeping the target's transparency.
void Blend(uint8_t* target, Color32 source, int alpha) {
  if (alpha <= 0) return;
  // What remains visible of the target below the source. For an alpha of 128 over an opaque pixel
  // it is 127 and the total 255, so red 255 over red 0 gives 128. Over a fully transparent pixel
  // it is 0, and the source's colour is taken unmixed.
  const int below = target[3] * (255 - alpha) / 255;
  const int total = alpha + below;
  if (total == 0) return;
  const auto mix = [&](uint8_t& channel, uint8_t colour) {
    channel = static_cast<uint8_t>((colour * alpha + channel * below + total / 2) / total);
  };
  mix(target[0], source.r);
  mix(target[1], source.g);
  mix(target[2], source.b);
  target[3] = static_cast<uint8_t>(std::min(total, 255));
}

}  // namespace

// The engine's callbacks: fonts and widths from our text stack, drawing into the bitmap of the current Draw. Points
// come in the picture's coordinates, from its top left, as Draw shifts the page by its scroll.
class WebDocument::Painter final : public Web::HtmlContainer {
 public:
  // The page is held by reference and must outlive the painter; WebDocument keeps it in m_Page. A
  // font is needed from the start because layout already measures text.
  Painter(const WebPage& page, int width, int height, std::unique_ptr<FontCopy> font)
      : HtmlContainer(width, height), m_Page(page), m_Font(std::move(font)) {
    if (!m_Font) throw Error("There is no font to show a web page with.");
  }

  void Begin(Bitmap& target) {
    m_Target = &target;
    // The bottom entry is the whole bitmap. Drawing reads the last clip without asking whether
    // there is one, and any clip left from an earlier draw is dropped here.
    m_Clips.assign(1, {0, 0, target.Width(), target.Height()});
  }
  // Without a target the drawing helpers return at once.
  void End() { m_Target = nullptr; }
  // Taking the click also clears it, so a later tap on plain text does not report an old link.
  std::optional<std::string> TakeClick() { return std::exchange(m_Clicked, std::nullopt); }

  litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style style,
                                 unsigned int decoration, litehtml::font_metrics* metrics) override {
    const FontFace::Metrics& face = m_Font->Face()->GetMetrics();
    const float pixels = static_cast<float>(std::max(size, 1));
    // The requested font name is ignored: every font of the page is the one face in another size,
    // weight or slant. Ascent and descent are fractions of the font size and are rounded up to
    // whole pixels, the descender being negative: at 16 pixels, 0.9 and -0.2 give 15 and 4.
    m_Fonts.push_back({.size = pixels,
                       .bold = weight >= 600,
                       .italic = style == litehtml::fontStyleItalic,
                       .decoration = decoration,
                       .ascent = static_cast<int>(std::ceil(face.ascender * pixels)),
                       .descent = static_cast<int>(std::ceil(-face.descender * pixels))});
    const FontSpec& made = m_Fonts.back();
    metrics->ascent = made.ascent;
    metrics->descent = made.descent;
    metrics->height = made.ascent + made.descent + static_cast<int>(std::round(face.lineGap * pixels));
    metrics->x_height = static_cast<int>(std::round(pixels / 2));
    // The handle is the position plus one, which leaves 0 to mean no font. SpecOf undoes this.
    return m_Fonts.size();
  }
  // Handles are positions in m_Fonts, so removing an entry would make later handles point at the
  // wrong font. The entries go with the painter.
  void delete_font(litehtml::uint_ptr) override {}

  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override {
    // Rounded up, so that the engine reserves at least the width that the text advances by.
    return static_cast<int>(std::ceil(Shaped(text, font).width));
  }

  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr font, litehtml::web_color color,
                 const litehtml::position& box) override {
    const FontSpec* spec = SpecOf(font);
    if (!spec || color.alpha == 0) return;
    const Words& shaped = Shaped(text, font);
    // The descent must be the one create_font reported, or the text would sit off its line. A box
    // that ends at 29 with a descent of 4 puts the baseline at 25.
    const int baseline = box.bottom() - spec->descent;
    DrawGlyphs(shaped.text, *spec, static_cast<float>(box.x), baseline, ColorOf(color));
    const int thickness = std::max(1, RoundToInt(kUnderlineThickness * spec->size));
    const int width = static_cast<int>(std::ceil(shaped.width));
    if (spec->decoration & litehtml::font_decoration_underline) {
      Fill({box.x, baseline + 1, box.x + width, baseline + 1 + thickness}, ColorOf(color));
    }
    if (spec->decoration & litehtml::font_decoration_linethrough) {
      // The strike runs a third of the font size above the baseline, 5 pixels up for a size of 16.
      const int middle = baseline - RoundToInt(spec->size / 3);
      Fill({box.x, middle, box.x + width, middle + thickness}, ColorOf(color));
    }
  }

  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
    if (!marker.image.empty()) {
      if (const Bitmap* image = Image(marker.image.c_str(), marker.baseurl)) {
        DrawImage(*image, Area::Of(marker.pos), Area::Of(marker.pos));
      }
      // A marker image that is not among the page's images leaves the item without a marker; there
      // is no return to the bullet.
      return;
    }
    const Area box = Area::Of(marker.pos);
    const Color32 color = ColorOf(marker.color);
    switch (marker.marker_type) {
      case litehtml::list_style_type_none:
        return;
      case litehtml::list_style_type_disc:
        return Disc(box, color, false);
      case litehtml::list_style_type_circle:
        return Disc(box, color, true);
      case litehtml::list_style_type_square:
        return Fill(box, color);
      default: {
        // Every other kind is counted in digits, which every font has.
        const std::string number = std::to_string(marker.index) + ".";
        const FontSpec* spec = SpecOf(marker.font);
        if (!spec) return;
        const float width = Shaped(number.c_str(), marker.font).width;
        // The number is aligned to the right: it starts its own width and the gap to the left of
        // the box, so "9." and "10." end at the same place. The box's bottom serves as the
        // baseline.
        DrawGlyphs(Shaped(number.c_str(), marker.font).text, *spec, static_cast<float>(box.left) - width - kMarkerGap,
                   box.bottom, color);
      }
    }
  }

  // Nothing to load: Image finds the pictures that came with the page.
  void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
  void get_image_size(const litehtml::tchar_t* source, const litehtml::tchar_t* base, litehtml::size& size) override {
    const Bitmap* image = Image(source, base);
    // An image that is not there reports a size of zero.
    size.width = image ? image->Width() : 0;
    size.height = image ? image->Height() : 0;
  }

  void draw_background(litehtml::uint_ptr, const litehtml::background_paint& paint) override {
    const Area clip = Area::Of(paint.clip_box);
    if (paint.color.alpha > 0) Fill(clip, ColorOf(paint.color));
    const Bitmap* image = paint.image.empty() ? nullptr : Image(paint.image.c_str(), paint.baseurl.c_str());
    const int width = paint.image_size.width;
    const int height = paint.image_size.height;
    // The size is the step of the tiling below: zero would divide by zero in firstTile and keep
    // the loops from advancing.
    if (!image || width <= 0 || height <= 0) return;
    const bool acrossX =
        paint.repeat == litehtml::background_repeat_repeat || paint.repeat == litehtml::background_repeat_repeat_x;
    const bool acrossY =
        paint.repeat == litehtml::background_repeat_repeat || paint.repeat == litehtml::background_repeat_repeat_y;
    // Moves a repeating image by whole tiles until it starts at or before the clip's edge. For a
    // start of 50, a step of 20 and an edge of 5, 45 / 20 is 2, plus 1 makes 3 tiles, so it starts
    // at -10. The extra tile is needed because the division rounds towards zero; a start left of
    // the edge, such as -50, moves forward to -10 without it.
    const auto firstTile = [](int start, int step, int from, bool repeats) {
      return repeats ? start - ((start - from) / step + (start > from ? 1 : 0)) * step : start;
    };
    const int x0 = firstTile(paint.position_x, width, clip.left, acrossX);
    const int y0 = firstTile(paint.position_y, height, clip.top, acrossY);
    // In a direction without repeat the second condition ends the loop after one tile.
    for (int y = y0; y < clip.bottom && (acrossY || y == y0); y += height) {
      for (int x = x0; x < clip.right && (acrossX || x == x0); x += width) {
        DrawImage(*image, {x, y, x + width, y + height}, clip);
      }
    }
  }

  void draw_borders(litehtml::uint_ptr, const litehtml::borders& borders, const litehtml::position& place,
                    bool) override {
    const Area box = Area::Of(place);
    // Every visible style is drawn as a solid bar. The left and right bars run the full height and
    // come last, so they lie over the top and bottom ones in the corners.
    const auto side = [&](const litehtml::border& border, Area area) {
      if (border.width > 0 && border.style != litehtml::border_style_none &&
          border.style != litehtml::border_style_hidden) {
        Fill(area, ColorOf(border.color));
      }
    };
    side(borders.top, {box.left, box.top, box.right, box.top + borders.top.width});
    side(borders.bottom, {box.left, box.bottom - borders.bottom.width, box.right, box.bottom});
    side(borders.left, {box.left, box.top, box.left + borders.left.width, box.bottom});
    side(borders.right, {box.right - borders.right.width, box.top, box.right, box.bottom});
  }

  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
    // Only noted here; Tap collects it once the engine has handled the release.
    if (url) m_Clicked = url;
  }
  // Every style sheet was fetched beforehand; one that was not is left out.
  void import_css(litehtml::tstring& text, const litehtml::tstring& link, litehtml::tstring& base) override {
    const auto url = WebPages::Resolve(base.empty() ? m_Page.url : base, link);
    if (!url) return;
    // Links inside the sheet are relative to the sheet and not to the page, so the base becomes
    // the sheet's own address.
    base = *url;
    if (!MayImport(*url, WebPages::kMaxStyleSheets)) return;
    if (const auto found = m_Page.styleSheets.find(*url); found != m_Page.styleSheets.end()) text = found->second;
  }
  void set_clip(const litehtml::position& place, const litehtml::border_radiuses&, bool, bool) override {
    // Cutting with the current clip means a nested one can shrink the drawn area but never widen
    // it. Rounded corners are ignored.
    m_Clips.push_back(m_Clips.back().Cut(Area::Of(place)));
  }
  void del_clip() override {
    // The bottom entry stays even if the engine removes more clips than it set, as the drawing
    // helpers rely on m_Clips.back().
    if (m_Clips.size() > 1) m_Clips.pop_back();
  }

 private:
  struct FontSpec {
    float size = 16;
    bool bold = false;
    bool italic = false;
    unsigned decoration = 0;
    int ascent = 0;
    int descent = 0;
  };

  // A run of text of one font, as the engine hands it over: a word or a space.
  struct Words {
    ShapedText text;
    float width = 0;
  };

  // The pointer goes into a vector that create_font grows, so it must not be kept beyond the
  // current callback.
  const FontSpec* SpecOf(litehtml::uint_ptr font) const {
    return font >= 1 && font <= m_Fonts.size() ? &m_Fonts[font - 1] : nullptr;
  }

  const Words& Shaped(const char* text, litehtml::uint_ptr font) {
    std::string key = std::to_string(font);
    // The separator keeps font 1 with the text "2a" apart from font 12 with the text "a".
    key += '\x1f';
    key += text ? text : "";
    if (const auto found = m_Words.find(key); found != m_Words.end()) return found->second;
    const FontSpec* spec = SpecOf(font);
    // An unknown handle still gets a width, measured at the default size, though draw_text draws
    // nothing for it.
    const float size = spec ? spec->size : static_cast<float>(kDefaultFontSize);
    const bool bold = spec && spec->bold;
    const FontStyle style = static_cast<FontStyle>((bold ? 1 : 0) | (spec && spec->italic ? 2 : 0));
    Words words{.text = ShapedText::Shape(StyledText::Parse(text ? text : "", Markup::None, style), *m_Font)};
    for (const ShapedText::Character& character : words.text.characters) {
      words.width += character.advance * size;
      // Bold widens each printed character. DrawGlyphs moves its pen by the same sum; if the two
      // differed, words would be drawn wider or narrower than their place in the layout.
      if (bold && character.kind == ShapedText::Kind::Printed) words.width += FontFace::kBoldGrowth * size;
    }
    // References into an unordered_map survive later insertions, so callers may hold the result
    // while other words are shaped.
    return m_Words.emplace(std::move(key), std::move(words)).first->second;
  }

  void DrawGlyphs(const ShapedText& text, const FontSpec& spec, float pen, int baseline, Color32 color) {
    if (!m_Target) return;
    // Sizes are counted in steps of a fraction of a pixel, which lets them serve as whole numbers
    // in the cache key.
    const int size = std::max(RoundToInt(spec.size * GlyphLook::kSteps), 1);
    for (const ShapedText::Character& character : text.characters) {
      for (uint32_t g = 0; g < character.glyphCount && character.face; ++g) {
        const ShapedText::Glyph& glyph = text.glyphs[character.firstGlyph + g];
        const float x = pen + glyph.offset.x * spec.size;
        const int pixel = FloorToInt(x);
        // The part of the pen's position below a whole pixel picks one of kSteps variants of the
        // glyph. Rounding can reach a full pixel: if kSteps were 4, 10.9 would give a shift of 4,
        // which the next two lines turn into pixel 11 and shift 0.
        int shift = RoundToInt((x - static_cast<float>(pixel)) * GlyphLook::kSteps);
        const int left = pixel + shift / GlyphLook::kSteps;
        shift %= GlyphLook::kSteps;
        const GlyphLook look{
            .glyph = glyph.index, .size = size, .shift = shift, .bold = spec.bold, .italic = spec.italic};
        const GlyphImage& image = Glyph(*character.face, look);
        DrawCoverage(image, left, baseline - RoundToInt(glyph.offset.y * spec.size), color);
      }
      // The pen advances even for a character without a face or glyphs, so spaces keep their
      // width.
      pen += character.advance * spec.size;
      if (spec.bold && character.kind == ShapedText::Kind::Printed) pen += FontFace::kBoldGrowth * spec.size;
    }
  }

  const GlyphImage& Glyph(const FontFace& face, const GlyphLook& look) {
    // Size, shift, weight and slant are all part of the look, so each variant is rasterised once
    // for a face and reused by later draws.
    const auto key = std::make_tuple(face.Id(), look);
    if (const auto found = m_Glyphs.find(key); found != m_Glyphs.end()) return found->second;
    return m_Glyphs.emplace(key, face.Draw(look)).first->second;
  }

  // The coverage's rows run upwards from the baseline, the picture's downwards from the top.
  void DrawCoverage(const GlyphImage& image, int pen, int baseline, Color32 color) {
    const Bitmap& coverage = image.coverage;
    if (coverage.Width() == 0) return;
    // With a baseline of 25, an image.bottom of -3 and 10 rows, the glyph covers the rows 18 to 28
    // of the picture. Row 27 then reads coverage row 0, the lowest.
    const Area glyph{pen + image.left, baseline - image.bottom - coverage.Height(), pen + image.left + coverage.Width(),
                     baseline - image.bottom};
    const Area area = glyph.Cut(m_Clips.back());
    for (int y = area.top; y < area.bottom; ++y) {
      const auto source = coverage.Row(glyph.bottom - 1 - y);
      uint8_t* row = TargetRow(y);
      for (int x = area.left; x < area.right; ++x) {
        // Coverage and the colour's own alpha multiply: half covered, 128, in a colour of alpha
        // 128 blends with 64.
        Blend(row + x * 4, color, source[x - glyph.left] * color.a / 255);
      }
    }
  }

  void Fill(Area area, Color32 color) {
    if (!m_Target) return;
    area = area.Cut(m_Clips.back());
    for (int y = area.top; y < area.bottom; ++y) {
      uint8_t* row = TargetRow(y);
      for (int x = area.left; x < area.right; ++x) Blend(row + x * 4, color, color.a);
    }
  }

  void Disc(Area box, Color32 color, bool hollow) {
    if (!m_Target) return;
    const float radius = static_cast<float>(std::min(box.right - box.left, box.bottom - box.top)) / 2;
    const float cx = static_cast<float>(box.left + box.right) / 2;
    const float cy = static_cast<float>(box.top + box.bottom) / 2;
    // Centre and radius come from the whole box and only the loop is clipped, so a bullet cut by
    // an edge keeps its shape.
    const Area area = box.Cut(m_Clips.back());
    for (int y = area.top; y < area.bottom; ++y) {
      uint8_t* row = TargetRow(y);
      for (int x = area.left; x < area.right; ++x) {
        // Measured from the pixel's centre, hence the half. A hollow disc keeps the outer 1.2
        // pixels: with a radius of 3, a distance of 2.5 is drawn and one of 1.6 is not.
        const float distance = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
        const bool inside = distance <= radius && (!hollow || distance >= radius - 1.2f);
        if (inside) Blend(row + x * 4, color, color.a);
      }
    }
  }

  // Scaled to `place` by the nearest pixel, drawn only inside `clip`.
  void DrawImage(const Bitmap& image, Area place, Area clip) {
    if (!m_Target) return;
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    if (width <= 0 || height <= 0) return;
    const Area area = place.Cut(clip).Cut(m_Clips.back());
    for (int y = area.top; y < area.bottom; ++y) {
      uint8_t* row = TargetRow(y);
      const int sourceY = image.Height() - 1 - static_cast<int>(int64_t{y - place.top} * image.Height() / height);
      for (int x = area.left; x < area.right; ++x) {
        const int sourceX = static_cast<int>(int64_t{x - place.left} * image.Width() / width);
        const Color32 pixel = image.Pixel(sourceX, sourceY);
        Blend(row + x * 4, pixel, pixel.a);
      }
    }
  }

  // The bitmap stores its lowest row first, while y counts down from the top. Callers clip y to
  // the target before they ask.
  uint8_t* TargetRow(int y) { return m_Target->Row(m_Target->Height() - 1 - y).data(); }

  const Bitmap* Image(const char* source, const char* base) const {
    const auto url =
        WebPages::Resolve(base && *base ? std::string_view(base) : std::string_view(m_Page.url), source ? source : "");
    // Null stands both for an address that cannot be resolved and for an image the page does not
    // have. The page owns the bitmap returned.
    if (!url) return nullptr;
    const auto found = m_Page.images.find(*url);
    return found == m_Page.images.end() ? nullptr : found->second.get();
  }

  const WebPage& m_Page;
  std::unique_ptr<FontCopy> m_Font;
  std::vector<FontSpec> m_Fonts;
  std::unordered_map<std::string, Words> m_Words;
  std::map<std::tuple<uint32_t, GlyphLook>, GlyphImage> m_Glyphs;
  Bitmap* m_Target = nullptr;
  std::vector<Area> m_Clips;
  std::optional<std::string> m_Clicked;
};

WebDocument::WebDocument(std::shared_ptr<const WebPage> page, int width, int viewHeight, std::unique_ptr<FontCopy> font)
    : m_Page(std::move(page)), m_Width(std::max(width, 1)) {
  // Uses m_Page because the parameter has been moved from. The painter must exist before the
  // document, as the engine asks it for fonts and style sheets while it reads the page, and it has
  // to stay as long as the document does.
  m_Painter = std::make_unique<Painter>(*m_Page, m_Width, std::max(viewHeight, 1), std::move(font));
  m_Context = Web::MakeHtmlContext();
  m_Document = litehtml::document::createFromString(m_Page->html.c_str(), m_Painter.get(), m_Context.get());
  if (!m_Document) throw Error("The page at '{}' could not be read.", m_Page->url);
  // Fixes the line breaks at this width; Height and Draw rely on its result.
  m_Document->render(m_Width);
}

// Defined here because destroying the unique_ptr needs the complete Painter, which only this
// source has.
WebDocument::~WebDocument() = default;

int WebDocument::Height() const { return std::max(m_Document->height(), 0); }

void WebDocument::Draw(Bitmap& target, int top) const {
  // The painter writes four bytes for each pixel, the last one being the alpha.
  if (target.Format() != PixelFormat::Rgba32) throw Error("A web page is drawn only into colour with transparency.");
  // Although Draw is const, it changes the painter's target, clips and caches, so two draws of one
  // document must not overlap.
  m_Painter->Begin(target);
  const litehtml::position clip(0, 0, target.Width(), target.Height());
  // With a top of 300, the page's row 300 lands on the target's first row. The callbacks ignore
  // the handle and use the target given to Begin.
  m_Document->draw(reinterpret_cast<litehtml::uint_ptr>(&target), 0, -top, &clip);
  m_Painter->End();
}

std::optional<std::string> WebDocument::Tap(int x, int y) {
  litehtml::position::vector redraw;
  // A press and a release at the same place make a click. The coordinates are those of the page,
  // so a scrolled view has to add its offset first. The areas to redraw are not used.
  m_Document->on_lbutton_down(x, y, x, y, redraw);
  m_Document->on_lbutton_up(x, y, x, y, redraw);
  return m_Painter->TakeClick();
}

}  // namespace Runtime
