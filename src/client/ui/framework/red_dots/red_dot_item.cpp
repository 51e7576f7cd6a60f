/*
 * Turns the states of the bound types into a dot or a number badge. UpdateState records what it is
 * told and works out whether any type shows, SetVisible lets a custom check overrule that and
 * switches the dot, and RefreshNumber then chooses between dot and number. Awake and
 * ReRegisterTypes register the badge with the component and ask it for the first state, since
 * registering alone reports none.
 */
#include "client/ui/framework/red_dots/red_dot_item.h"

#include "client/foundation/utils/objects.h"
#include "client/shell/component_manager.h"
#include "client/ui/framework/red_dots/red_dot_component.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"

namespace GamePlay {

using namespace Runtime;

namespace {

// The badge object is the parent of the text, so there is none without a text or when the text has
// no parent.
Handle<GameObject> NumberBadgeOf(const Handle<Engine::UIText>& text) {
  const auto parent = text ? text->GetTransform()->Parent() : nullptr;
  return parent ? parent->GetGameObject() : nullptr;
}

// Found without waiting for GameMain, since badges of the start scene wake before it is filled.
Handle<RedDotComponent> RedDots() { return Engine::ComponentManager::GetComponent<RedDotComponent>(); }

void Show(const Handle<GameObject>& object, bool shown) {
  if (object) Engine::Utils::SetActive(object, shown);
}

}  // namespace

// Converted once and kept. Whatever changes m_RedDotTypes must set m_BoundTypesDirty, or the old
// list stays in use.
const std::vector<int>& RedDotItem::GetBoundTypes() {
  if (m_BoundTypesDirty) {
    m_BoundTypesCache = m_RedDotTypes ? *m_RedDotTypes->ToIntList() : std::vector<int>();
    m_BoundTypesDirty = false;
  }
  return m_BoundTypesCache;
}

bool RedDotItem::UpdateState(int type, bool visible) {
  if (!m_VisibleByType) m_VisibleByType.emplace();
  auto& known = *m_VisibleByType;
  known[type] = visible;
  bool shown = visible;
  // A bound type that is known to show keeps the badge without a walk.
  for (const int bound : GetBoundTypes()) {
    if (shown) break;
    const auto state = known.find(bound);
    shown = state != known.end() && state->second;
  }
  // Only types with no recorded state cost a walk, and the answer is recorded. Bound to 1 and 2
  // and first told that 1 is hidden, it checks 2 once and later relies on what it is told.
  if (!shown && RedDots()) {
    for (const int bound : GetBoundTypes()) {
      if (known.contains(bound)) continue;
      known[bound] = RedDots()->Check(bound);
      if ((shown = known[bound])) break;
    }
  }
  SetVisible(shown, false);
  return shown;
}

void RedDotItem::SetVisible(bool visible, bool forceRefresh) {
  if (m_CustomCheck) visible = m_CustomCheck();
  // Tells Awake that a state was already set, so that it does not replace it.
  m_HasInitialized = true;
  if (forceRefresh || visible != m_IsVisible) {
    Show(m_RedDot, visible);
    m_IsVisible = visible;
  }
  // Runs even when the visibility is unchanged, because the count may have changed.
  RefreshNumber(visible);
}

// A number replaces the plain dot, which comes back once nothing is counted.
void RedDotItem::RefreshNumber(bool visible) {
  const auto badge = NumberBadgeOf(m_RedDotText);
  if (!visible) return Show(badge, false);
  const int number = RedDots() ? RedDots()->GetNumber(GetBoundTypes()) : 0;
  // Without a text the dot stays as SetVisible left it. Otherwise a count of 3 shows the number
  // and hides the dot, and 0 does the reverse.
  if (!m_RedDotText) return;
  if (number >= 1) m_RedDotText->SetText(std::to_string(number));
  Show(badge, number >= 1);
  Show(m_RedDot, number < 1);
}

// With a custom check the walk is spared, as SetVisible asks that check anyway.
bool RedDotItem::InitialVisibility() { return !m_CustomCheck && RedDots() && RedDots()->Check(GetBoundTypes()); }

void RedDotItem::ReRegisterTypes(std::optional<std::vector<int>> types) {
  if (HasBoundTypes() && RedDots()) RedDots()->Unregister(this);
  if (!types) return SetVisible(false, true);
  if (!m_RedDotTypes) return Framework::Log::Warning("RedDotItem: Cannot ReRegisterTypes, m_RedDotTypes is null");
  m_RedDotTypes->Clear();
  for (const int type : *types) m_RedDotTypes->Add({type, std::to_string(type)});
  // Must come before HasBoundTypes below, which would otherwise answer from the old list.
  m_BoundTypesDirty = true;
  bool visible = false;
  if (HasBoundTypes()) {
    if (RedDots()) RedDots()->Register(GetBoundTypes(), this);
    visible = InitialVisibility();
  }
  SetVisible(visible, true);
}

void RedDotItem::OnSavedFieldsChanged() {
  Behaviour::OnSavedFieldsChanged();
  m_BoundTypesDirty = true;
  if (m_RedDotTypes) m_RedDotTypes->OnValidate();
}

void RedDotItem::Awake() {
  if (HasBoundTypes() && RedDots()) RedDots()->Register(GetBoundTypes(), this);
  if (!m_HasInitialized) SetVisible(InitialVisibility(), true);
}

void RedDotItem::OnDestroy() {
  if (HasBoundTypes() && RedDots()) RedDots()->Unregister(this);
}

REFLECT(RedDotItem, type) {
  type.Saved("m_RedDot", &RedDotItem::m_RedDot);
  type.Saved("m_RedDotText", &RedDotItem::m_RedDotText);
  type.Saved("m_RedDotTypes", &RedDotItem::m_RedDotTypes);
  type.Field("m_CustomCheck", &RedDotItem::m_CustomCheck);
  type.Method("UpdateState", &RedDotItem::UpdateState);
  type.Method("SetVisible", &RedDotItem::SetVisible, Defaults(false));
  type.Method("RefreshNumber", &RedDotItem::RefreshNumber);
  type.Method("GetBoundTypes", &RedDotItem::GetBoundTypes);
  type.Method("HasBoundTypes", &RedDotItem::HasBoundTypes);
  type.Method("IsVisible", &RedDotItem::IsVisible);
  type.Method("ReRegisterTypes", &RedDotItem::ReRegisterTypes);
}

}  // namespace GamePlay
