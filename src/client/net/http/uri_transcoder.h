#pragma once

#include "runtime/core/text.h"

// Two ways to escape bytes: as in a form ("a+%2f") and quoted-printable ("a_=3D"). `encoding` names the character
// encoding of the bytes behind the escapes, and an unknown one throws. With the default, any bytes pass unchanged.
namespace Engine::UriTranscoder {

inline constexpr char DefaultEncoding[] = "UTF-8";
inline constexpr std::string_view UcHexChars = "0123456789ABCDEF";
inline constexpr std::string_view LcHexChars = "0123456789abcdef";

std::string URLEncode(std::string_view text, const std::string& encoding = DefaultEncoding);
std::string QPEncode(std::string_view text, const std::string& encoding = DefaultEncoding);
// An escape with bad digits gives "?", and one that is cut short stands for itself.
std::string URLDecode(std::string_view text, const std::string& encoding = DefaultEncoding);
std::string QPDecode(std::string_view text, const std::string& encoding = DefaultEncoding);

// Whether every byte is printable ASCII.
bool SevenBitClean(std::string_view text, const std::string& encoding = DefaultEncoding);
Runtime::Bytes GetBytes(std::string_view text, const std::string& encoding);

bool ByteArrayContains(std::string_view bytes, char byte);
// The two digits at `offset`, of either case; "?" when one is not a digit. Throws when they are not both there.
char Hex2Byte(std::string_view bytes, size_t offset);
// The high digit, then the low one, from `digits`: UcHexChars or LcHexChars.
std::string Byte2Hex(uint8_t byte, std::string_view digits);

}  // namespace Engine::UriTranscoder
