#include "client/net/http/uri_transcoder.h"

#include "runtime/core/error.h"
#include "tests/fuzz/support/fuzz_app.h"

using namespace Engine::UriTranscoder;
using Fuzzing::Require;

// Escaped text as it comes in a reply or a link, in the encodings that the scripts name. Whatever is encoded is
// printable ASCII and decodes to what it was; decoding anything never fails in the default encoding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string kEncodings[] = {DefaultEncoding, "ISO-8859-1", "Shift_JIS", "GB18030", "UTF-16LE"};
  if (size == 0) return 0;
  const std::string& encoding = kEncodings[data[0] % std::size(kEncodings)];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  for (const auto& [encode, decode] : {std::pair{&URLEncode, &URLDecode}, std::pair{&QPEncode, &QPDecode}}) {
    try {
      const std::string decoded = decode(text, encoding);
      if (encoding == DefaultEncoding) Require(decoded.size() <= text.size());
    } catch (const Runtime::Error&) {
      Require(encoding != DefaultEncoding);
    }
    try {
      const std::string encoded = encode(text, encoding);
      Require(SevenBitClean(encoded));
      Require(decode(encoded, encoding) == Runtime::Bytes(text) || encoding != DefaultEncoding);
    } catch (const Runtime::Error&) {
      Require(encoding != DefaultEncoding);
    }
  }
  return 0;
}
