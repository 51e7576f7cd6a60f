#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Runtime {

// An absolute URL, taken apart.
struct Url {
  std::string scheme;  // in lower case
  std::string host;    // in lower case; an IPv6 address keeps its brackets
  uint16_t port = 0;   // that of the scheme unless one is written; 0 when neither is known
  std::string path;    // still encoded; at least "/"
  std::string query;   // without the "?"

  static std::optional<Url> Parse(std::string_view text);

  bool IsSecure() const { return scheme == "https" || scheme == "wss"; }
  std::string PathAndQuery() const { return query.empty() ? path : path + '?' + query; }
  // The host, followed by the port unless it is that of the scheme.
  std::string Authority() const;
};

// Writes every byte as "%XX", but for letters, digits, "-._~" and the characters of `kept`.
std::string PercentEncode(std::string_view text, std::string_view kept = {});
// A "%" that two hexadecimal digits do not follow stands for itself.
std::string PercentDecode(std::string_view text);
// Encodes what people leave in a URL although it may not stand there: spaces, control characters, text beyond ASCII.
std::string EncodeIllegalCharacters(std::string_view url);

}  // namespace Runtime
