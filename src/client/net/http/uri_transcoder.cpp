#include "client/net/http/uri_transcoder.h"

#include <unicode/ucnv.h>

#include "runtime/core/error.h"

namespace Engine::UriTranscoder {

using namespace Runtime;

namespace {

struct Scheme {
  char escape;
  char space;
  std::string_view forbidden;
  std::string_view digits;
};

constexpr Scheme kUrl{'%', '+', R"(!"#$%&'+,/:;<=>?@[\]^`{|})", LcHexChars};
constexpr Scheme kQuotedPrintable{'=', '_', R"("%&'+;=?_)", UcHexChars};

Bytes Convert(std::string_view bytes, const std::string& from, const std::string& to) {
  if (EqualsIgnoreCase(from, to)) return Bytes(bytes);
  // Room for a mark of the byte order and for the widest encoding, shifts included.
  Bytes converted(8 * (bytes.size() + 1), '\0');
  UErrorCode status = from.empty() || to.empty() ? U_ILLEGAL_ARGUMENT_ERROR : U_ZERO_ERROR;
  const int length = ucnv_convert(to.c_str(), from.c_str(), converted.data(), static_cast<int>(converted.size()),
                                  bytes.data(), static_cast<int>(bytes.size()), &status);
  if (U_FAILURE(status)) throw Error("Text cannot be converted from '{}' to '{}'.", from, to);
  converted.resize(length);
  return converted;
}

bool IsPrintable(uint8_t byte) { return byte >= 0x20 && byte <= 0x7E; }

int DigitValue(uint8_t byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return byte;
}

std::string Encode(std::string_view text, const std::string& encoding, const Scheme& scheme) {
  std::string encoded;
  for (const char byte : GetBytes(text, encoding)) {
    if (byte == ' ') {
      encoded += scheme.space;
    } else if (!IsPrintable(byte) || ByteArrayContains(scheme.forbidden, byte)) {
      encoded += scheme.escape + Byte2Hex(byte, scheme.digits);
    } else {
      encoded += byte;
    }
  }
  return encoded;
}

std::string Decode(std::string_view text, const std::string& encoding, const Scheme& scheme) {
  Bytes decoded;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == scheme.escape && at + 2 < text.size()) {
      decoded += Hex2Byte(text, at + 1);
      at += 2;
    } else {
      decoded += text[at] == scheme.space ? ' ' : text[at];
    }
  }
  return Convert(decoded, encoding, DefaultEncoding);
}

}  // namespace

std::string URLEncode(std::string_view text, const std::string& encoding) { return Encode(text, encoding, kUrl); }
std::string URLDecode(std::string_view text, const std::string& encoding) { return Decode(text, encoding, kUrl); }

std::string QPEncode(std::string_view text, const std::string& encoding) {
  return Encode(text, encoding, kQuotedPrintable);
}

std::string QPDecode(std::string_view text, const std::string& encoding) {
  return Decode(text, encoding, kQuotedPrintable);
}

bool SevenBitClean(std::string_view text, const std::string& encoding) {
  return std::ranges::all_of(GetBytes(text, encoding), IsPrintable);
}

Bytes GetBytes(std::string_view text, const std::string& encoding) { return Convert(text, DefaultEncoding, encoding); }

bool ByteArrayContains(std::string_view bytes, char byte) { return bytes.find(byte) != std::string_view::npos; }

char Hex2Byte(std::string_view bytes, size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) throw Error("There are no two digits at {}.", offset);
  const int high = DigitValue(bytes[offset]);
  const int low = DigitValue(bytes[offset + 1]);
  return high > 0xF || low > 0xF ? '?' : static_cast<char>(high << 4 | low);
}

std::string Byte2Hex(uint8_t byte, std::string_view digits) {
  if (digits.size() != 16) throw Error("A table of hex digits has 16, not {}.", digits.size());
  return {digits[byte >> 4], digits[byte & 0xF]};
}

}  // namespace Engine::UriTranscoder
