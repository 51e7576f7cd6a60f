/*
 * Keeps an index into a set of texts and shows the chosen one in a caption. A click leads to Show,
 * which copies the template, lays out one toggle per option, flips the list upward where needed,
 * puts a blocker behind it and activates it last. Picking a row or clicking the blocker ends in
 * Hide, and a row then passes its index to Set, which refreshes the caption before it raises the
 * event. The stored index may lie outside the options after they change, so reads go through Held.
 */
#include "runtime/toolkit/controls/dropdown.h"

#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/rect_utility.h"
#include "runtime/toolkit/controls/toggle.h"
#include "runtime/toolkit/events/event_trigger.h"
#include "runtime/toolkit/events/raycaster.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/text/text_mesh.h"

namespace Runtime {
namespace {

// The list sorts at this order and the blocker one below it, at 29999, so a click on a row reaches
// the list first.
constexpr int kListOrder = 30000;

// Sorting is overridden so that the order counts apart from the parent canvas, but the sorting
// layer and object layer are taken from the home canvas. Components the template already carries
// are reused.
void BringToFront(GameObject& object, const Canvas& home, int order) {
  const auto canvas = object.GetOrAddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName(home.SortingLayerName());
  canvas->SetSortingOrder(order);
  object.GetOrAddComponent<GraphicRaycaster>();
  object.SetLayer(home.SortingCanvas()->GetGameObject()->Layer());
}

// Passing true includes inactive objects, which is needed because both the template and its fresh
// copy are switched off when this runs.
Handle<Toggle> ItemOf(const RectTransform& list) { return list.GetComponentInChildren<Toggle>(true); }

}  // namespace

// Clamps on each read because SetOptions leaves m_Value alone. A stored 4 reads as 1 while there
// are two options, and as 4 again once there are five.
int Dropdown::GetValue() const { return Held(m_Value); }

// The size is cast before the subtraction, so no options gives -1 and not a huge unsigned number.
// The outer max comes last and turns that -1 into 0; with three options, 7 becomes 2.
int Dropdown::Held(int index) const { return std::max(std::min(index, static_cast<int>(m_Options.size()) - 1), 0); }

void Dropdown::Set(int index, bool notify) {
  // Compares the clamped old value with the new one, so replacing a stale index by the one already
  // shown raises nothing.
  const int before = GetValue();
  m_Value = Held(index);
  RefreshShownValue();
  if (notify && m_Value != before) OnValueChanged.Raise(m_Value);
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  m_Options = std::move(options);
  RefreshShownValue();
}

void Dropdown::AddOptions(std::vector<std::string> options) {
  // The old options go in front of the new ones, so existing indices keep their meaning.
  options.insert(options.begin(), m_Options.begin(), m_Options.end());
  SetOptions(std::move(options));
}

void Dropdown::SetCaptionText(Handle<TextMesh> label) {
  m_CaptionText = label;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  // GetValue gives 0 even when there are no options, so the empty case must be caught before
  // indexing.
  if (m_CaptionText) m_CaptionText->SetText(m_Options.empty() ? "" : m_Options[GetValue()]);
}

void Dropdown::OnPointerClick(PointerEventData& event) {
  if (Accepts(event)) Show();
}

void Dropdown::Show() {
  const Handle<Canvas> canvas = GetCanvas();
  if (IsExpanded() || !canvas || !IsActiveAndEnabled() || !IsInteractable()) return;
  // Runs before anything is created, so a bad template throws without leaving half a list behind.
  // FillList and SetUpItem rely on it and dereference the toggle, its parent and its label
  // unchecked.
  CheckTemplate();

  // The copy shares the template's parent, so its anchors mean the same there. IsExpanded is true
  // from here on.
  m_List = Instantiate(m_Template->GetGameObject(), m_Template->Parent());
  m_List->SetName("Dropdown List");
  RectTransform& list = *m_List->GetRectTransform();
  BringToFront(*m_List, *canvas, kListOrder);
  FillList(list);
  KeepOnScreen(list);
  AddBlocker(*canvas);
  m_List->SetActive(true);
}

void Dropdown::Hide() {
  // Both handles are emptied before either object is touched, so IsExpanded is already false and a
  // nested Hide finds nothing to do.
  for (const auto& object : {std::exchange(m_List, nullptr), std::exchange(m_Blocker, nullptr)}) {
    if (object) object->SetActive(false);
    Destroy(object);
  }
}

void Dropdown::CheckTemplate() const {
  if (!m_Template) throw Error("The dropdown '{}' has no template.", Name());
  const Handle<Toggle> item = ItemOf(*m_Template);
  // The search can also find a toggle on the template itself. That is refused, because its parent,
  // which FillList grows as the content, would lie outside the list.
  if (!item || item->GetTransform() == m_Template || !item->GetTransform()->Parent().As<RectTransform>() ||
      !item->GetComponentInChildren<TextMesh>(true)) {
    throw Error("The template of the dropdown '{}' needs a toggle with a label below it.", Name());
  }
}

void Dropdown::FillList(RectTransform& list) {
  RectTransform& model = *ItemOf(list)->GetRectTransform();
  RectTransform& content = *model.Parent().As<RectTransform>();
  // For a content 28 high, a model of 20 and five options, the height is 28 + 20 * 4 = 108, which
  // keeps the 8 of margin. With no options only that 8 is left.
  const float step = model.GetRect().height;
  // Whatever the model leaves free of its parent stays as the margins.
  const float height = content.GetRect().height + step * (static_cast<float>(m_Options.size()) - 1);
  // The distance from the content's top edge to the model's pivot, taken before the anchors and
  // the content's size change. Anchoring to the top then keeps rows in place and at their height
  // when the content grows.
  const float top = model.LocalPosition().y - content.GetRect().YMax();
  model.SetAnchors({model.AnchorMin().x, 1}, {model.AnchorMax().x, 1});
  model.SetSize(1, step);

  for (int index = 0; index < std::ssize(m_Options); ++index) {
    const auto item = Instantiate(model.GetGameObject(), &content)->GetComponent<Toggle>();
    // With top at -14 and a step of 20, the rows stand at -14, -34, -54 and so on.
    item->GetRectTransform()->SetAnchoredPosition({model.AnchoredPosition().x, top - step * static_cast<float>(index)});
    SetUpItem(*item, index);
  }
  // The model is only a pattern and never a row, so it is hidden once the copies are made.
  model.GetGameObject()->SetActive(false);

  const auto viewport = content.Parent().As<RectTransform>();
  // When the content is the list itself there is no viewport to compare with. Otherwise a viewport
  // of 150 around 108 of content leaves 42, which is taken off the list; a negative result leaves
  // the list as it is and the content taller than its viewport.
  const float spare = &content != &list && viewport ? viewport->GetRect().height - height : 0;
  content.SetSize(1, height);
  if (spare > 0) list.SetSize(1, list.GetRect().height - spare);
}

void Dropdown::SetUpItem(Toggle& item, int index) {
  item.SetName(fmt::format("Item {}", index));
  item.GetComponentInChildren<TextMesh>(true)->SetText(m_Options[index]);
  // Set silently and before the listener is added, so building the rows cannot count as a choice.
  item.SetIsOnWithoutNotify(index == GetValue());
  // The toggle's new state is ignored, so clicking the row already chosen closes the list too.
  // Hide comes first, so listeners of OnValueChanged find the list closed.
  item.OnValueChanged.Add({this, [this, index](bool) {
                             Hide();
                             SetValue(index);
                           }});
  item.GetGameObject()->SetActive(true);
}

// Opens upward when there is no room below, and more above.
void Dropdown::KeepOnScreen(RectTransform& list) const {
  const RectTransform& screen = *GetCanvas()->RootCanvas()->GetRectTransform();
  // Brings rectangles into the root canvas's space, so that list, dropdown and screen can be
  // compared.
  const auto onScreen = [&](const RectTransform& rect) {
    return RectUtility::Enclose(rect.GetRect(), RectUtility::RelativeMatrix(screen, rect));
  };
  const float middle = onScreen(*GetRectTransform()).Center().y;
  // Flips only if the list's bottom falls below the canvas and the dropdown's centre is in the
  // lower half. On a canvas from -300 to 300, a list reaching -340 flips for a centre at -250 but
  // not at 50.
  if (onScreen(list).y >= screen.GetRect().y || middle >= screen.GetRect().Center().y) return;
  const Vector2 min = list.AnchorMin();
  const Vector2 max = list.AnchorMax();
  const Vector2 position = list.AnchoredPosition();
  // Mirrors the list about the middle of its parent. Anchors at 0, a pivot of 1 and an offset of
  // -2 become 1, 0 and 2. Minimum and maximum trade places because 1 - y reverses their order.
  list.SetAnchors({min.x, 1 - max.y}, {max.x, 1 - min.y});
  list.SetPivot({list.Pivot().x, 1 - list.Pivot().y});
  list.SetAnchoredPosition({position.x, -position.y});
}

// An unseen sheet over the whole canvas, just behind the list.
void Dropdown::AddBlocker(const Canvas& home) {
  m_Blocker = GameObject::MakeRect("Dropdown Blocker", home.RootCanvas()->GetTransform());
  m_Blocker->GetRectTransform()->Stretch();
  // The clear image is there to give the raycaster something to hit.
  m_Blocker->AddComponent<Image>()->SetTint(Color::Clear());
  BringToFront(*m_Blocker, home, kListOrder - 1);
  m_Blocker->AddComponent<EventTrigger>()->Add(PointerEventKind::PointerClick,
                                               {this, [this](PointerEventData&) { Hide(); }});
}

void Dropdown::OnEnable() {
  Selectable::OnEnable();
  if (m_Template) m_Template->GetGameObject()->SetActive(false);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The blocker hangs under the root canvas, so it would stay and catch clicks if it were not
  // removed here.
  Hide();
  Selectable::OnDisable();
}

REFLECT(Dropdown, type) {
  // Bound to the field and not to SetValue, so no clamping or event happens here; OnEnable brings
  // the caption up to date.
  type.Saved("m_Value", &Dropdown::m_Value);
  type.Saved("m_Options", &Dropdown::m_Options);
  type.Saved("m_CaptionText", &Dropdown::m_CaptionText);
  type.Saved("m_Template", &Dropdown::m_Template);
  type.Property("Value", &Dropdown::GetValue, &Dropdown::SetValue);
  type.Property("Options", &Dropdown::Options, &Dropdown::SetOptions);
  type.Property("CaptionText", &Dropdown::CaptionText, &Dropdown::SetCaptionText);
  type.Property("Template", &Dropdown::Template, &Dropdown::SetTemplate);
  type.SavedAndField("OnValueChanged", &Dropdown::OnValueChanged);
  type.Property("IsExpanded", &Dropdown::IsExpanded);
  type.Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify);
  type.Method("AddOptions", &Dropdown::AddOptions);
  type.Method("ClearOptions", &Dropdown::ClearOptions);
  type.Method("RefreshShownValue", &Dropdown::RefreshShownValue);
  type.Method("Show", &Dropdown::Show);
  type.Method("Hide", &Dropdown::Hide);
}

}  // namespace Runtime
