#include "client/platform/sdk/third_party_login_sdk_service.h"
#include "runtime/core/text.h"
#include "runtime/net/url.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Runtime;
using Fuzzing::Require;

// A link that the system hands over after a sign-in in the browser. Its query holds the sign-in's code, so the line
// that logs it keeps only what comes before, and a long one is cut to valid text.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  const std::string_view link(data, size);
  Url::Parse(link);
  const std::string masked = Engine::ThirdPartyLoginSDKService::MaskOAuthUrlForLog(link);
  if (const size_t mark = link.find_first_of("?#"); mark != link.npos) {
    Require(masked == fmt::format("{}<query len={}>", link.substr(0, mark + 1), Utf16Length(link.substr(mark))));
  } else {
    Require(masked == link || masked.ends_with("..."));
  }
  if (IsValidUtf8(link)) Require(IsValidUtf8(masked));
  return 0;
}
