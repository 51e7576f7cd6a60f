/*
 * Turns keystrokes, pointer events and input method compositions into edits of a TextEditor, and
 * mirrors the result in a label. Once a frame LateUpdate obeys the waiting keystrokes, refreshes
 * the composition, scrolls the label and draws the marks. Each keystroke ends in Commit, which
 * copies the editor's text to m_Text, updates the label and raises the change event. One static
 * handle says which field has the keyboard. Editor positions are bytes of the text, and helpers
 * convert them to and from the carets of the label's layout, which must be up to date first.
 */
#include "runtime/toolkit/text/input_field.h"

#include <unicode/uchar.h>

#include "runtime/core/text.h"
#include "runtime/input/input.h"
#include "runtime/os/clipboard.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/text/editing_marks.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Runtime {
namespace {

constexpr std::string_view kMask = "•";
constexpr float kBlinkSeconds = 1.06f;
constexpr float kStrokeWidth = 2;  // of the caret, and of the line under a composition

// There is one keyboard.
Handle<InputField> s_Focused;

// Each of a frame's keystrokes is handed out once, so that a field does not repeat those that passed the focus to it.
const Keystroke* TakeKeystroke() {
  static int64_t s_Frame = -1;
  static size_t s_Taken = 0;
  // The count is shared by the fields and starts again only when the frame number changes. A field
  // focused halfway through a frame therefore goes on after the last stroke taken.
  if (std::exchange(s_Frame, Time::FrameCount()) != Time::FrameCount()) s_Taken = 0;
  return s_Taken < Input::Keystrokes().size() ? &Input::Keystrokes()[s_Taken++] : nullptr;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char32_t c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool FitsNumber(char32_t c, std::string_view before, std::string_view after, bool decimal) {
  // Nothing may go in front of a minus sign, so with the caret at the start of "-5" even a digit
  // is refused.
  if (before.empty() && after.starts_with('-')) return false;
  if (c == '.') return decimal && !Contains(before, ".") && !Contains(after, ".");
  return IsDigit(c) || (c == '-' && before.empty());
}

// Words of letters, each with a capital, and single spaces between them.
char32_t InName(char32_t c, std::string_view before, std::string_view after) {
  const auto point = static_cast<UChar32>(c);
  // Only the start of the text or a space begins a word. In "o'neil" the o becomes a capital, but
  // the n after the apostrophe stays as typed.
  const bool startsWord = before.empty() || before.ends_with(' ');
  if (u_isalpha(point)) return static_cast<char32_t>(startsWord ? u_toupper(point) : point);
  return (c == ' ' || c == '\'' || c == '-') && !startsWord && !after.starts_with(' ') ? c : 0;
}

bool FitsEmailAddress(char32_t c, std::string_view before, std::string_view after) {
  if (c == '@') return !Contains(before, "@") && !Contains(after, "@");
  if (c == '.') return !before.ends_with('.') && !after.starts_with('.');
  return IsLetterOrDigit(c) || std::u32string_view(U"!#$%&'*+-/=?^_`{|}~").find(c) != std::u32string_view::npos;
}

// What a content type makes of a character typed between two texts: 0 when it refuses it.
char32_t Filtered(InputContentType type, char32_t c, std::string_view before, std::string_view after) {
  using enum InputContentType;
  switch (type) {
    case IntegerNumber:
    case DecimalNumber:
      return FitsNumber(c, before, after, type == DecimalNumber) ? c : 0;
    case Alphanumeric:
      return IsLetterOrDigit(c) ? c : 0;
    case Name:
      return InName(c, before, after);
    case EmailAddress:
      return FitsEmailAddress(c, before, after) ? c : 0;
    case Pin:
      return IsDigit(c) ? c : 0;
    // Standard, Autocorrected, Password and Custom admit everything here, which leaves the
    // decision to OnValidateInput if it is set.
    default:
      return c;
  }
}

size_t UnitsOf(char32_t codePoint) { return codePoint > 0xFFFF ? 2 : 1; }

// The longest start of the text, in whole code points, within a limit on its UTF-16 units.
std::string_view WithinLimit(std::string_view text, int limit) {
  // A limit of zero or less skips the loop and keeps the whole text. With a limit of 3, two
  // letters and an emoji count 1, 2, 4, so the cut falls before the emoji and never splits its
  // surrogate pair.
  for (size_t offset = 0, units = 0; limit > 0 && offset < text.size();) {
    const size_t start = offset;
    if (std::cmp_greater(units += UnitsOf(NextCodePoint(text, offset)), limit)) return text.substr(0, start);
  }
  return text;
}

Rect CaretRect(const TextLayout& layout, size_t caret) {
  const TextLayout::Line& line = layout.lines[layout.LineOfCaret(caret)];
  return {layout.CaretX(caret), line.bottom, kStrokeWidth, line.top - line.bottom};
}

// One rectangle for each line that the characters touch.
std::vector<Rect> RectsAround(const TextLayout& layout, size_t first, size_t end) {
  std::vector<Rect> rects;
  for (const TextLayout::Line& line : layout.lines) {
    const size_t from = std::max(first, line.first);
    // The range is cut to each line. Lines it misses are skipped, which also keeps the index to -
    // 1 valid, and an empty range gives no rectangles at all.
    const size_t to = std::min(end, line.end);
    if (from >= to) continue;
    rects.push_back(
        Rect::FromMinMax({layout.characters[from].origin, line.bottom}, {layout.characters[to - 1].advance, line.top}));
  }
  return rects;
}

}  // namespace

void InputField::SetText(std::string_view text) {
  // The comparison comes after the limit is applied, so a longer text that is cut back to the
  // present one raises nothing.
  const std::string previous = m_Text;
  SetTextWithoutNotify(text);
  if (m_Text != previous) OnValueChanged.Raise(std::string(m_Text));
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  // Read before the editor's text is replaced. A caret that stood at the end stays at the end of
  // the new text, however long that is.
  const bool followsEnd = !m_Editor.HasSelection() && m_Editor.After().empty();
  m_Editor.SetText(WithinLimit(text, m_CharacterLimit));
  m_Text = m_Editor.Text();
  if (followsEnd) m_Editor.MoveTo(m_Text.size(), false);
  ForceLabelUpdate();
}

void InputField::SetTextComponent(Handle<TextMesh> label) {
  // The old label must be slid back and lose its marks while m_TextComponent still refers to it.
  // DrawMarks creates new marks under the new label when they are next needed.
  ScrollTo({});
  if (m_Marks) Destroy(std::exchange(m_Marks, nullptr)->GetGameObject());
  m_TextComponent = label;
  ForceLabelUpdate();
}

void InputField::SetPlaceholder(Handle<Graphic> placeholder) {
  m_Placeholder = placeholder;
  ForceLabelUpdate();
}

void InputField::SetContentType(InputContentType type) {
  m_ContentType = type;
  ForceLabelUpdate();
}

void InputField::SetLineType(InputLineType type) {
  m_LineType = type;
  ForceLabelUpdate();
}

void InputField::SetSupportsRichText(bool supports) {
  m_RichText = supports;
  ForceLabelUpdate();
}

bool InputField::IsFocused() const { return s_Focused.Get() == this; }

void InputField::ActivateInputField() {
  if (IsFocused() || !IsActiveAndEnabled() || !IsInteractable()) return;
  // The previous field ends its editing first, so its StopTextEntry comes before the
  // StartTextEntry below and cannot stop the new entry.
  if (s_Focused) s_Focused->DeactivateInputField();
  // Set before Select, so that if selecting leads back here through OnSelect, the nested call
  // returns at the first check and the text at focus is not recorded twice.
  s_Focused = this;
  m_TextAtFocus = m_Text;
  m_BlinkStart = Time::Real();
  Input::StartTextEntry(ScreenRect());
  Select();
}

void InputField::DeactivateInputField() {
  if (!IsFocused()) return;
  // Cleared before anything else, so that a nested call, such as one from an OnEndEdit listener,
  // returns at once and the event is raised once for each editing.
  s_Focused = nullptr;
  Input::StopTextEntry();
  // An unfinished composition is dropped, not inserted. It must be gone before ForceLabelUpdate,
  // or the label would go on showing it.
  m_Composition.clear();
  if (m_Marks) Destroy(std::exchange(m_Marks, nullptr)->GetGameObject());
  ScrollTo({});
  ForceLabelUpdate();
  OnEndEdit.Raise(std::string(m_Text));
}

int InputField::CaretPosition() const {
  // The editor's caret counts UTF-8 bytes. After an é and an emoji it stands at byte 6, which is
  // position 3 in UTF-16 units.
  return static_cast<int>(Utf16Length(std::string_view(m_Editor.Text()).substr(0, m_Editor.Caret())));
}

void InputField::MoveTextEnd(bool selecting) { m_Editor.MoveTo(m_Text.size(), selecting); }

void InputField::SelectAll() { m_Editor.SelectAll(); }

void InputField::ForceLabelUpdate() {
  if (m_Placeholder) m_Placeholder->SetEnabled(m_Text.empty() && m_Composition.empty());
  if (!m_TextComponent) return;
  m_TextComponent->SetSupportsRichText(m_RichText);
  m_TextComponent->SetWordWrapping(m_LineType != InputLineType::SingleLine);
  m_TextComponent->SetOverflowMode(TextOverflow::Overflow);
  // A composition is only shown, at the place where it would be inserted. Neither m_Text nor the
  // editor holds it until it arrives as a keystroke with text, and a selection is hidden
  // meanwhile.
  m_TextComponent->SetText(Displayed(
      m_Composition.empty() ? m_Text : fmt::format("{}{}{}", m_Editor.Before(), m_Composition, m_Editor.After())));
}

void InputField::OnSelect() {
  Selectable::OnSelect();
  ActivateInputField();
  OnSelected.Raise(std::string(m_Text));
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
  OnDeselected.Raise(std::string(m_Text));
}

void InputField::OnPointerDown(PointerEventData& event) {
  Selectable::OnPointerDown(event);
  if (event.button != MouseButton::Left) return;
  // Must be read before the activation. Shift extends the selection only in a field that was
  // already being edited; the click that gives the focus just places the caret.
  const bool wasFocused = IsFocused();
  ActivateInputField();
  MoveToPointer(event, wasFocused && Input::Modifiers().shift);
}

void InputField::OnPointerClick(PointerEventData& event) {
  if (!IsFocused() || event.button != MouseButton::Left || event.clickCount != 2) return;
  // Selecting a single word would show where a masked text has its spaces.
  IsMasked() ? m_Editor.SelectAll() : m_Editor.SelectWord();
}

void InputField::OnDrag(PointerEventData& event) {
  if (event.button == MouseButton::Left) MoveToPointer(event, true);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  // Saved data sets m_Text directly, past the setters. This brings the editor and the label in
  // line with it and applies the limit, without raising an event.
  SetTextWithoutNotify(std::string(m_Text));
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::LateUpdate() {
  // The order below matters: keystrokes change the text, the composition changes what is shown,
  // and only then is the layout brought up to date for the scroll and the marks.
  if (!IsInteractable()) DeactivateInputField();
  // Any keystroke may end the editing, by itself or through a listener.
  while (const Keystroke* stroke = IsFocused() ? TakeKeystroke() : nullptr) Obey(*stroke);
  if (!IsFocused()) return;
  if (m_Composition != Input::Composition()) {
    m_Composition = Input::Composition();
    ForceLabelUpdate();
  }
  // Besides testing for a label, this rebuilds its mesh. ScrollToCaret and DrawMarks read the
  // layout directly and would otherwise see the old text.
  if (!CurrentLayout()) return;
  ScrollToCaret();
  DrawMarks();
}

void InputField::Obey(const Keystroke& stroke) {
  const bool selecting = stroke.modifiers.shift;
  // Words would give away where a password has spaces.
  const auto step = stroke.modifiers.control && !IsMasked() ? TextEditor::Step::Word : TextEditor::Step::Character;
  // Restarts the blink in its visible half, so the caret can be seen while keys are being pressed.
  m_BlinkStart = Time::Real();
  // A stroke without a key carries finished text, which takes the place of the composition that
  // led to it.
  if (stroke.key == Key::None) {
    m_Composition.clear();
    Type(stroke.text);
  }
  // During a composition the keys belong to the input method.
  switch (m_Composition.empty() ? stroke.key : Key::None) {
    case Key::Backspace:
      m_Editor.EraseBack(step);
      break;
    case Key::Delete:
      m_Editor.EraseOn(step);
      break;
    case Key::Left:
      m_Editor.MoveBack(step, selecting);
      break;
    case Key::Right:
      m_Editor.MoveOn(step, selecting);
      break;
    case Key::Up:
      MoveByLines(-1, selecting);
      break;
    case Key::Down:
      MoveByLines(1, selecting);
      break;
    case Key::Home:
      MoveToLineEdge(false, selecting);
      break;
    case Key::End:
      MoveToLineEdge(true, selecting);
      break;
    case Key::Return:
      m_LineType == InputLineType::MultiLineNewline ? Type("\n") : Submit();
      break;
    case Key::Escape:
      Cancel();
      break;
    default:
      if (stroke.modifiers.control && m_Composition.empty()) ObeyShortcut(stroke.key);
  }
  // Also reached after Submit and Cancel. By then m_Text and the editor agree, so this refreshes
  // the label and raises no second change event.
  Commit();
}

void InputField::ObeyShortcut(Key key) {
  if (key == Key::A) SelectAll();
  // Pasted text passes the same checks as typed text, one character at a time. Masked text can be
  // pasted into but not copied or cut, so it does not reach the clipboard from here.
  if (key == Key::V) Type(Clipboard::Text());
  if ((key == Key::C || key == Key::X) && m_Editor.HasSelection() && !IsMasked()) {
    Clipboard::SetText(std::string(m_Editor.Selected()));
    if (key == Key::X) m_Editor.Insert("");
  }
}

// The selection gives way to the first character that is admitted.
void InputField::Type(std::string_view text) {
  // The selection is not counted, because the insertion replaces it. With a limit of 5 and "ell"
  // selected in "hello", the count starts at 2 and three more units fit.
  size_t units = Utf16Length(m_Editor.Before()) + Utf16Length(m_Editor.After());
  for (size_t offset = 0; offset < text.size();) {
    // Each character is judged against the text that already includes the ones before it. Pasting
    // "1.2.3" into an empty decimal field gives "1.23", since the second point is refused and the
    // rest goes on.
    const char32_t codePoint = Admit(NextCodePoint(text, offset));
    if (codePoint == 0) continue;
    // The first character that does not fit ends the whole insertion, even if a narrower one
    // follows. What was inserted before it stays.
    if (m_CharacterLimit > 0 && std::cmp_greater(units += UnitsOf(codePoint), m_CharacterLimit)) return;
    std::string encoded;
    AppendCodePoint(encoded, codePoint);
    m_Editor.Insert(encoded);
  }
}

char32_t InputField::Admit(char32_t codePoint) {
  const bool isLineBreak = codePoint == '\n' && m_LineType != InputLineType::SingleLine;
  // Drops tabs, carriage returns and, in a single line, line breaks. A pasted "\r\n" thus arrives
  // in a multi-line field as "\n", if the content type admits that.
  if (!isLineBreak && u_charType(static_cast<UChar32>(codePoint)) == U_CONTROL_CHAR) return 0;
  codePoint = Filtered(m_ContentType, codePoint, m_Editor.Before(), m_Editor.After());
  if (codePoint == 0 || !OnValidateInput) return codePoint;
  const int position = static_cast<int>(Utf16Length(m_Editor.Before()));
  // The validator sees the character as the content type changed it, for example already a capital
  // in a name. Its answer is not filtered again, and a negative one counts as a refusal.
  return static_cast<char32_t>(
      std::max(OnValidateInput(std::string(m_Editor.Text()), position, static_cast<int>(codePoint)), 0));
}

void InputField::MoveByLines(int lines, bool selecting) {
  // Asked for at each stroke, because an earlier one in the same frame may have changed the text
  // that the layout describes.
  const TextLayout* layout = CurrentLayout();
  if (!layout) return;
  const auto line = static_cast<int>(layout->LineOfCaret(CurrentCaret())) + lines;
  // Up from the first line goes to the start of the text, and down from the last line to its end.
  if (line < 0 || line >= std::ssize(layout->lines)) return m_Editor.MoveTo(line < 0 ? 0 : m_Text.size(), selecting);
  m_Editor.MoveTo(PositionNearest({layout->CaretX(CurrentCaret()), layout->lines[line].baseline}), selecting);
}

void InputField::MoveToLineEdge(bool end, bool selecting) {
  const TextLayout* layout = CurrentLayout();
  if (!layout) return;
  const float y = layout->lines[layout->LineOfCaret(CurrentCaret())].baseline;
  // An infinite x lies beyond every character, so the nearest caret is the one at that edge of the
  // line. The baseline's y keeps the search on the same line, wrapped or not.
  m_Editor.MoveTo(PositionNearest({end ? Maths::Infinity : -Maths::Infinity, y}), selecting);
}

void InputField::MoveToPointer(const PointerEventData& event, bool selecting) {
  // While composing, the label's text is longer than m_Text, and a position found in it would not
  // fit the editor. CurrentLayout is needed here for its rebuild as well.
  if (!IsFocused() || !m_Composition.empty() || !CurrentLayout()) return;
  if (const auto point = m_TextComponent->LocalPointAt(event.position, event.PressEventCamera())) {
    m_Editor.MoveTo(PositionNearest(*point), selecting);
    m_BlinkStart = Time::Real();
  }
}

void InputField::Submit() {
  // Raised while the field still has the focus, and before the OnEndEdit that the deactivation
  // raises.
  OnSubmitted.Raise(std::string(m_Text));
  DeactivateInputField();
}

void InputField::Cancel() {
  // Goes through SetText, so listeners hear of the restored text if it differs. The copy keeps the
  // argument intact should a listener start a new editing, which overwrites m_TextAtFocus.
  SetText(std::string(m_TextAtFocus));
  DeactivateInputField();
}

void InputField::Commit() {
  const bool changed = std::exchange(m_Text, m_Editor.Text()) != m_Editor.Text();
  // Runs even if only the caret moved, and before the event, so that listeners find the label up
  // to date.
  ForceLabelUpdate();
  // A copy, because a listener may set the text.
  if (changed) OnValueChanged.Raise(std::string(m_Text));
}

bool InputField::IsMasked() const {
  return m_ContentType == InputContentType::Password || m_ContentType == InputContentType::Pin;
}

std::string InputField::Displayed(std::string_view text) const {
  if (!IsMasked()) return std::string(text);
  std::string masked;
  // One bullet for each code point, whatever its length. A letter and an emoji, 5 bytes together,
  // become two bullets of 3 bytes each, so byte offsets in the label and in m_Text differ.
  for (size_t offset = 0; offset < text.size(); NextCodePoint(text, offset)) masked += kMask;
  return masked;
}

const TextLayout* InputField::CurrentLayout() {
  if (m_TextComponent) m_TextComponent->ForceMeshUpdate();
  return m_TextComponent ? &m_TextComponent->Generator().Layout() : nullptr;
}

size_t InputField::CaretAfter(std::string_view start) const {
  const auto& characters = m_TextComponent->Generator().Layout().characters;
  const auto offset = static_cast<int>(Displayed(start).size());
  // Finds the first character whose source offset is not before the end of the start text; past
  // the last one it answers the number of characters. In a masked field two code points give
  // offset 6, which is the third bullet. The search relies on the characters being ordered by
  // source.
  return std::ranges::lower_bound(characters, offset, {}, &TextLayout::Character::source) - characters.begin();
}

size_t InputField::CurrentCaret() const {
  if (m_Composition.empty()) return CaretAfter(std::string_view(m_Text).substr(0, m_Editor.Caret()));
  // While composing, the caret stands behind the composition, which ends before the text that
  // follows it.
  return CaretAfter(std::string(m_Editor.Before()) + m_Composition);
}

size_t InputField::PositionNearest(Vector2 point) const {
  const TextLayout& layout = m_TextComponent->Generator().Layout();
  size_t caret = layout.CaretNearest(point);
  if (caret == layout.characters.size()) return m_Text.size();
  if (!IsMasked()) return layout.characters[caret].source;
  // A bullet's source offset means nothing in m_Text, so the code points are counted instead.
  // Caret 2 in a password that starts with an é and an emoji is byte 6.
  size_t position = 0;
  while (caret-- > 0 && position < m_Text.size()) NextCodePoint(m_Text, position);
  return position;
}

// As little as brings the caret into view, and no further than there is text.
void InputField::ScrollToCaret() {
  const TextLayout& layout = m_TextComponent->Generator().Layout();
  const Rect view = m_TextComponent->GetRectTransform()->GetRect();
  const Rect caret = CaretRect(layout, CurrentCaret());
  // The carets at both ends of the text span all of it along the scrolled axis: x for a single
  // line, y for several.
  const Rect all = CaretRect(layout, 0).Union(CaretRect(layout, layout.characters.size()));
  const int axis = m_LineType == InputLineType::SingleLine ? 0 : 1;

  // In a view from 0 to 100 with text up to 252, least is -152 and most is 0. For text that fits
  // inside the view both are 0, which brings the label back to rest.
  const Vector2 least = Vector2::Min(view.Max() - all.Max(), {});
  const Vector2 most = Vector2::Max(view.Min() - all.Min(), {});
  Vector2 scroll;
  scroll[axis] = Maths::Clamp(m_Scroll[axis], least[axis], most[axis]);
  // Moves only if the caret is outside. In that view a caret from 250 to 252 gives -152, and going
  // back to 200 leaves the scroll alone, as it shows at 48. The far edge is applied last and wins
  // if the caret is larger than the view.
  scroll[axis] = std::min(std::max(scroll[axis], (view.Min() - caret.Min())[axis]), (view.Max() - caret.Max())[axis]);
  ScrollTo(scroll);
}

void InputField::ScrollTo(Vector2 scroll) {
  // Only the difference is added, so a position given to the label from elsewhere is kept, and
  // scrolling to zero takes back exactly what this field added. From -152 to -100 the label moves
  // by 52.
  const Vector2 movement = scroll - std::exchange(m_Scroll, scroll);
  if (!m_TextComponent || movement == Vector2()) return;
  const Handle<RectTransform> label = m_TextComponent->GetRectTransform();
  label->SetAnchoredPosition(label->AnchoredPosition() + movement);
}

void InputField::DrawMarks() {
  const TextLayout& layout = m_TextComponent->Generator().Layout();
  const Color ink = m_TextComponent->GetColor();
  // Without a selection or a composition, first and end are the same caret, so the loop below adds
  // nothing and only the blinking caret remains.
  const size_t first = CaretAfter(m_Editor.Before());
  const bool showsSelection = m_Editor.HasSelection() && m_Composition.empty();
  const size_t end =
      showsSelection ? CaretAfter(std::string_view(m_Text).substr(0, m_Editor.SelectionEnd())) : CurrentCaret();

  std::vector<EditingMarks::Mark> marks;
  for (const Rect& area : RectsAround(layout, first, end)) {
    marks.push_back(showsSelection ? EditingMarks::Mark{area, m_SelectionColor}
                                   : EditingMarks::Mark{{area.x, area.y, area.width, kStrokeWidth}, ink});
  }
  if (!showsSelection &&
      Maths::Repeat(static_cast<float>(Time::Real() - m_BlinkStart), kBlinkSeconds) < kBlinkSeconds / 2) {
    marks.push_back({CaretRect(layout, end), ink});
  }
  if (!m_Marks) m_Marks = EditingMarks::CreateUnder(*m_TextComponent);
  // Called each frame even with an empty list, which is what removes the caret in the hidden half
  // of its blink.
  m_Marks->Show(std::move(marks));
}

REFLECT_ENUM(InputContentType, Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress,
             Password, Pin, Custom)
REFLECT_ENUM(InputLineType, SingleLine, MultiLineSubmit, MultiLineNewline)

REFLECT(InputField, type) {
  type.Saved("m_Text", &InputField::m_Text);
  type.Saved("m_TextComponent", &InputField::m_TextComponent);
  type.Saved("m_Placeholder", &InputField::m_Placeholder);
  type.Saved("m_ContentType", &InputField::m_ContentType);
  type.Saved("m_LineType", &InputField::m_LineType);
  type.Saved("m_CharacterLimit", &InputField::m_CharacterLimit);
  type.Saved("m_RichText", &InputField::m_RichText);
  type.Saved("m_SelectionColor", &InputField::m_SelectionColor);
  type.SavedAndField("OnValueChanged", &InputField::OnValueChanged);
  type.SavedAndField("OnEndEdit", &InputField::OnEndEdit);
  type.SavedAndField("OnSubmitted", &InputField::OnSubmitted);
  type.SavedAndField("OnSelected", &InputField::OnSelected);
  type.SavedAndField("OnDeselected", &InputField::OnDeselected);

  type.Field("OnValidateInput", &InputField::OnValidateInput);
  type.Property("Text", &InputField::GetText, &InputField::SetText);
  type.Property("TextComponent", &InputField::TextComponent, &InputField::SetTextComponent);
  type.Property("Placeholder", &InputField::Placeholder, &InputField::SetPlaceholder);
  type.Property("ContentType", &InputField::ContentType, &InputField::SetContentType);
  type.Property("LineType", &InputField::LineType, &InputField::SetLineType);
  // A lower limit does not shorten the present text. It takes hold at the next insertion, SetText
  // or enabling.
  type.Property("CharacterLimit", &InputField::CharacterLimit, &InputField::SetCharacterLimit);
  type.Property("SupportsRichText", &InputField::SupportsRichText, &InputField::SetSupportsRichText);
  type.Property("IsFocused", &InputField::IsFocused);
  type.Property("CaretPosition", &InputField::CaretPosition);
  type.Method("SetTextWithoutNotify", &InputField::SetTextWithoutNotify);
  type.Method("ActivateInputField", &InputField::ActivateInputField);
  type.Method("DeactivateInputField", &InputField::DeactivateInputField);
  type.Method("MoveTextEnd", &InputField::MoveTextEnd);
  type.Method("SelectAll", &InputField::SelectAll);
  type.Method("ForceLabelUpdate", &InputField::ForceLabelUpdate);
}

}  // namespace Runtime
