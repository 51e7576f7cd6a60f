/*
 * Reads the engine's input by touch index and copies the first few touches into a fixed row of
 * slots. UpdateTouchData takes the count, then fills each slot below it with position, phase and
 * finger, and marks the other slots ended. Readers get copies of the slots, as fresh as the last
 * update, while a direct question to the provider is answered from the input at that moment.
 */
#include "client/services/touch/touch_provider.h"

#include "runtime/os/device.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

namespace {

// A script may ask for any index; there is no touch there.
std::optional<Touch> TouchAt(int index) {
  // Both bounds are tested before the cast, since a negative index would turn into a huge size_t.
  if (index < 0 || index >= Input::TouchCount()) return std::nullopt;
  return Input::Touches()[static_cast<size_t>(index)];
}

}  // namespace

int DefaultTouchProvider::GetTouchCount() { return Input::TouchCount(); }

TouchPhase DefaultTouchProvider::GetTouchPhase(int index) {
  const auto touch = TouchAt(index);
  return touch ? touch->phase : TouchPhase::Canceled;
}

Vector2 DefaultTouchProvider::GetTouchPosition(int index) {
  // Off a phone this answers even when there is no touch at all, while phase and finger still go
  // by the index and fall back to Canceled and -1.
  if (!IsMobilePlatform()) return Input::PointerPosition();
  const auto touch = TouchAt(index);
  return touch ? touch->position : Vector2();
}

int DefaultTouchProvider::GetTouchFingerId(int index) {
  const auto touch = TouchAt(index);
  return touch ? touch->fingerId : -1;
}

bool DefaultTouchProvider::IsMobilePlatform() const { return Device::IsMobile(); }

// A negative limit becomes 0, which gives no slots instead of an enormous vector. m_MaxTouchPoints
// has to equal the vector's size, as the loop and the range check index by it.
TouchDataProvider::TouchDataProvider(std::shared_ptr<ITouchProvider> provider, int maxTouchPoints)
    : m_Provider(std::move(provider)),
      m_TouchPoints(static_cast<size_t>(std::max(maxTouchPoints, 0))),
      m_MaxTouchPoints(std::max(maxTouchPoints, 0)) {}

void TouchDataProvider::UpdateTouchData() {
  // Without a provider the count is 0, so the branch that dereferences it is not entered.
  const int count = TouchCount();
  for (int i = 0; i < m_MaxTouchPoints; ++i) {
    TouchPoint& slot = m_TouchPoints[static_cast<size_t>(i)];
    if (i < count) {
      const Vector2 position = m_Provider->GetTouchPosition(i);
      slot = {m_Provider->GetTouchPhase(i), {position.x, position.y, 0}, m_Provider->GetTouchFingerId(i)};
    } else {
      // Position is left as it was. With 5 slots and 2 touches, slots 2 to 4 come here.
      slot.Phase = TouchPhase::Ended;
      slot.FingerId = -1;
    }
  }
}

TouchPoint TouchDataProvider::GetTouchPoint(int index) const {
  if (index < 0 || index >= m_MaxTouchPoints) return TouchPoint::NullValue();
  return m_TouchPoints[static_cast<size_t>(index)];
}

void TouchDataProvider::CleanupEndedTouches() {
  for (TouchPoint& slot : m_TouchPoints) {
    if (slot.Phase == TouchPhase::Ended) slot.FingerId = -1;
  }
}

REFLECT(ITouchProvider, type) {
  type.Method("GetTouchCount", &ITouchProvider::GetTouchCount);
  type.Method("GetTouchPhase", &ITouchProvider::GetTouchPhase);
  type.Method("GetTouchPosition", &ITouchProvider::GetTouchPosition);
  type.Method("GetTouchFingerId", &ITouchProvider::GetTouchFingerId);
  type.Property("IsMobilePlatform", &ITouchProvider::IsMobilePlatform);
  type.Method("GetMouseWheelDelta", &ITouchProvider::GetMouseWheelDelta);
}

REFLECT(DefaultTouchProvider, type) { type.Constructor<>(); }

}  // namespace Engine
