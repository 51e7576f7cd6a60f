#pragma once

#include <string>

#include "runtime/reflect/saved_event.h"
#include "runtime/text/text_editor.h"
#include "runtime/toolkit/controls/selectable.h"

namespace Runtime {

class Graphic;
class EditingMarks;
class TextMesh;
struct Keystroke;
struct TextLayout;
enum class Key;

// Which characters may be typed, and whether they are masked.
enum class InputContentType {
  Standard,
  Autocorrected,
  IntegerNumber,
  DecimalNumber,
  Alphanumeric,
  Name,
  EmailAddress,
  Password,
  Pin,
  Custom,
};

// Return submits, except in the last, where it starts a new line.
enum class InputLineType { SingleLine, MultiLineSubmit, MultiLineNewline };

// Edits a text that a TextMesh shows. To keep the caret inside the label's rectangle it slides the label, so the label
// belongs under a clip. Editing starts when the field is selected or clicked, and ends when it is submitted,
// cancelled or deselected.
class InputField final : public Selectable, public IPointerClickHandler, public IDragHandler {
 public:
  const std::string& GetText() const { return m_Text; }
  // Held to the character limit, but not validated.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  Handle<TextMesh> TextComponent() const { return m_TextComponent; }
  void SetTextComponent(Handle<TextMesh> label);
  // Enabled while the field is empty.
  Handle<Graphic> Placeholder() const { return m_Placeholder; }
  void SetPlaceholder(Handle<Graphic> placeholder);
  InputContentType ContentType() const { return m_ContentType; }
  void SetContentType(InputContentType type);
  InputLineType LineType() const { return m_LineType; }
  void SetLineType(InputLineType type);
  // In UTF-16 units; 0 is none.
  int CharacterLimit() const { return m_CharacterLimit; }
  void SetCharacterLimit(int limit) { m_CharacterLimit = limit; }
  bool SupportsRichText() const { return m_RichText; }
  void SetSupportsRichText(bool supports);

  bool IsFocused() const;
  void ActivateInputField();
  // The selection is kept for the next activation.
  void DeactivateInputField();

  // In UTF-16 units.
  int CaretPosition() const;
  void MoveTextEnd(bool selecting);
  void SelectAll();
  void ForceLabelUpdate();

  void OnSelect() override;
  void OnDeselect() override;
  void OnPointerDown(PointerEventData& event) override;
  void OnPointerClick(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;

  // Each is raised with the text.
  SavedEvent<const std::string&> OnValueChanged;
  SavedEvent<const std::string&> OnEndEdit;
  SavedEvent<const std::string&> OnSubmitted;
  SavedEvent<const std::string&> OnSelected;
  SavedEvent<const std::string&> OnDeselected;
  // Asked about each typed or pasted code point that the content type admits, with the text so far and the place in
  // UTF-16 units. Answers the code point to insert, or 0 for none.
  Callback<int(const std::string& text, int position, int codePoint)> OnValidateInput;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  REFLECTED(InputField);

  void Obey(const Keystroke& stroke);
  void ObeyShortcut(Key key);
  void Type(std::string_view text);
  char32_t Admit(char32_t codePoint);
  void MoveByLines(int lines, bool selecting);
  void MoveToLineEdge(bool end, bool selecting);
  void MoveToPointer(const PointerEventData& event, bool selecting);
  void Submit();
  void Cancel();
  void Commit();
  bool IsMasked() const;

  // A position is a byte of the text, a caret an index into the label's layout. The last three need CurrentLayout.
  std::string Displayed(std::string_view text) const;
  const TextLayout* CurrentLayout();
  size_t CaretAfter(std::string_view start) const;
  size_t CurrentCaret() const;
  size_t PositionNearest(Vector2 point) const;

  void ScrollToCaret();
  void ScrollTo(Vector2 scroll);
  void DrawMarks();

  std::string m_Text;
  Handle<TextMesh> m_TextComponent;
  Handle<Graphic> m_Placeholder;
  InputContentType m_ContentType = InputContentType::Standard;
  InputLineType m_LineType = InputLineType::SingleLine;
  int m_CharacterLimit = 0;
  bool m_RichText = false;
  Color m_SelectionColor{0.35f, 0.6f, 1, 0.4f};

  TextEditor m_Editor;
  std::string m_TextAtFocus;
  std::string m_Composition;
  Handle<EditingMarks> m_Marks;
  Vector2 m_Scroll;
  double m_BlinkStart = 0;
};

}  // namespace Runtime
