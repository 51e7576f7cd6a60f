#pragma once

#include <string>
#include <string_view>
#include <vector>

// Operations on UTF-8 text. None of them fails on invalid input: a bad sequence reads as U+FFFD.
namespace Runtime {

// Raw bytes share the type of text, as they do in Lua. The name says which is meant.
using Bytes = std::string;

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Reads the code point at `offset`, which must be inside the text, and moves `offset` past it.
char32_t NextCodePoint(std::string_view text, size_t& offset);
void AppendCodePoint(std::string& text, char32_t codePoint);
bool IsValidUtf8(std::string_view text);

// For lengths, indices and hashes that are defined over UTF-16 units.
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);
size_t Utf16Length(std::string_view text);

// White space is Unicode's, the ideographic space included.
bool IsWhiteSpace(char32_t codePoint);
std::string_view Trim(std::string_view text);
inline bool IsBlank(std::string_view text) { return Trim(text).empty(); }
std::string_view WithoutByteOrderMark(std::string_view text);

// Empty pieces are kept: n separators give n + 1 pieces.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
inline bool Contains(std::string_view text, std::string_view piece) { return text.find(piece) != text.npos; }

// Case is that of the ASCII letters only.
std::string ToLowerAscii(std::string_view text);
std::string ToUpperAscii(std::string_view text);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool ContainsIgnoreCase(std::string_view text, std::string_view piece);

// Two lower-case digits for each byte.
std::string ToHex(std::string_view bytes);

}  // namespace Runtime
