/*
 * Splits URLs with libcurl's parser and converts text to and from percent-encoding. Parsing first
 * encodes characters that may not stand in a URL, then reads the pieces one by one and fills in
 * the port.
 */
#include "runtime/net/url.h"

#include <fmt/format.h>

#include <charconv>
#include <memory>

#include "runtime/core/numbers.h"
#include "runtime/core/text.h"
#include "runtime/net/curl_library.h"

namespace Runtime {
namespace {

uint16_t DefaultPort(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  return scheme == "https" || scheme == "wss" ? 443 : 0;
}

std::string Piece(CURLU& url, CURLUPart which) {
  char* text = nullptr;
  if (Http::Curl().urlGet(&url, which, &text, 0) != CURLUE_OK) return {};
  // libcurl allocates the text. The temporary pointer frees it only after the returned string has
  // been copied from it.
  return std::unique_ptr<char, decltype(Http::CurlLibrary::free)>(text, Http::Curl().free).get();
}

bool IsUnreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || Contains("-._~", {&c, 1});
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
  const Http::CurlLibrary& curl = Http::Curl();
  const std::unique_ptr<CURLU, decltype(Http::CurlLibrary::urlCleanup)> parsed(curl.url(), curl.urlCleanup);
  const std::string legal = EncodeIllegalCharacters(text);
  // The flag admits schemes that libcurl itself cannot transfer.
  if (curl.urlSet(parsed.get(), CURLUPART_URL, legal.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return std::nullopt;
  }
  Url url{.scheme = ToLowerAscii(Piece(*parsed, CURLUPART_SCHEME)),
          .host = ToLowerAscii(Piece(*parsed, CURLUPART_HOST)),
          .path = Piece(*parsed, CURLUPART_PATH),
          .query = Piece(*parsed, CURLUPART_QUERY)};
  url.port = Runtime::Parse<int>(Piece(*parsed, CURLUPART_PORT)).value_or(DefaultPort(url.scheme));
  return url;
}

// An unknown scheme without a port has 0 on both sides and so shows the host alone.
std::string Url::Authority() const { return port == DefaultPort(scheme) ? host : fmt::format("{}:{}", host, port); }

std::string PercentEncode(std::string_view text, std::string_view kept) {
  std::string encoded;
  for (const char c : text) {
    if (IsUnreserved(c) || kept.find(c) != kept.npos) {
      encoded += c;
    } else {
      encoded += fmt::format("%{:02X}", static_cast<uint8_t>(c));
    }
  }
  return encoded;
}

std::string PercentDecode(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    const std::string_view digits = text.substr(i + 1, 2);
    uint8_t byte = 0;
    // Both digits must be consumed: "%41" becomes "A", while "%4G" stops after one and keeps its
    // "%". Near the end `digits` is merely shorter.
    if (text[i] == '%' && std::from_chars(digits.begin(), digits.end(), byte, 16).ptr - digits.begin() == 2) {
      decoded += static_cast<char>(byte);
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

// Keeping "%" leaves existing escapes alone: "a%20b c" becomes "a%20b%20c", not "a%2520b%20c".
std::string EncodeIllegalCharacters(std::string_view url) { return PercentEncode(url, "%:/?#[]@!$&'()*+,;="); }

}  // namespace Runtime
