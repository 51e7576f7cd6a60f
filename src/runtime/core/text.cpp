/*
 * Walks UTF-8 with ICU's macros, converts it to and from UTF-16, and trims, splits, joins and
 * searches strings. Reading UTF-8 goes through Decode, which moves the caller's offset, so the
 * loops over it have no increment of their own. NextCodePoint turns a negative result into U+FFFD;
 * IsValidUtf8 tests the sign itself, since a U+FFFD that really stands in the text is valid.
 */
#include "runtime/core/text.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace Runtime {
namespace {

// Does not depend on the locale, and leaves the bytes of multi-byte characters as they are.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Negative for an invalid sequence.
UChar32 Decode(std::string_view text, size_t& offset) {
  UChar32 codePoint = 0;
  // Moves at least one byte on even when the sequence is bad, so the loops end.
  U8_NEXT(text.data(), offset, text.size(), codePoint);
  return codePoint;
}

}  // namespace

char32_t NextCodePoint(std::string_view text, size_t& offset) {
  const UChar32 codePoint = Decode(text, offset);
  return codePoint < 0 ? kReplacementCharacter : static_cast<char32_t>(codePoint);
}

void AppendCodePoint(std::string& text, char32_t codePoint) {
  // The macro below checks nothing, so what has no UTF-8 form is replaced first. FromUtf16 relies
  // on this: a lone 0xD800 comes out as EF BF BD.
  if (codePoint > UCHAR_MAX_VALUE || U_IS_SURROGATE(codePoint)) codePoint = kReplacementCharacter;
  char encoded[U8_MAX_LENGTH];
  size_t length = 0;
  U8_APPEND_UNSAFE(encoded, length, codePoint);
  text.append(encoded, length);
}

bool IsValidUtf8(std::string_view text) {
  for (size_t offset = 0; offset < text.size();) {
    if (Decode(text, offset) < 0) return false;
  }
  return true;
}

std::u16string ToUtf16(std::string_view text) {
  std::u16string units;
  for (size_t offset = 0; offset < text.size();) {
    const char32_t codePoint = NextCodePoint(text, offset);
    if (U16_LENGTH(codePoint) == 1) {
      units += static_cast<char16_t>(codePoint);
    } else {
      // U+1F600 becomes 0xD83D, 0xDE00.
      units += {U16_LEAD(codePoint), U16_TRAIL(codePoint)};
    }
  }
  return units;
}

std::string FromUtf16(std::u16string_view units) {
  std::string text;
  for (size_t offset = 0; offset < units.size();) {
    char32_t codePoint = 0;
    U16_NEXT(units.data(), offset, units.size(), codePoint);
    AppendCodePoint(text, codePoint);
  }
  return text;
}

size_t Utf16Length(std::string_view text) {
  size_t length = 0;
  // A bad sequence counts as one unit, just as ToUtf16 writes it.
  for (size_t offset = 0; offset < text.size();) length += NextCodePoint(text, offset) > 0xFFFF ? 2 : 1;
  return length;
}

namespace {

// The white space of ASCII: tab to carriage return, and the space.
bool IsAsciiWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

}  // namespace

bool IsWhiteSpace(char32_t codePoint) {
  return codePoint < 0x80 ? IsAsciiWhiteSpace(static_cast<char>(codePoint))
                          : u_isUWhiteSpace(static_cast<UChar32>(codePoint));
}

// From each end, a character at a time. The end is found from the back while it is ASCII; past anything else, only a
// walk from the front knows where characters start in text that may not be valid.
std::string_view Trim(std::string_view text) {
  size_t first = 0;
  while (first < text.size()) {
    size_t offset = first;
    if (!IsWhiteSpace(NextCodePoint(text, offset))) break;
    first = offset;
  }
  size_t last = text.size();
  while (last > first && IsAscii(text[last - 1]) && IsAsciiWhiteSpace(text[last - 1])) --last;
  // The byte may end a letter or a wide space, so the walk starts again at `first`, a known
  // boundary. For "a", U+3000 and a space, the loop above leaves `last` at 4 and the walk sets it
  // to 1.
  if (last > first && !IsAscii(text[last - 1])) {
    const std::string_view rest = text.substr(0, last);
    last = first;
    for (size_t offset = first; offset < rest.size();) {
      if (!IsWhiteSpace(NextCodePoint(rest, offset))) last = offset;
    }
  }
  return text.substr(first, last - first);
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  return text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text;
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  // "a,,b" gives "a", "" and "b". Empty text gives one empty piece, added after the loop.
  for (size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1)) {
    pieces.emplace_back(text.substr(0, end));
  }
  pieces.emplace_back(text);
  return pieces;
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string text;
  for (const std::string& piece : pieces) {
    // Compares addresses, so an empty first piece still gets its separator.
    if (&piece != pieces.data()) text += separator;
    text += piece;
  }
  return text;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  // An empty `from` would be found at 0 for ever. What is put in is not searched again: "a" to
  // "aa" turns "aba" into "aabaa".
  for (size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
    result.append(text.substr(0, at)).append(to);
  }
  return result.append(text);
}

std::string ToLowerAscii(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), LowerAscii);
  return result;
}

std::string ToUpperAscii(std::string_view text) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), UpperAscii);
  return result;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, LowerAscii, LowerAscii);
}

bool ContainsIgnoreCase(std::string_view text, std::string_view piece) {
  return Contains(ToLowerAscii(text), ToLowerAscii(piece));
}

std::string ToHex(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string text;
  // Unsigned, or a byte such as 0xE9 could give a negative index; here it gives 14 and 9, "e9".
  for (const unsigned char byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 15]};
  return text;
}

}  // namespace Runtime
