#include "runtime/core/text.h"
#include "runtime/net/url.h"
#include "runtime/text/styled_text.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Runtime;
using Fuzzing::Require;

// A text from a server or a bundle with link tags, whose payload a tap hands to the URL opener. Each payload is a
// piece of the text within one tag, and the address read from it is whole.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::string_view text(data, size);
  const StyledText styled = StyledText::Parse(text, Markup::Full);
  for (const std::string& link : styled.linkIds) {
    Require(Contains(text, link) && !Contains(link, "<") && !Contains(link, ">"));
    if (const auto url = Url::Parse(link)) {
      Require(url->scheme == ToLowerAscii(url->scheme) && url->path.starts_with('/'));
      Require(!Contains(url->host, "/") && !Contains(url->host, "?"));
    }
  }
  return 0;
}
