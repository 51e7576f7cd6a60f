/*
 * Moves a caret and an anchor through a UTF-8 string and replaces what lies between them. Steps
 * look for the next place where IsStop agrees, which keeps accents and joined emoji whole. Erasing
 * is built from the same parts: it selects one step and lets Insert replace the selection.
 */
#include "runtime/text/text_editor.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "runtime/core/text.h"

namespace Runtime {
namespace {

constexpr char32_t kJoiner = U'\u200D';

// Both ways into m_Text, SetText and Insert, pass through this round trip; the promise of valid
// UTF-8 rests on it.
std::string Repaired(std::string_view text) { return FromUtf16(ToUtf16(text)); }

// An accent, a variation selector, a skin tone: part of the character before it.
bool Extends(char32_t codePoint) {
  const int kind = u_getIntPropertyValue(static_cast<UChar32>(codePoint), UCHAR_GRAPHEME_CLUSTER_BREAK);
  return kind == U_GCB_EXTEND || kind == U_GCB_ZWJ || kind == U_GCB_SPACING_MARK;
}

}  // namespace

void TextEditor::SetText(std::string_view text) {
  m_Text = Repaired(text);
  // Snapped measures against m_Text, so the new text has to be in place first.
  m_Caret = Snapped(m_Caret);
  m_Anchor = Snapped(m_Anchor);
}

std::string_view TextEditor::Selected() const {
  return std::string_view(m_Text).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TextEditor::MoveTo(size_t position, bool selecting) {
  m_Caret = Snapped(position);
  if (!selecting) m_Anchor = m_Caret;
}

void TextEditor::MoveBack(Step step, bool selecting) {
  // With a selection, a plain move goes to the selection's edge and takes no step.
  MoveTo(HasSelection() && !selecting ? SelectionStart() : Previous(m_Caret, step), selecting);
}

void TextEditor::MoveOn(Step step, bool selecting) {
  MoveTo(HasSelection() && !selecting ? SelectionEnd() : Next(m_Caret, step), selecting);
}

void TextEditor::SelectAll() {
  m_Anchor = 0;
  m_Caret = m_Text.size();
}

// In "one two" with the caret at 1, the step on reaches 4 and the step back 0. Trimming "one "
// then puts the caret at 3. A stretch of white space alone stays selected whole.
void TextEditor::SelectWord() {
  m_Caret = Next(m_Caret, Step::Word);
  m_Anchor = Previous(m_Caret, Step::Word);
  const std::string_view word = Trim(Selected());
  if (!word.empty()) m_Caret = word.data() + word.size() - m_Text.data();
}

void TextEditor::Insert(std::string_view text) {
  // The copy is made before m_Text changes, so the argument may be a view into this very text.
  const std::string inserted = Repaired(text);
  m_Text.replace(SelectionStart(), Selected().size(), inserted);
  MoveTo(SelectionStart() + inserted.size(), false);
}

void TextEditor::EraseBack(Step step) {
  if (!HasSelection()) MoveBack(step, true);
  Insert("");
}

void TextEditor::EraseOn(Step step) {
  if (!HasSelection()) MoveOn(step, true);
  Insert("");
}

size_t TextEditor::Snapped(size_t position) const {
  position = std::min(position, m_Text.size());
  while (position > 0 && U8_IS_TRAIL(m_Text[position])) --position;
  return position;
}

size_t TextEditor::Previous(size_t position, Step step) const {
  // The condition does the moving, one code point back per turn, and the start of the text ends
  // it.
  while (position > 0 && !IsStop(position = Snapped(position - 1), step)) {
  }
  return position;
}

size_t TextEditor::Next(size_t position, Step step) const {
  while (position < m_Text.size()) {
    NextCodePoint(m_Text, position);
    if (IsStop(position, step)) break;
  }
  return position;
}

char32_t TextEditor::At(size_t position) const { return NextCodePoint(m_Text, position); }

// A word starts after white space.
bool TextEditor::IsStop(size_t position, Step step) const {
  // Both ends are settled first, so the lines below have a code point on either side to read.
  if (position == 0 || position == m_Text.size()) return true;
  const char32_t before = At(Snapped(position - 1));
  if (Extends(At(position)) || before == kJoiner) return false;
  return step == Step::Character || (IsWhiteSpace(before) && !IsWhiteSpace(At(position)));
}

}  // namespace Runtime
