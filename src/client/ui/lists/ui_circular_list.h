#pragma once

#include "runtime/core/callback.h"
#include "runtime/toolkit/controls/circular_list.h"

namespace Engine {

class UICircularList;

// The content a circular list's bank hands a box: which content, for which list.
struct UICircularListData final : public Runtime::CircularListContent {
  int Value = 0;
  Runtime::Handle<UICircularList> List;
};

// The bank of a scripted circular list: the count is the list's, and each content is its id, in one reused record.
// Until a list links it, it has no contents.
class UICircularListBank final : public Runtime::CircularListBank {
 public:
  using DataWrapper = UICircularListData;

  void Setup(Runtime::Handle<UICircularList> list) { m_List = list; }
  Runtime::CircularListContent& GetContent(int index) override;
  int GetContentCount() override;

 private:
  REFLECTED(UICircularListBank);

  Runtime::Handle<UICircularList> m_List;
  DataWrapper m_DataWrapper;
};

// A box of a scripted circular list, which the script fills.
class UICircularListItem final : public Runtime::CircularListBox {
 protected:
  void ShowContent(Runtime::CircularListContent& content) override;

 private:
  REFLECTED(UICircularListItem);
};

// Lets the scripts drive a circular list control: it makes the control's boxes from a template when it wakes, tells
// the control how many contents there are, and hands each box that is to show content i to the script.
class UICircularList final : public Runtime::Widget {
 public:
  using ContentUpdater = Runtime::Callback<void(int contentId, Runtime::Handle<Runtime::Transform> box)>;
  using CentredChanged = Runtime::Callback<void(int contentId)>;

  void SetItemCount(int count) { m_ItemCount = count; }
  int GetListLength() const { return m_ItemCount; }
  void SetCenteredContentId(int contentId) const;
  void SelectContentID(int contentId) const;
  void Initialize();
  void UpdateContent(int contentId, Runtime::Handle<Runtime::Transform> box) const;
  void OnCenteredContentChangedHandle(int index) const;
  void OnMovementEnd() const {}
  void OnCenteredBoxChanged(Runtime::Handle<Runtime::CircularListBox>,
                            Runtime::Handle<Runtime::CircularListBox>) const {}

  Runtime::Handle<Runtime::CircularList> ScrollList() const { return m_ScrollList; }

  ContentUpdater OnUpdateContent;
  CentredChanged OnCenteredContentChanged;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  REFLECTED(UICircularList);

  void LinkBank();

  Runtime::Handle<Runtime::Transform> m_Content;
  Runtime::Handle<Runtime::CircularList> m_ScrollList;
  Runtime::Handle<UICircularListItem> m_Template;
  int m_BoxCount = 2;
  int m_ItemCount = 0;
};

}  // namespace Engine
