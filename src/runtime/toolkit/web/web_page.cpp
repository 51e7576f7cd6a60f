#include "runtime/toolkit/web/web_page.h"

#include <algorithm>
#include <set>
#include <vector>

#include "runtime/core/error.h"
#include "runtime/net/url.h"
#include "runtime/toolkit/web/html_container.h"

namespace Runtime {
namespace {

// Reads a page as the layout will, to learn what it names. Fonts and widths do not matter here: this document is
// thrown away, and only the style sheets and images it asked for are kept.
class GatheringContainer final : public Web::HtmlContainer {
 public:
  GatheringContainer(WebPage& page, const WebFetch& fetch) : HtmlContainer(1024, 1024), m_Page(page), m_Fetch(fetch) {}

  // The images, fetched once the page has been read, so that a style sheet that a later one overrides costs nothing.
  void FetchImages() {
    for (const std::string& url : m_ImageUrls) {
      const auto body = Fetch(url, WebPages::kMaxImageBytes);
      if (!body) continue;
      try {
        m_Page.images.emplace(url, std::make_shared<const Bitmap>(Bitmap::Decode(*body)));
      } catch (const std::exception&) {
        // A damaged picture is left out, as a browser shows none.
      }
    }
  }

  litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int, litehtml::font_style, unsigned int,
                                 litehtml::font_metrics* metrics) override {
    metrics->ascent = size;
    metrics->height = size;
    metrics->x_height = size / 2;
    return 1;
  }
  void delete_font(litehtml::uint_ptr) override {}
  int text_width(const litehtml::tchar_t*, litehtml::uint_ptr) override { return 0; }
  void draw_text(litehtml::uint_ptr, const litehtml::tchar_t*, litehtml::uint_ptr, litehtml::web_color,
                 const litehtml::position&) override {}
  void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker&) override {}
  void draw_background(litehtml::uint_ptr, const litehtml::background_paint&) override {}
  void draw_borders(litehtml::uint_ptr, const litehtml::borders&, const litehtml::position&, bool) override {}
  void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
  void del_clip() override {}
  void on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) override {}
  void get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& size) override {
    size.width = size.height = 0;
  }

  void load_image(const litehtml::tchar_t* source, const litehtml::tchar_t* base, bool) override {
    const auto url = Absolute(base, source);
    if (url && m_ImageUrls.size() < WebPages::kMaxImages) m_ImageUrls.insert(*url);
  }

  // Style sheets are wanted while the page is read, as they decide what else it needs.
  void import_css(litehtml::tstring& text, const litehtml::tstring& link, litehtml::tstring& base) override {
    const auto url = Absolute(base.c_str(), link.c_str());
    base = url.value_or(base);
    if (!url || !MayImport(*url, WebPages::kMaxStyleSheets)) return;
    if (const auto body = Fetch(*url, WebPages::kMaxStyleSheetBytes)) text = m_Page.styleSheets[*url] = *body;
  }

 private:
  std::optional<std::string> Absolute(const char* base, const char* link) const {
    const std::string_view from = base && *base ? std::string_view(base) : std::string_view(m_Page.url);
    return WebPages::Resolve(from, link ? link : "");
  }

  std::optional<std::string> Fetch(const std::string& url, size_t limit) const {
    Http::Response response = m_Fetch(url);
    if (!response.Succeeded() || response.body.size() > limit) return std::nullopt;
    return std::move(response.body);
  }

  WebPage& m_Page;
  const WebFetch& m_Fetch;
  std::set<std::string> m_ImageUrls;
};

bool IsWebScheme(std::string_view scheme) { return scheme == "http" || scheme == "https"; }

// "a/./b/../c" becomes "a/c", and no ".." climbs above the root.
std::string WithoutDotSegments(std::string_view path) {
  std::vector<std::string_view> kept;
  size_t start = 1;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    const bool last = end == path.size();
    if (segment == "..") {
      if (!kept.empty()) kept.pop_back();
      if (last) kept.emplace_back();
    } else if (segment == ".") {
      if (last) kept.emplace_back();
    } else {
      kept.push_back(segment);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string_view segment : kept) (result += '/') += segment;
  return result.empty() ? "/" : result;
}

}  // namespace

std::optional<std::string> WebPages::Resolve(std::string_view base, std::string_view link) {
  const auto trimmed = [](std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n\f");
    if (first == std::string_view::npos) return std::string_view{};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f") - first + 1);
  };
  const std::string reference = EncodeIllegalCharacters(trimmed(link));
  if (reference.empty()) return std::nullopt;
  litehtml::url resolved;
  try {
    resolved = litehtml::resolve(litehtml::url(std::string(base)), litehtml::url(reference));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // The fragment names a place in the page, which the server never sees.
  std::string text = resolved.string();
  text.resize(std::min(text.size(), text.find('#')));
  // Our own reading of the result decides, and is what gets fetched: what was checked is what is asked for.
  const auto url = Url::Parse(text);
  if (!url || !IsWebScheme(url->scheme) || url->host.empty()) return std::nullopt;
  std::string absolute = url->scheme + "://" + url->Authority() + WithoutDotSegments(url->path);
  if (!url->query.empty()) (absolute += '?') += url->query;
  return absolute;
}

WebPage WebPages::Load(const std::string& url, const WebFetch& fetch) {
  Http::Response response = fetch(url);
  if (response.result == Http::Result::NetworkError || response.result == Http::Result::SinkError) {
    throw Error(response.error.empty() ? std::string("no reply") : response.error);
  }
  return Gather(url, response.status, std::move(response.body), fetch);
}

WebPage WebPages::Gather(std::string url, int status, std::string html, const WebFetch& fetch) {
  WebPage page{.url = std::move(url), .status = status, .html = std::move(html)};
  if (page.html.size() > kMaxPageBytes) page.html.resize(kMaxPageBytes);
  // The engine reads text up to its first zero byte; what follows one was never meant to show.
  page.html.resize(std::min(page.html.size(), page.html.find('\0')));
  GatheringContainer container(page, fetch);
  const auto context = Web::MakeHtmlContext();
  litehtml::document::createFromString(page.html.c_str(), &container, context.get());
  container.FetchImages();
  return page;
}

}  // namespace Runtime
