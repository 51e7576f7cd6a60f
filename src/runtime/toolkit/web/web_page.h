#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/net/http_message.h"
#include "runtime/render/bitmap.h"

// A web page with everything it names fetched, ready to be laid out. Plain values, for any thread.
namespace Runtime {

struct WebPage {
  std::string url;
  int status = 0;  // that of the page's own reply, 404 included
  std::string html;
  // By absolute URL. What could not be fetched or decoded is missing: the page shows without it.
  std::map<std::string, std::string> styleSheets;
  std::map<std::string, std::shared_ptr<const Bitmap>> images;
};

// Fetches one http or https URL for a page. It may wait; it runs on the thread that loads.
using WebFetch = std::function<Http::Response(const std::string& url)>;

namespace WebPages {

// Beyond these a page is cut or goes without: a server may send anything.
inline constexpr size_t kMaxPageBytes = 4 << 20;
inline constexpr size_t kMaxStyleSheetBytes = 1 << 20;
inline constexpr size_t kMaxImageBytes = 8 << 20;
inline constexpr size_t kMaxStyleSheets = 32;
inline constexpr size_t kMaxImages = 128;

// The absolute form of a link of a page, or nothing when it leads to another scheme than http or https.
std::optional<std::string> Resolve(std::string_view base, std::string_view link);

// Fetches the page and what it names. Throws an Error when the page itself cannot be had; a reply with an error
// status is still a page.
WebPage Load(const std::string& url, const WebFetch& fetch);

// The same for a page whose text has come: reads it for the style sheets and images it names, and fetches those.
WebPage Gather(std::string url, int status, std::string html, const WebFetch& fetch);

}  // namespace WebPages

}  // namespace Runtime
