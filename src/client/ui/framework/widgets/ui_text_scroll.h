#pragma once

#include <string>

#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class Label;
class RectClip;
class RectTransform;
}  // namespace Runtime

namespace Engine {

// A marquee for a one-line text that is wider than its box: it waits, slides the text left until its end shows, waits
// again, jumps back and repeats. It puts a clipping container named "MaskContainer" between the text and its parent.
// It sits beside the label it moves; UIText adds it when its marquee is wanted.
class UITextScroll final : public Runtime::Behaviour {
 public:
  static constexpr char kMaskContainer[] = "MaskContainer";

  // Shows the text at rest and checks anew whether it overflows.
  void SetText(std::string text);

  bool AutoScrollEnabled() const { return m_AutoScrollEnabled; }
  void SetAutoScrollEnabled(bool enabled);
  // Without the stop or start of the setter.
  void MarkAutoScrollEnabled() { m_AutoScrollEnabled = true; }
  float ScrollSpeed() const { return m_ScrollSpeed; }
  void SetScrollSpeed(float speed) { m_ScrollSpeed = speed; }
  float ScrollDelay() const { return m_ScrollDelay; }
  void SetScrollDelay(float seconds) { m_ScrollDelay = seconds; }
  float OverflowThreshold() const { return m_OverflowThreshold; }
  void SetOverflowThreshold(float threshold) { m_OverflowThreshold = threshold; }
  bool IsScrolling() const { return m_IsScrolling; }

  // Measures after two frames, once layout has settled, and scrolls when the text overflows.
  void CheckAndStartAutoScroll();
  void StartAutoScroll();
  void StopAutoScroll();

 private:
  REFLECTED(UITextScroll);

  void Awake() override { SetUp(); }
  void OnEnable() override;
  void OnDisable() override { StopAutoScroll(); }
  void OnDestroy() override { StopAutoScroll(); }

  void SetUp();
  void PlaceMaskContainer();
  void MoveToRest() const;
  float BoxWidth() const;
  float TextWidth() const;
  std::string MeasuredText() const;
  bool Overflows();
  Runtime::Routine Check();
  Runtime::Routine Scroll();

  bool m_AutoScrollEnabled = false;
  float m_ScrollSpeed = 50;
  float m_ScrollDelay = 1;
  float m_OverflowThreshold = 5;

  Runtime::Handle<Runtime::Label> m_Label;
  Runtime::Handle<Runtime::RectTransform> m_TextRectTransform;
  Runtime::Handle<Runtime::RectTransform> m_ContainerRectTransform;
  Runtime::Handle<Runtime::RectTransform> m_MaskContainer;
  Runtime::Handle<Runtime::RectClip> m_Mask;
  Runtime::RoutineHandle m_ScrollCoroutine;
  Runtime::RoutineHandle m_CheckRoutine;
  bool m_IsScrolling = false;
  bool m_MaskContainerCreated = false;
  std::string m_OriginalText;
  Runtime::Vector2 m_OriginalPosition;
};

}  // namespace Engine
