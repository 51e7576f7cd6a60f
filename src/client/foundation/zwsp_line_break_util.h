#pragma once

#include <string>
#include <string_view>

namespace Engine::ZwspLineBreakUtil {

inline constexpr std::string_view Zwsp = "\u200B";
inline constexpr std::string_view NobrOpen = "<nobr>";
inline constexpr std::string_view NobrClose = "</nobr>";

bool ContainsZwsp(std::string_view text);

// Makes a rich text break only at its zero-width spaces, by putting each run of visible text in a no-break span. A text
// without any, or with spans of its own, stays as it is.
std::string PrepareForMeshText(std::string_view text);

}  // namespace Engine::ZwspLineBreakUtil
