#include "runtime/net/http_message.h"

#include <algorithm>

#include "runtime/core/error.h"

namespace Runtime::Http {
namespace {

bool IsToken(std::string_view text) {
  constexpr std::string_view kSeparators = "\"(),/:;<=>?@[\\]{}";
  return !text.empty() && std::ranges::all_of(text, [&](char c) {
    return c > ' ' && c < 127 && kSeparators.find(c) == kSeparators.npos;
  });
}

bool StaysOnOneLine(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) == text.npos; }

auto Named(std::string_view name) {
  return [name](const Headers::Field& field) { return EqualsIgnoreCase(field.first, name); };
}

bool IsLoopback(const Url& url) { return url.host == "localhost" || url.host == "127.0.0.1" || url.host == "[::1]"; }

}  // namespace

bool IsTrustedHop(const Url* from, const Url& to) {
  return to.scheme == "https" || (to.scheme == "http" && IsLoopback(to) && (!from || IsLoopback(*from)));
}

Headers::Headers(std::initializer_list<Field> fields) {
  for (const auto& [name, value] : fields) Set(name, value);
}

void Headers::Set(std::string name, std::string value) {
  if (!IsToken(name)) throw Error("A header name is empty or holds a character that is not allowed.");
  if (!StaysOnOneLine(value)) throw Error("The value of the header '{}' holds a character that is not allowed.", name);
  std::erase_if(m_Fields, Named(name));
  m_Fields.emplace_back(std::move(name), std::move(value));
}

bool Headers::IsValid(std::string_view name, std::string_view value) { return IsToken(name) && StaysOnOneLine(value); }

std::optional<std::string> Headers::Find(std::string_view name) const {
  const auto field = std::ranges::find_if(m_Fields, Named(name));
  return field == m_Fields.end() ? std::nullopt : std::optional(field->second);
}

}  // namespace Runtime::Http
