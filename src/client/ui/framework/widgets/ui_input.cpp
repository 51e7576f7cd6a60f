/*
 * Wraps a toolkit input field, cleans and shortens what is typed, and passes its events on to the
 * widget's own callbacks. OnEnable hooks the handlers to the field and OnDisable takes them off. A
 * character first meets CheckCharacter; the changed text then goes through HandleValueChanged,
 * which strips it, updates the counter, applies the character or width limit and then the byte
 * limit, and reports the result. Text is UTF-8 throughout, so the helpers walk it by code point
 * and cut between whole characters. Writing to the field with notification re-enters
 * HandleValueChanged, while writing without it does not.
 */
#include "client/ui/framework/widgets/ui_input.h"

#include "client/ui/framework/binding/widget_type.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/text/font.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/text/input_field.h"
#include "runtime/toolkit/text/text.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Engine {

using namespace Runtime;

namespace {

// Both ends belong to the range.
struct Range {
  char32_t first;
  char32_t last;
};

// The blocks whose characters take two columns. They don't overlap and are searched in full, so
// their order has no effect.
constexpr Range kFullWidth[] = {
    {0xAC00, 0xD7AF},  // Hangul syllables
    {0x30A0, 0x30FF},  // Katakana
    {0x3040, 0x309F},  // Hiragana
    {0x3400, 0x4DBF},  // CJK extension A
    {0x3000, 0x303F},  // CJK symbols and punctuation
    {0x4E00, 0x9FFF},  // CJK unified ideographs
    {0xFF00, 0xFFEF},  // halfwidth and fullwidth forms
};

// From "!" to "~". The space, 0x20, falls just outside, as do control characters.
bool IsPrintableAscii(char32_t codePoint) { return codePoint >= 0x21 && codePoint <= 0x7E; }
// Code points above 0xFFFF need a surrogate pair in UTF-16: U+1F600 counts 2, "a" counts 1.
int Utf16Units(char32_t codePoint) { return codePoint > 0xFFFF ? 2 : 1; }

// The longest prefix of whole code points whose cost stays within the limit.
template <class Cost>
std::string PrefixWithin(std::string_view text, int limit, Cost cost) {
  // Moves up only after a code point has been paid for, so the cut can't split one. With widths 2
  // and 2 and a limit of 3, the second brings the sum to 4, the loop stops, and the first alone is
  // returned.
  size_t end = 0;
  int used = 0;
  for (size_t offset = 0; offset < text.size();) {
    // NextCodePoint moves offset past the character it returns, which is what advances the loop.
    used += cost(NextCodePoint(text, offset), offset);
    if (used > limit) break;
    end = offset;
  }
  return std::string(text.substr(0, end));
}

std::string PrefixWithinUnits(std::string_view text, int limit) {
  return PrefixWithin(text, limit, [](char32_t codePoint, size_t) { return Utf16Units(codePoint); });
}

std::string PrefixWithinWidth(std::string_view text, int limit) {
  return PrefixWithin(text, limit, [](char32_t codePoint, size_t) { return UIInput::DisplayWidth(codePoint); });
}

// As if trailing characters were taken away one by one until the bytes fit.
std::string PrefixWithinBytes(std::string_view text, int limit) {
  // The comparison helpers keep a negative limit negative; a plain comparison would turn it into a
  // huge unsigned number and let any text through. Here a negative limit gives an empty text.
  if (std::cmp_less_equal(text.size(), limit)) return std::string(text);
  size_t end = 0;
  for (size_t offset = 0; offset < text.size();) {
    NextCodePoint(text, offset);
    // Offset is now the end of the character just read. Two characters of 3 bytes with a limit of
    // 4 end at 3 and 6, so the first is kept and the second dropped.
    if (std::cmp_greater(offset, limit)) break;
    end = offset;
  }
  return std::string(text.substr(0, end));
}

std::string WithoutWhiteSpace(std::string_view text) {
  std::string kept;
  for (size_t offset = 0; offset < text.size();) {
    const size_t start = offset;
    // Copies the original bytes of the character instead of encoding it anew.
    if (!IsWhiteSpace(NextCodePoint(text, offset))) kept.append(text.substr(start, offset - start));
  }
  return kept;
}

std::string PrintableAsciiOf(std::string_view text) {
  std::string kept;
  // Working by bytes is enough: in UTF-8 each byte of a longer character is 0x80 or above, so such
  // characters vanish whole and leave no fragments.
  for (const char c : text) {
    if (IsPrintableAscii(static_cast<unsigned char>(c))) kept += c;
  }
  return kept;
}

}  // namespace

// Width goes by block alone: U+4E2D lies in the CJK ideographs and counts 2, "A" counts 1, and so
// does U+1F600, which is in none of the ranges.
int UIInput::DisplayWidth(char32_t codePoint) {
  const bool full =
      std::ranges::any_of(kFullWidth, [&](Range range) { return codePoint >= range.first && codePoint <= range.last; });
  return full ? 2 : 1;
}

int UIInput::DisplayWidth(std::string_view text) {
  int width = 0;
  for (size_t offset = 0; offset < text.size();) width += DisplayWidth(NextCodePoint(text, offset));
  return width;
}

// Finds the field on first use and reports whether there is one. Setters call it first, so they
// work before Awake and do nothing on an object without a field.
bool UIInput::TakeField() {
  if (!m_Input) m_Input = GetComponent<InputField>();
  return bool(m_Input);
}

// Being const, this can't look for the field, so the text is empty until something else has taken
// it.
std::string UIInput::GetText() const { return m_Input ? m_Input->GetText() : ""; }

std::string UIInput::Admitted(std::string_view text) const {
  return m_AllowAlphanumericAndSymbols ? PrintableAsciiOf(text) : std::string(text);
}

// The limit counts UTF-8 bytes, and -1 means none. SetText notifies, so while the widget is
// enabled a change made here also passes through HandleValueChanged and its limits.
void UIInput::SetValue(std::string value, int limit) {
  if (!TakeField()) return;
  if (!value.empty()) value = Admitted(value);
  if (limit == -1) {
    m_Input->SetText(value);
    RefreshPlaceholder();
    return;
  }
  m_Input->SetText(PrefixWithinBytes(value, limit));
}

// Measures in the unit of the current limit: U+1F600 is 2 in UTF-16 units but 1 in display width.
int UIInput::UsedLength() const {
  const std::string text = GetText();
  return m_LimitByDisplayLength ? DisplayWidth(text) : static_cast<int>(Utf16Length(text));
}

// Chooses the unit along with the number, so whichever of the two limit setters ran last decides
// how text is counted. Text that is already longer stays until its next change; just the counter
// is redrawn.
void UIInput::SetMaxLimit(int max) {
  m_LimitByDisplayLength = false;
  m_MaxCharacterLimit = max;
  RefreshCounter(UsedLength());
}

void UIInput::SetMaxLimitByDisplayLength(int max) {
  m_LimitByDisplayLength = true;
  m_MaxCharacterLimit = max;
  RefreshCounter(UsedLength());
}

int UIInput::GetTextLenByDisplayLength() const { return m_Input ? DisplayWidth(m_Input->GetText()) : 0; }

// Sets the field's own limit, which is separate from m_MaxCharacterLimit and isn't shown by the
// counter.
void UIInput::SetCharacterLimitLimit(int max) {
  if (TakeField()) m_Input->SetCharacterLimit(max);
}

void UIInput::SetEditable(bool editable) {
  if (!TakeField()) return;
  m_Input->SetInteractable(editable);
  // Ends an edit in progress, which turning off interaction is not relied on to do.
  if (!editable) m_Input->DeactivateInputField();
}

void UIInput::SetContentType(InputContentType contentType) {
  if (!TakeField()) return;
  m_Input->SetContentType(contentType);
  // The text is put back by way of an empty one, so that the second call is a real change under
  // the new content type. Both are silent, so no handler sees the empty text in between.
  const std::string text = m_Input->GetText();
  m_Input->SetTextWithoutNotify("");
  m_Input->SetTextWithoutNotify(text);
}

void UIInput::SetRichTextEnable(bool enable) {
  if (TakeField()) m_Input->SetSupportsRichText(enable);
}

void UIInput::ScrollCaretToEnd() {
  if (!TakeField()) return;
  if (m_Input->Interactable() && m_Input->IsActiveAndEnabled()) m_Input->MoveTextEnd(false);
}

// For callers that have just changed the text and want the caret moved a frame later. A repeated
// call replaces the waiting routine, so at most one is pending; a disabled widget starts none.
void UIInput::ScrollCaretToEndDeferred() {
  if (!TakeField() || !IsActiveAndEnabled()) return;
  if (m_ScrollCaretDeferredCoroutine) m_ScrollCaretDeferredCoroutine.Stop();
  m_ScrollCaretDeferredCoroutine = StartRoutine(MoveCaretNextFrame());
}

Routine UIInput::MoveCaretNextFrame() {
  co_await Wait::NextFrame();
  // Cleared before the caret moves, so that a later call doesn't try to stop a routine that has
  // already done its waiting.
  m_ScrollCaretDeferredCoroutine = nullptr;
  ScrollCaretToEnd();
}

// Fills the template: "{0}/{1}" with 5 used and a limit of 20 shows "5/20". Without a counter
// label nothing happens.
void UIInput::RefreshCounter(int used) {
  if (!m_LimitText) return;
  std::string text = ReplaceAll(m_LimitTextString, "{0}", std::to_string(used));
  m_LimitText->SetText(ReplaceAll(text, "{1}", std::to_string(m_MaxCharacterLimit)));
}

// Shows the placeholder exactly when the text is empty. Silent writes to the field are followed by
// a call to this, and SetActive is skipped when the state already fits.
void UIInput::RefreshPlaceholder() {
  if (!m_Input || !m_Input->Placeholder()) return;
  m_Input->ForceLabelUpdate();
  const auto placeholder = m_Input->Placeholder()->GetGameObject();
  const bool empty = m_Input->GetText().empty();
  if (placeholder->IsActiveSelf() != empty) placeholder->SetActive(empty);
}

// Answers 0 to refuse the character.
int UIInput::CheckCharacter(const std::string&, int, int codePoint) {
  const auto character = static_cast<char32_t>(codePoint);
  // In this mode the font isn't asked. Otherwise the label's font must have the character, and a
  // missing label or font refuses all input.
  if (m_AllowAlphanumericAndSymbols) return IsPrintableAscii(character) ? codePoint : 0;
  const auto label = m_Input ? m_Input->TextComponent() : nullptr;
  return label && label->GetFont() && label->GetFont()->HasCharacter(character) ? codePoint : 0;
}

// Setting the text with notification below runs this again, nested, for the shortened text.
void UIInput::HandleValueChanged(const std::string& changed) {
  std::string value = Admitted(WithoutWhiteSpace(changed));
  // Written back silently: the cleaned text is handled by the rest of this same run, so a nested
  // one isn't needed.
  if (value != changed) {
    m_Input->SetTextWithoutNotify(value);
    RefreshPlaceholder();
  }
  // UsedLength reads the field, so this has to follow the write above; otherwise the counter would
  // include characters just removed.
  RefreshCounter(UsedLength());

  if (m_LimitByDisplayLength ? DisplayWidth(value) > m_MaxCharacterLimit
                             : std::cmp_greater(Utf16Length(value), m_MaxCharacterLimit)) {
    // With a limit of 5 units, "abcdefg" becomes "abcde". SetText then runs this method nested,
    // which redraws the counter with 5 and reports "abcde"; afterwards the outer run goes on with
    // the same value and reports it too.
    OnShowLimit();
    value = m_LimitByDisplayLength ? PrefixWithinWidth(value, m_MaxCharacterLimit)
                                   : PrefixWithinUnits(value, m_MaxCharacterLimit);
    m_Input->SetText(value);
  }
  // Checks what the first limit left over, since a text within its character limit can still be
  // too long in bytes: 5 ideographs of 3 bytes each take 15.
  if (std::cmp_greater(value.size(), m_MaxByteLimit)) {
    OnShowLimit();
    value = PrefixWithinBytes(value, m_MaxByteLimit);
    m_Input->SetText(value);
  }
  if (value.empty()) RefreshPlaceholder();
  OnValueChanged(value);
}

void UIInput::HandleEndEdit(const std::string& text) {
  RefreshPlaceholder();
  OnEndEdit(text);
}

// Sends what the field holds at this moment, not the text handed to the handler.
void UIInput::HandleEndSubmit(const std::string&) { OnEndSubmit(GetText()); }
void UIInput::HandleSelect(const std::string& text) { OnSelect(text); }
void UIInput::HandleDeselect(const std::string& text) { OnDeselect(text); }

void UIInput::HandleSubmit(const std::string& text) {
  if (m_Input) {
    // The field leaves editing before OnSubmit runs, so a callback that clears or replaces the
    // text finds it already closed.
    m_Input->DeactivateInputField();
    RefreshPlaceholder();
  }
  OnSubmit(text);
}

void UIInput::Awake() { TakeField(); }

void UIInput::OnEnable() {
  if (!TakeField()) return;
  m_Input->OnValueChanged.Add({this, &UIInput::HandleValueChanged});
  m_Input->OnEndEdit.Add({this, &UIInput::HandleEndEdit});
  m_Input->OnSelected.Add({this, &UIInput::HandleSelect});
  m_Input->OnDeselected.Add({this, &UIInput::HandleDeselect});
  m_Input->OnSubmitted.Add({this, &UIInput::HandleSubmit});
  // A second listener on the end of editing, so OnEndSubmit follows from any end of an edit and
  // not just from a submit.
  m_Input->OnEndEdit.Add({this, &UIInput::HandleEndSubmit});
  m_Input->OnValidateInput = {this, &UIInput::CheckCharacter};
  SetMaxLimit(m_MaxCharacterLimit);
  RefreshPlaceholder();
}

// Mirrors OnEnable. Each handler is removed by an equal callback built from the same object and
// method, so a handler added there needs its line here, or enabling again would hook it twice.
void UIInput::OnDisable() {
  if (!m_Input) return;
  m_Input->OnValueChanged.Remove({this, &UIInput::HandleValueChanged});
  m_Input->OnEndEdit.Remove({this, &UIInput::HandleEndEdit});
  m_Input->OnSelected.Remove({this, &UIInput::HandleSelect});
  m_Input->OnDeselected.Remove({this, &UIInput::HandleDeselect});
  m_Input->OnSubmitted.Remove({this, &UIInput::HandleSubmit});
  m_Input->OnEndEdit.Remove({this, &UIInput::HandleEndSubmit});
  // The validator is a single slot, not a list, so it is emptied just when it still holds this
  // widget's check; one set by someone else stays.
  if (m_Input->OnValidateInput == decltype(m_Input->OnValidateInput){this, &UIInput::CheckCharacter})
    m_Input->OnValidateInput = nullptr;
}

void UIInput::OnDestroy() {
  // Stopped first, so that the waiting routine doesn't come back to a destroyed widget.
  if (m_ScrollCaretDeferredCoroutine) m_ScrollCaretDeferredCoroutine.Stop();
  OnValueChanged = OnEndEdit = OnSelect = OnDeselect = OnSubmit = OnEndSubmit = nullptr;
  OnShowLimit = nullptr;
}

ZUVI_WIDGET_KIND(UIWidgetType::Input, UIInput)

REFLECT(UIInput, type) {
  type.Saved("m_ForbiddenChars", &UIInput::m_ForbiddenChars);
  type.Saved("m_AllowAlphanumericAndSymbols", &UIInput::m_AllowAlphanumericAndSymbols);
  type.Saved("m_Input", &UIInput::m_Input);
  type.Saved("m_MaxByteLimit", &UIInput::m_MaxByteLimit);
  type.Saved("m_MaxCharacterLimit", &UIInput::m_MaxCharacterLimit);
  type.Saved("m_LimitByDisplayLength", &UIInput::m_LimitByDisplayLength);
  type.Saved("m_LimitText", &UIInput::m_LimitText);
  type.Saved("m_LimitTextString", &UIInput::m_LimitTextString);

  type.Property("text", &UIInput::GetText, &UIInput::SetText);
  type.Field("OnValueChanged", &UIInput::OnValueChanged);
  type.Field("OnEndEdit", &UIInput::OnEndEdit);
  type.Field("OnSelect", &UIInput::OnSelect);
  type.Field("OnDeselect", &UIInput::OnDeselect);
  type.Field("OnSubmit", &UIInput::OnSubmit);
  type.Field("OnEndSubmit", &UIInput::OnEndSubmit);
  type.Field("OnShowLimit", &UIInput::OnShowLimit);
  // Also saved above; this entry makes the label reachable as a field by name.
  type.Field("m_LimitText", &UIInput::m_LimitText);
  type.Method("SetMaxByteLimit", &UIInput::SetMaxByteLimit);
  type.Method("SetMaxLimit", &UIInput::SetMaxLimit, Defaults(UIInput::kNoLimit));
  type.Method("SetMaxLimitByDisplayLength", &UIInput::SetMaxLimitByDisplayLength, Defaults(UIInput::kNoLimit));
  type.Method("GetTextLenByDisplayLength", &UIInput::GetTextLenByDisplayLength);
  type.Method("SetMaxCharacterLimit", &UIInput::SetMaxCharacterLimit);
  type.Method("SetCharacterLimitLimit", &UIInput::SetCharacterLimitLimit, Defaults(UIInput::kNoLimit));
  type.Method("SetEditable", &UIInput::SetEditable);
  // The default -1 is the value SetValue takes as no byte limit.
  type.Method("SetValue", &UIInput::SetValue, Defaults(-1));
  type.Method("SetContentType", &UIInput::SetContentType);
  type.Method("SetAllowAlphanumericAndSymbols", &UIInput::SetAllowAlphanumericAndSymbols);
  type.Method("SetRichTextEnable", &UIInput::SetRichTextEnable);
  type.Method("ScrollCaretToEnd", &UIInput::ScrollCaretToEnd);
  type.Method("ScrollCaretToEndDeferred", &UIInput::ScrollCaretToEndDeferred);
}

}  // namespace Engine
