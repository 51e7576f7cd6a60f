#pragma once

#include "runtime/core/text.h"

// Two ways to escape bytes: as in a form ("a+%2f") and quoted-printable ("a_=3D"). `encoding` names the character
// encoding of the bytes behind the escapes, and an unknown one throws. With the default, any bytes pass unchanged.
namespace Engine::UriTranscoder {

inline constexpr char DefaultEncoding[] = "UTF-8";

std::string URLEncode(std::string_view text, const std::string& encoding = DefaultEncoding);
std::string QPEncode(std::string_view text, const std::string& encoding = DefaultEncoding);
// An escape with bad digits gives "?", and one that is cut short stands for itself.
std::string URLDecode(std::string_view text, const std::string& encoding = DefaultEncoding);
std::string QPDecode(std::string_view text, const std::string& encoding = DefaultEncoding);

// Whether every byte is printable ASCII.
bool SevenBitClean(std::string_view text, const std::string& encoding = DefaultEncoding);
Runtime::Bytes GetBytes(std::string_view text, const std::string& encoding);

}  // namespace Engine::UriTranscoder
