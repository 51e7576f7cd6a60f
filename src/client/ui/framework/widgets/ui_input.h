#pragma once

#include <climits>
#include <string>

#include "runtime/core/callback.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class InputField;
class Text;
enum class InputContentType;
}  // namespace Runtime

namespace Engine {

// The text entry of forms, beside a toolkit input field. It strips all white space, may admit printable ASCII only,
// and holds the text to three limits at once: a length in UTF-16 units or in display width (where CJK and full-width
// characters count two), and a UTF-8 byte count. Input over a limit is cut, never refused, and a cut never splits a
// character. A counter text shows the length used and allowed.
class UIInput final : public Runtime::Behaviour {
 public:
  static constexpr int kNoLimit = INT_MAX;

  // 2 for a full-width code point, 1 for any other.
  static int DisplayWidth(std::string_view text);
  static int DisplayWidth(char32_t codePoint);

  std::string GetText() const;
  void SetText(std::string value) { SetValue(std::move(value), -1); }
  // With a byte limit, the value is cut to it before the usual handling.
  void SetValue(std::string value, int limit = -1);

  void SetMaxLimit(int max = kNoLimit);
  void SetMaxLimitByDisplayLength(int max = kNoLimit);
  void SetMaxCharacterLimit(int max) { m_MaxCharacterLimit = max; }
  void SetMaxByteLimit(int maxBytes) { m_MaxByteLimit = maxBytes; }
  int GetTextLenByDisplayLength() const;
  // The field's own limit, which it enforces in UTF-16 units.
  void SetCharacterLimitLimit(int max = kNoLimit);
  void SetEditable(bool editable);
  void SetContentType(Runtime::InputContentType contentType);
  void SetAllowAlphanumericAndSymbols(bool allow) { m_AllowAlphanumericAndSymbols = allow; }
  void SetRichTextEnable(bool enable);
  void ScrollCaretToEnd();
  void ScrollCaretToEndDeferred();

  Runtime::Callback<void(std::string)> OnValueChanged;
  Runtime::Callback<void(std::string)> OnEndEdit;
  Runtime::Callback<void(std::string)> OnSelect;
  Runtime::Callback<void(std::string)> OnDeselect;
  Runtime::Callback<void(std::string)> OnSubmit;
  Runtime::Callback<void(std::string)> OnEndSubmit;
  Runtime::Action OnShowLimit;

  Runtime::Handle<Runtime::Text> m_LimitText;

 private:
  REFLECTED(UIInput);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool TakeField();
  std::string Admitted(std::string_view text) const;
  int UsedLength() const;
  void RefreshCounter(int used);
  void RefreshPlaceholder();
  int CheckCharacter(const std::string& text, int position, int codePoint);

  void HandleValueChanged(const std::string& value);
  void HandleEndEdit(const std::string& text);
  void HandleEndSubmit(const std::string& text);
  void HandleSelect(const std::string& text);
  void HandleDeselect(const std::string& text);
  void HandleSubmit(const std::string& text);
  Runtime::Routine MoveCaretNextFrame();

  std::string m_ForbiddenChars;
  bool m_AllowAlphanumericAndSymbols = false;
  Runtime::Handle<Runtime::InputField> m_Input;
  int m_MaxByteLimit = kNoLimit;
  int m_MaxCharacterLimit = kNoLimit;
  bool m_LimitByDisplayLength = false;
  std::string m_LimitTextString = "{0}<color=#B3ADAD>/{1}</color>";
  Runtime::RoutineHandle m_ScrollCaretDeferredCoroutine;
};

}  // namespace Engine
