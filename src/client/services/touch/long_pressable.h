#pragma once

#include <string>

#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/handlers.h"

namespace Engine {

// Tells a script of the primary pointer's press, release and click (with a click sound), and of a long press: its
// start, its progress in seconds, its trigger and, unless it triggers once, repeats while it is held. Disabling it ends
// the press and its repeats.
class LongPressable final : public Runtime::Behaviour,
                            public Runtime::IPointerDownHandler,
                            public Runtime::IPointerUpHandler,
                            public Runtime::IPointerExitHandler,
                            public Runtime::IPointerClickHandler {
 public:
  using PositionCallback = Runtime::Callback<void(Runtime::Vector3)>;

  void OnPointerDown(Runtime::PointerEventData& event) override;
  void OnPointerUp(Runtime::PointerEventData& event) override;
  void OnPointerExit(Runtime::PointerEventData& event) override;
  void OnPointerClick(Runtime::PointerEventData& event) override;

  void SetLongPressTriggered(bool value) { m_LongPressTriggered = value; }
  void SetClickSound(std::string sound) { m_ClickSound = std::move(sound); }
  void RemoveAllListeners();

  float m_DurationThreshold = 0.2f;
  float m_StartThreshold = 0.2f;
  bool LongPressTriggerOnce = true;

  Runtime::Action OnStartLongPress;
  PositionCallback OnClick;
  PositionCallback OnLongPress;
  PositionCallback OnClickDown;
  PositionCallback OnClickUp;
  Runtime::Action OnPressDone;
  Runtime::Callback<void(float)> OnLongPressProgress;

 private:
  REFLECTED(LongPressable);

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override { RemoveAllListeners(); }

  static bool IsPrimary(const Runtime::PointerEventData* event) { return event && event->pointerId <= 0; }
  Runtime::Vector3 Converted(Runtime::Vector2 position) const;
  void TriggerLongPress();
  void EndPress();
  Runtime::Routine ClearTriggeredNextFrame();

  bool m_FiredStartEvent = false;
  bool m_UIElement = true;
  bool m_IsPointerDown = false;
  bool m_LongPressTriggered = false;
  float m_TimePressStarted = 0;
  float m_FrameCountToFireEvent = 5;
  std::string m_ClickSound = "UI/tab_3.wav";
  int m_Frames = 0;
  Runtime::Vector3 m_StartPos;
};

}  // namespace Engine
