#pragma once

#include <string>
#include <vector>

#include "runtime/reflect/saved_event.h"
#include "runtime/toolkit/controls/selectable.h"

namespace Runtime {

class TextMesh;
class Toggle;

// One choice among texts. A click opens a copy of its template, named "Dropdown List", in front of everything else;
// a choice or a click beside it closes that again.
//
// The template is an inactive child. Somewhere below it is one toggle with a label, which is repeated down its parent
// for each option. That parent is grown to hold them, and the list is shrunk when they leave room.
class Dropdown final : public Selectable, public IPointerClickHandler {
 public:
  // Held within the options; 0 when there are none.
  int GetValue() const;
  void SetValue(int index) { Set(index, true); }
  void SetValueWithoutNotify(int index) { Set(index, false); }

  // None of these touches the index or an open list.
  const std::vector<std::string>& Options() const { return m_Options; }
  void SetOptions(std::vector<std::string> options);
  void AddOptions(std::vector<std::string> options);
  void ClearOptions() { SetOptions({}); }

  Handle<TextMesh> CaptionText() const { return m_CaptionText; }
  void SetCaptionText(Handle<TextMesh> label);
  Handle<RectTransform> Template() const { return m_Template; }
  void SetTemplate(Handle<RectTransform> list) { m_Template = list; }
  void RefreshShownValue();

  bool IsExpanded() const { return bool(m_List); }
  // Throws when the template is not as described.
  void Show();
  void Hide();

  void OnPointerClick(PointerEventData& event) override;

  SavedEvent<int> OnValueChanged;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  REFLECTED(Dropdown);

  int Held(int index) const;
  void Set(int index, bool notify);
  void CheckTemplate() const;
  void FillList(RectTransform& list);
  void SetUpItem(Toggle& item, int index);
  void KeepOnScreen(RectTransform& list) const;
  void AddBlocker(const Canvas& home);

  int m_Value = 0;
  std::vector<std::string> m_Options;
  Handle<TextMesh> m_CaptionText;
  Handle<RectTransform> m_Template;

  Handle<GameObject> m_List;
  Handle<GameObject> m_Blocker;
};

}  // namespace Runtime
