#pragma once

#include <string>
#include <string_view>

namespace Runtime {

// A text being edited, with its caret and selection. Positions are byte offsets and never fall inside a code point;
// the text is always valid UTF-8.
class TextEditor {
 public:
  enum class Step { Character, Word };

  const std::string& Text() const { return m_Text; }
  // The selection keeps its place, as far as the new text reaches.
  void SetText(std::string_view text);

  size_t Caret() const { return m_Caret; }
  size_t SelectionStart() const { return std::min(m_Anchor, m_Caret); }
  size_t SelectionEnd() const { return std::max(m_Anchor, m_Caret); }
  bool HasSelection() const { return m_Anchor != m_Caret; }
  std::string_view Before() const { return std::string_view(m_Text).substr(0, SelectionStart()); }
  std::string_view Selected() const;
  std::string_view After() const { return std::string_view(m_Text).substr(SelectionEnd()); }

  // `selecting` leaves the other end of the selection where it is.
  void MoveTo(size_t position, bool selecting);
  void MoveBack(Step step, bool selecting);
  void MoveOn(Step step, bool selecting);
  void SelectAll();
  void SelectWord();

  // Each replaces the selection when there is one.
  void Insert(std::string_view text);
  void EraseBack(Step step);
  void EraseOn(Step step);

 private:
  size_t Snapped(size_t position) const;
  size_t Previous(size_t position, Step step) const;
  size_t Next(size_t position, Step step) const;
  char32_t At(size_t position) const;
  bool IsStop(size_t position, Step step) const;

  std::string m_Text;
  size_t m_Caret = 0;
  size_t m_Anchor = 0;
};

}  // namespace Runtime
