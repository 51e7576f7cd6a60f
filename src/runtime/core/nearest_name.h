#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace Runtime {

// The name that a mistyped one most likely meant: one that differs only in case, or else the one the fewest edits
// away, when so few that it reads as a slip rather than as another word. Empty when none is that near.
template <class Names>
std::string_view NearestName(std::string_view typed, const Names& names) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Edits between the two, letters of either case counting as the same.
  const auto distance = [&](std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
      size_t diagonal = std::exchange(row[0], i);
      for (size_t j = 1; j <= b.size(); ++j) {
        const size_t substituted = diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
        diagonal = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, substituted});
      }
    }
    return row[b.size()];
  };
  const size_t nearEnough = std::max<size_t>(1, typed.size() / 3);
  std::string_view nearest;
  size_t best = nearEnough + 1;
  for (const std::string_view name : names) {
    const size_t edits = distance(typed, name);
    if (edits < best) {
      best = edits;
      nearest = name;
    }
  }
  return nearest;
}

}  // namespace Runtime
