/*
 * Runs a press as a small state machine: pointer down records time and place, Update compares the
 * time held with two thresholds to fire start, progress and trigger, and pointer up or disabling
 * ends it through EndPress. m_LongPressTriggered links the parts: it stops further progress,
 * drives the repeats and makes OnPointerClick drop the click. It therefore has to outlive the
 * release by a frame, which is why a routine clears it.
 */
#include "client/services/touch/long_pressable.h"

#include "client/scripting/lua_component.h"
#include "client/services/sound/sound.h"
#include "client/services/touch/draggable.h"
#include "client/shell/component_manager.h"
#include "client/shell/event_ext.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;

namespace {

constexpr char kLongPressEndedEvent[] = "LongPressEnded";

float Now() { return static_cast<float>(Time::Now()); }

}  // namespace

Vector3 LongPressable::Converted(Vector2 position) const { return PointerToUI(position, m_UIElement); }

void LongPressable::OnPointerDown(PointerEventData& event) {
  // Pointers with an id above 0 are ignored, here and in the other handlers, so a further finger
  // can neither restart nor end the press.
  if (!IsPrimary(&event)) return;
  m_TimePressStarted = Now();
  m_Frames = 0;
  m_IsPointerDown = true;
  m_LongPressTriggered = false;
  m_StartPos = {event.position.x, event.position.y, 0};
  OnClickDown(Converted(event.position));
}

// The duration counts from the start threshold, not from the press. With both at 0.2, the start
// fires once held passes 0.2 s, 0.3 s held reports a progress of 0.1, and the trigger comes once
// held passes 0.4 s.
void LongPressable::Update() {
  if (m_IsPointerDown && !m_LongPressTriggered) {
    const float held = Now() - m_TimePressStarted;
    if (!m_FiredStartEvent) {
      if (!(held > m_StartThreshold)) return;
      m_FiredStartEvent = true;
      OnStartLongPress();
    }
    const float progress = held - m_StartThreshold;
    if (progress > m_DurationThreshold) {
      m_LongPressTriggered = true;
      TriggerLongPress();
    } else {
      OnLongPressProgress(progress);
    }
  }
  // The trigger frame already counts as one. With m_FrameCountToFireEvent at 5, the first repeat
  // comes 5 frames after the trigger and each later one 6 frames after the last, so the pace
  // follows the frame rate.
  if (!LongPressTriggerOnce && m_LongPressTriggered) {
    if (m_Frames < m_FrameCountToFireEvent) {
      ++m_Frames;
    } else {
      TriggerLongPress();
      m_Frames = 0;
    }
  }
}

// Reports where the press began, not where the pointer is now. Without an OnLongPress listener the
// Lua event is not fired either.
void LongPressable::TriggerLongPress() {
  if (!OnLongPress) return;
  OnLongPress(Converted({m_StartPos.x, m_StartPos.y}));
  const auto lua = ComponentManager::GetLuaComponent();
  const int id = lua ? lua->GetEventId(kLongPressEndedEvent) : 0;
  if (id > 0) GamePlay::EventExt::Fire(Value(this), id, 0);
}

// Shared by release and disabling, so OnPressDone also runs when the component is disabled with no
// press under way. m_LongPressTriggered is left to the callers, which clear it at different times.
void LongPressable::EndPress() {
  m_IsPointerDown = false;
  m_Frames = 0;
  m_FiredStartEvent = false;
  OnPressDone();
}

void LongPressable::OnPointerUp(PointerEventData& event) {
  if (!IsPrimary(&event)) return;
  EndPress();
  // Checked after EndPress, whose listener may have deactivated the object. The flag is then
  // cleared at once instead of by a routine, and OnClickUp is not called.
  if (!GetGameObject()->IsActiveInHierarchy() || !IsActiveAndEnabled()) {
    m_LongPressTriggered = false;
    return;
  }
  // The click that the event system sends right after this still finds the long press, and is suppressed.
  StartRoutine(ClearTriggeredNextFrame());
  const Vector3 point = Converted(event.position);
  OnClickUp({point.x, point.y, 0});
}

Routine LongPressable::ClearTriggeredNextFrame() {
  co_await Wait::NextFrame();
  m_LongPressTriggered = false;
}

void LongPressable::OnPointerExit(PointerEventData& event) {
  // Leaving stops a press that has not triggered yet. One that has triggered keeps its flag, so
  // its repeats go on until the release.
  if (IsPrimary(&event)) m_IsPointerDown = false;
}

void LongPressable::OnPointerClick(PointerEventData& event) {
  if (!IsPrimary(&event) || event.button != MouseButton::Left || m_LongPressTriggered || !OnClick) return;
  const Vector3 point = Converted(event.position);
  OnClick({point.x, point.y, 0});
  if (!m_ClickSound.empty()) Sound::PlayUISound(m_ClickSound);
}

void LongPressable::OnDisable() {
  EndPress();
  // The routine that would have cleared it dies with a deactivated object, and the repeats would go on once shown.
  m_LongPressTriggered = false;
}

void LongPressable::RemoveAllListeners() {
  OnStartLongPress = nullptr;
  OnClick = nullptr;
  OnLongPress = nullptr;
  OnClickDown = nullptr;
  OnClickUp = nullptr;
  OnPressDone = nullptr;
  OnLongPressProgress = nullptr;
}

REFLECT(LongPressable, type) {
  using Self = LongPressable;
  using Pointer = const std::shared_ptr<PointerEventData>&;
  type.SavedAndField("m_DurationThreshold", &Self::m_DurationThreshold);
  type.SavedAndField("m_StartThreshold", &Self::m_StartThreshold);
  type.SavedAndField("LongPressTriggerOnce", &Self::LongPressTriggerOnce);
  type.Saved("m_UIElement", &Self::m_UIElement);
  type.Saved("m_ClickSound", &Self::m_ClickSound);
  type.Saved("m_FrameCountToFireEvent", &Self::m_FrameCountToFireEvent);
  type.Field("OnStartLongPress", &Self::OnStartLongPress);
  type.Field("OnClick", &Self::OnClick);
  type.Field("OnLongPress", &Self::OnLongPress);
  type.Field("OnClickDown", &Self::OnClickDown);
  type.Field("OnClickUp", &Self::OnClickUp);
  type.Field("OnPressDone", &Self::OnPressDone);
  type.Field("OnLongPressProgress", &Self::OnLongPressProgress);
  type.Method("SetLongPressTriggered", &Self::SetLongPressTriggered);
  type.Method("SetClickSound", &Self::SetClickSound);
  type.Method("RemoveAllListeners", &Self::RemoveAllListeners);
  // A script may pass nil, which is no primary pointer.
  type.Method("OnPointerDown", [](Self& self, Pointer event) {
    if (event) self.OnPointerDown(*event);
  });
  type.Method("OnPointerUp", [](Self& self, Pointer event) {
    if (event) self.OnPointerUp(*event);
  });
  type.Method("OnPointerExit", [](Self& self, Pointer event) {
    if (event) self.OnPointerExit(*event);
  });
  type.Method("OnPointerClick", [](Self& self, Pointer event) {
    if (event) self.OnPointerClick(*event);
  });
}

}  // namespace Engine
