#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/render/bitmap.h"
#include "runtime/toolkit/web/web_page.h"

namespace litehtml {
class document;
}

namespace Runtime {

// A fetched page laid out at one width, with our fonts and shaping, and drawn into pictures. Text is measured while
// the page is read, so it is made and used on the main thread only; the web view owns it.
class WebDocument {
 public:
  // `viewHeight` is that of the window it is seen through, for the page's media queries and its height in percent.
  WebDocument(std::shared_ptr<const WebPage> page, int width, int viewHeight);
  ~WebDocument();
  WebDocument(const WebDocument&) = delete;
  WebDocument& operator=(const WebDocument&) = delete;

  const WebPage& Page() const { return *m_Page; }
  int Width() const { return m_Width; }
  // Of the whole laid-out page, in pixels.
  int Height() const;

  // Draws the page over the picture, from `top` pixels down the page at the picture's top row. What the page leaves
  // transparent keeps the picture's own colour.
  void Draw(Bitmap& target, int top) const;

  // What a tap at a point of the page, from its top left, does: the link that it opens as the page wrote it, or
  // nothing.
  std::optional<std::string> Tap(int x, int y);

 private:
  class Painter;

  std::shared_ptr<const WebPage> m_Page;
  int m_Width;
  std::unique_ptr<Painter> m_Painter;
  std::shared_ptr<litehtml::document> m_Document;
};

}  // namespace Runtime
