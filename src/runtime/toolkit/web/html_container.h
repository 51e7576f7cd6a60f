#pragma once

// For the web view's own sources only: the layout engine's headers stay behind this one.
#include <litehtml.h>
#include <litehtml/url.h>

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace Runtime::Web {

// The default look of every element, which a page's style sheets override. A document points into its context for as
// long as it lives, so each has one of its own and none is shared between threads.
std::unique_ptr<litehtml::context> MakeHtmlContext();

// What every document of the web view answers alike: the screen it is shown on, the language, and nothing that the
// page could reach the device with. Cursors, captions and base URLs of a page are of no use here.
class HtmlContainer : public litehtml::document_container {
 public:
  HtmlContainer(int width, int height) : m_Width(width), m_Height(height) {}
  virtual ~HtmlContainer() = default;

  int pt_to_px(int pt) const override { return pt * 4 / 3; }
  int get_default_font_size() const override { return kDefaultFontSize; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform transform) override;
  void get_client_rect(litehtml::position& client) const override { client = {0, 0, m_Width, m_Height}; }
  // Every element is the engine's own: nothing of a page is handed to code of ours.
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                    const std::shared_ptr<litehtml::document>&) override {
    return nullptr;
  }
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

 protected:
  static constexpr int kDefaultFontSize = 16;

  // Whether a style sheet may be read into the document: each once, and so many in all, as sheets may import each
  // other, or themselves, without end.
  bool MayImport(const std::string& url, size_t limit) {
    if (m_Imported.size() >= limit) return false;
    return m_Imported.insert(url).second;
  }

  int m_Width;
  int m_Height;

 private:
  std::set<std::string> m_Imported;
};

}  // namespace Runtime::Web
