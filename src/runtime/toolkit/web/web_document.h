#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/render/bitmap.h"
#include "runtime/toolkit/web/web_page.h"

namespace litehtml {
class context;
class document;
}  // namespace litehtml

namespace Runtime {

class FontCopy;

// A fetched page laid out at one width, with our fonts and shaping, and drawn into pictures. It is made on any thread,
// as its text is measured and drawn with faces of its own, and then belongs to one thread at a time: a worker lays a
// page out and draws it first, and the web view that owns it takes it over.
class WebDocument {
 public:
  // `viewHeight` is that of the window it is seen through, for the page's media queries and its height in percent.
  WebDocument(std::shared_ptr<const WebPage> page, int width, int viewHeight, std::unique_ptr<FontCopy> font);
  ~WebDocument();
  WebDocument(const WebDocument&) = delete;
  WebDocument& operator=(const WebDocument&) = delete;

  const WebPage& Page() const { return *m_Page; }
  const std::shared_ptr<const WebPage>& SharedPage() const { return m_Page; }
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
  // Before the document, which points into it.
  std::unique_ptr<litehtml::context> m_Context;
  std::shared_ptr<litehtml::document> m_Document;
};

}  // namespace Runtime
