/*
 * Connects a circular list control to script callbacks. The control asks the bank for a count and
 * for contents, the bank answers from the linked list, and a box passes its content back to that
 * list, which calls OnUpdateContent with the id and the box's transform. Awake links the bank and
 * adds the boxes; Start then initializes the control with content 0 centred, unless the control is
 * set to do so itself.
 */
#include "client/ui/lists/ui_circular_list.h"

#include "client/ui/framework/binding/widget_type.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/template.h"

namespace Engine {

using namespace Runtime;

// Each call overwrites the one shared record, so a reference from an earlier call shows the latest
// index. The content must be used before the next one is requested.
CircularListContent& UICircularListBank::GetContent(int index) {
  m_DataWrapper.Value = index;
  m_DataWrapper.List = m_List;
  return m_DataWrapper;
}

int UICircularListBank::GetContentCount() { return m_List ? m_List->GetListLength() : 0; }

void UICircularListItem::ShowContent(CircularListContent& content) {
  // Content of another type, or a record with no list, leaves the box as it was.
  const auto* wrapper = dynamic_cast<const UICircularListData*>(&content);
  if (wrapper && wrapper->List) wrapper->List->UpdateContent(wrapper->Value, GetTransform());
}

void UICircularList::Awake() {
  // Without a content object m_ScrollList stays empty, and the methods that need the control do
  // nothing.
  if (!m_Content) return;
  m_ScrollList = m_Content->GetGameObject()->GetComponent<CircularList>();
  // Linked before the control can start by itself, which asks the bank for its count.
  LinkBank();
  std::vector<Handle<CircularListBox>> boxes;
  if (m_Template) {
    for (int i = 0; i < m_BoxCount; ++i) {
      const auto box = Instantiate(m_Template, m_Content);
      box->GetTransform()->SetLocalPosition({0, 0, 0});
      box->GetTransform()->SetLocalScale({1, 1, 1});
      // Switched on explicitly, as the template being copied may itself be inactive.
      box->GetGameObject()->SetActive(true);
      boxes.push_back(box);
    }
  }
  if (m_ScrollList) m_ScrollList->AddBoxes(boxes);
  if (m_Template) m_Template->GetGameObject()->SetActive(false);
}

void UICircularList::Start() {
  if (m_ScrollList && m_ScrollList->Settings().m_InitializeOnStart) return;
  SetCenteredContentId(0);
  Initialize();
}

void UICircularList::OnDestroy() {
  OnUpdateContent = nullptr;
  OnCenteredContentChanged = nullptr;
}

void UICircularList::LinkBank() {
  if (!m_ScrollList) return;
  // A bank of another type is left alone, and the control then takes its count and contents from
  // that bank.
  if (const auto bank = m_ScrollList->ContentBank().As<UICircularListBank>()) bank->Setup(Handle<UICircularList>(this));
}

void UICircularList::Initialize() {
  if (!m_ScrollList) return;
  // Linking again is harmless, as Setup only replaces the stored handle.
  LinkBank();
  // Added before the control initializes, so that a change it reports while doing so reaches the
  // script.
  m_ScrollList->Settings().m_OnCenteredContentChanged.Add({this, &UICircularList::OnCenteredContentChangedHandle});
  m_ScrollList->Initialize();
  m_ScrollList->GetPositionController().Align();
}

// Only stores the id in the settings, which is why Start calls it before Initialize;
// SelectContentID asks the control itself.
void UICircularList::SetCenteredContentId(int contentId) const {
  if (m_ScrollList) m_ScrollList->Settings().m_CenteredContentId = contentId;
}

void UICircularList::SelectContentID(int contentId) const {
  if (m_ScrollList) m_ScrollList->SelectContentId(contentId);
}

void UICircularList::UpdateContent(int contentId, Handle<Transform> box) const {
  if (OnUpdateContent) OnUpdateContent(contentId, box);
}

void UICircularList::OnCenteredContentChangedHandle(int index) const {
  if (OnCenteredContentChanged) OnCenteredContentChanged(index);
}

REFLECT(UICircularListBank, type) { type.Method("Setup", &UICircularListBank::Setup); }
REFLECT(UICircularListItem, type) {}

REFLECT(UICircularList, type) {
  using Self = UICircularList;
  type.Saved("m_Content", &Self::m_Content);
  type.Saved("m_Template", &Self::m_Template);
  type.Saved("m_BoxCount", &Self::m_BoxCount);
  type.Field("OnUpdateContent", &Self::OnUpdateContent);
  type.Field("OnCenteredContentChanged", &Self::OnCenteredContentChanged);
  type.Method("SetItemCount", &Self::SetItemCount);
  type.Method("GetListLength", &Self::GetListLength);
  type.Method("SetCenteredContentId", &Self::SetCenteredContentId);
  type.Method("SelectContentID", &Self::SelectContentID);
  type.Method("Initialize", &Self::Initialize);
  type.Method("UpdateContent", &Self::UpdateContent);
  type.Method("OnCenteredContentChangedHandle", &Self::OnCenteredContentChangedHandle);
  type.Method("OnMovementEnd", &Self::OnMovementEnd);
  type.Method("OnCenteredBoxChanged", &Self::OnCenteredBoxChanged);
}

ZUVI_WIDGET_KIND(UIWidgetType::CircularList, UICircularList)

}  // namespace Engine
