/*
 * Rewrites rich text in one pass, tracking whether it is inside a tag and whether a no-break span
 * is open. Visible characters open a span, while tags and zero-width spaces close it, so spans
 * never enclose either.
 */
#include "client/foundation/zwsp_line_break_util.h"

#include <utility>

#include "runtime/core/text.h"

namespace Engine::ZwspLineBreakUtil {

bool ContainsZwsp(std::string_view text) { return Runtime::Contains(text, Zwsp); }

std::string PrepareForMeshText(std::string_view text) {
  if (!ContainsZwsp(text) || Runtime::ContainsIgnoreCase(text, "<nobr")) return std::string(text);

  std::string result;
  std::string deferredBreaks;  // met inside a tag
  bool inSpan = false;
  bool inTag = false;
  const auto setSpan = [&](bool open) {
    // Writes a tag only when the state changes, so it can be called for each character. "ab", a
    // zero-width space and "cd" become "<nobr>ab</nobr>", the space and "<nobr>cd</nobr>".
    if (std::exchange(inSpan, open) != open) result += open ? NobrOpen : NobrClose;
  };

  while (!text.empty()) {
    const std::string_view piece = text.substr(0, text.starts_with(Zwsp) ? Zwsp.size() : 1);
    text.remove_prefix(piece.size());
    if (piece == Zwsp) {
      // A break inside a tag would split the tag's own text, so it waits until the closing ">" has
      // been written.
      setSpan(false);
      (inTag ? deferredBreaks : result) += piece;
    } else if (piece == "<") {
      result += std::exchange(deferredBreaks, {});
      setSpan(false);
      result += piece;
      inTag = true;
    } else if (piece == ">") {
      result.append(piece).append(std::exchange(deferredBreaks, {}));
      inTag = false;
    } else {
      setSpan(!inTag);
      result += piece;
    }
  }
  // Breaks from a tag that never closed are kept, at the end of the text.
  result += deferredBreaks;
  setSpan(false);
  return result;
}

}  // namespace Engine::ZwspLineBreakUtil
