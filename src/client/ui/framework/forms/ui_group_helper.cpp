/*
 * Keeps the canvas of a group's layer at a sorting order of ten times the group's depth, and
 * remembers one earlier depth for a temporary raise.
 */
#include "client/ui/framework/forms/ui_group_helper.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/events/raycaster.h"

namespace Engine {

using namespace Runtime;

void UIGroupHelper::Awake() {
  Canvas();
  GetGameObject()->GetOrAddComponent<GraphicRaycaster>();
}

void UIGroupHelper::Start() {
  Canvas()->SetOverrideSorting(true);
  // Applied again from the stored depth, so that a saved m_Depth takes effect without a SetDepth
  // call; a depth of 3 gives order 30.
  Canvas()->SetSortingOrder(m_Depth * DepthFactor);
  if (const auto layer = GetGameObject()->GetRectTransform()) {
    layer->Stretch();
  }
}

Handle<Canvas> UIGroupHelper::Canvas() {
  // The group sets its depth before the helper has woken.
  if (!m_CachedCanvas) m_CachedCanvas = GetGameObject()->GetOrAddComponent<Runtime::Canvas>();
  return m_CachedCanvas;
}

void UIGroupHelper::SetDepth(int depth) {
  m_Depth = depth;
  Canvas()->SetOverrideSorting(true);
  Canvas()->SetSortingOrder(depth * DepthFactor);
}

void UIGroupHelper::RaiseDepth(int depth) {
  m_LastDepth = m_Depth;
  SetDepth(depth);
}

void UIGroupHelper::ResetDepth() {
  // The saved depth is kept, so a second reset sets the same depth again.
  if (m_LastDepth != 0) SetDepth(m_LastDepth);
}

REFLECT(UIGroupHelper, type) {
  type.Saved("m_Depth", &UIGroupHelper::m_Depth);
  type.Property("Depth", &UIGroupHelper::Depth);
  type.Method("SetDepth", &UIGroupHelper::SetDepth);
  type.Method("RaiseDepth", &UIGroupHelper::RaiseDepth);
  type.Method("ResetDepth", &UIGroupHelper::ResetDepth);
}

}  // namespace Engine
