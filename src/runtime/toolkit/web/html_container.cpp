/*
 * Supplies what the layout engine asks for regardless of the page's content: a context loaded with
 * the default style sheet, changes of letter case, the media features and the language. A document
 * is created with such a context and a container derived from HtmlContainer, whose callbacks the
 * engine then calls. The media features repeat the size given to the container, so media queries
 * agree with get_client_rect.
 */
#include "runtime/toolkit/web/html_container.h"

#include "runtime/core/text.h"

namespace Runtime::Web {
namespace {

// What a page looks like before its own style sheets: block and inline elements, headings, lists, tables, and what is
// never shown (the head, scripts, styles). Sizes are those that readers of the web expect.
constexpr char kDefaultStyle[] = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6, noframes,
ol, p, ul, center, dir, hr, menu, pre, header, footer, nav, section, article, aside, main, figure, figcaption,
details, summary { display: block; }
head, script, style, title, meta, link, noscript, template, base, iframe, object, embed { display: none; }
html { background-color: transparent; }
body { margin: 8px; line-height: 1.2; }
p, blockquote, ul, ol, dl, pre, figure { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
a:link { color: #0645ad; text-decoration: underline; }
center { text-align: center; }
pre { white-space: pre; }
ul, ol, menu, dir { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; }
li { display: list-item; }
dd { margin-left: 40px; }
hr { border: 1px inset #888; margin: 0.5em auto; }
img { display: inline-block; }
table { display: table; border-spacing: 2px; border-collapse: separate; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; vertical-align: inherit; }
caption { display: table-caption; text-align: center; }
br { display: block; }
)";

}  // namespace

// The caller owns the context and must keep it until the document made with it is gone.
std::unique_ptr<litehtml::context> MakeHtmlContext() {
  auto context = std::make_unique<litehtml::context>();
  context->load_master_stylesheet(kDefaultStyle);
  return context;
}

void HtmlContainer::transform_text(litehtml::tstring& text, litehtml::text_transform transform) {
  switch (transform) {
    case litehtml::text_transform_uppercase:
      text = ToUpperAscii(text);
      break;
    case litehtml::text_transform_lowercase:
      text = ToLowerAscii(text);
      break;
    case litehtml::text_transform_capitalize:
      // Only the first character changes, so "two words" in one call would become "Two words". The
      // check for empty text is needed because front() has nothing to refer to there.
      if (!text.empty()) text.front() = ToUpperAscii(text.substr(0, 1)).front();
      break;
    default:
      break;
  }
}

void HtmlContainer::get_media_features(litehtml::media_features& media) const {
  media.type = litehtml::media_type_screen;
  // The view counts as the whole device, so queries for width and for device-width get the same
  // answer.
  media.width = media.device_width = m_Width;
  media.height = media.device_height = m_Height;
  // Bits for each colour component, not for the whole pixel.
  media.color = 8;
  // Dots per inch, in step with pt_to_px: 72 points are one inch and come out as 96 pixels.
  media.resolution = 96;
}

void HtmlContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  // The same answer for every page; the empty culture leaves the language without a region.
  language = "en";
  culture.clear();
}

}  // namespace Runtime::Web
