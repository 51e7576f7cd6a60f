#include "runtime/net/cookie_jar.h"

#include <set>

#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/net/http_message.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Runtime;
using Fuzzing::Require;

// Lines of "name\tvalue\tdomain\tpath\tflags", and last a URL. The header that the jar writes for it is one that may
// go on the wire, and sends a secure cookie only over TLS.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const auto lines = Split({data, size}, '\n');
  if (lines.empty()) return 0;
  const auto url = Url::Parse(lines.back());
  if (!url) return 0;

  Http::CookieJar jar;
  std::set<std::string> secure, plain;
  for (size_t line = 0; line + 1 < lines.size(); ++line) {
    auto fields = Split(lines[line], '\t');
    fields.resize(5);
    const std::string& flags = fields[4];
    Http::Cookie cookie{.name = fields[0], .value = fields[1], .domain = fields[2], .path = fields[3]};
    cookie.secure = Contains(flags, "s");
    cookie.httpOnly = Contains(flags, "h");
    if (Contains(flags, "x")) cookie.expires = Http::Cookie::TimePoint{};
    try {
      jar.Add(cookie);
      (cookie.secure ? secure : plain).insert(cookie.name + '=' + cookie.value);
    } catch (const Error&) {
      // A cookie that would break its header is refused.
    }
  }
  const std::string header = jar.HeaderFor(*url, std::chrono::system_clock::now());
  Require(Http::Headers::IsValid("Cookie", header));
  if (!url->IsSecure()) {
    for (std::string pair : Split(header, ';')) {
      if (pair.starts_with(' ')) pair.erase(0, 1);
      Require(plain.contains(pair) || !secure.contains(pair));
    }
  }
  return 0;
}
