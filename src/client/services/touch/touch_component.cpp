/*
 * Fetches the touch manager in Awake, initializes it and gives it the touch and drag effects under
 * one common root. The remaining methods forward to it, so before Awake they do nothing or return
 * a default.
 */
#include "client/services/touch/touch_component.h"

#include "client/services/touch/touch_manager.h"
#include "framework/base/entry.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

void TouchComponent::Awake() {
  FrameworkComponent::Awake();
  // The module is asked for by its interface and then cast. If the cast gives null, the component
  // stays without a manager and the effects go unused.
  m_TouchManager = Framework::Entry::GetModule<ITouchManager>().As<TouchManager>();
  if (!m_TouchManager) return;
  m_TouchManager->Initialize();
  m_TouchManager->SetTouchEffect(m_EffectRoot, m_TouchEffect);
  m_TouchManager->SetDragEffect(m_EffectRoot, m_DragEffect);
}

// Without a manager this is the zero vector, which a caller cannot tell from a touch at the
// origin.
Vector3 TouchComponent::TouchPoint() const { return m_TouchManager ? m_TouchManager->Point1().Position : Vector3(); }

void TouchComponent::PlayTouchEffect(Vector3 position) const {
  if (m_TouchManager) m_TouchManager->PlayTouchEffect(position);
}

void TouchComponent::SetMultiTouchEnabled(bool enabled) const {
  if (m_TouchManager) m_TouchManager->SetMultiTouchEnabled(enabled);
}

REFLECT(TouchComponent, type) {
  using Self = TouchComponent;
  type.Saved("m_TouchEffect", &Self::m_TouchEffect);
  type.Saved("m_DragEffect", &Self::m_DragEffect);
  type.Saved("m_EffectRoot", &Self::m_EffectRoot);
  type.Property("Manager", &Self::Manager);
  type.ReadOnly("m_TouchManager", &Self::m_TouchManager);
  type.Property("TouchPoint", &Self::TouchPoint);
  type.Method("PlayTouchEffect", &Self::PlayTouchEffect);
  type.Method("SetMultiTouchEnabled", &Self::SetMultiTouchEnabled);
}

}  // namespace Engine
