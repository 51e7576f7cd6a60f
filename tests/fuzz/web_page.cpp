#include "runtime/toolkit/web/web_page.h"

#include "runtime/text/font.h"
#include "runtime/text/font_copy.h"
#include "runtime/toolkit/web/web_document.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Runtime;

// A page as a server may send it: read for what it names, served its own bytes back as each style sheet and picture,
// laid out at two widths, drawn scrolled, and tapped.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  Fuzzing::StartApplication();
  const std::string bytes(data, size);
  const WebFetch fetch = [&](const std::string& url) {
    Fuzzing::Require(url.starts_with("http://") || url.starts_with("https://"));
    return Http::Response{.result = Http::Result::Success, .status = 200, .body = bytes};
  };
  const auto page =
      std::make_shared<const WebPage>(WebPages::Gather("http://fuzz.test/dir/page.html", 200, bytes, fetch));
  for (const int width : {1, 240}) {
    WebDocument document(page, width, 120, std::make_unique<FontCopy>(Font::Default()->Face()));
    Bitmap picture(std::max(width, 1), 120);
    document.Draw(picture, 0);
    document.Draw(picture, document.Height() / 2);
    for (const int y : {5, 60, document.Height() - 1}) {
      if (const auto link = document.Tap(width / 2, y)) WebPages::Resolve(page->url, *link);
    }
  }
  return 0;
}
