#pragma once

#include <tuple>

#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class RectTransform;
}

namespace Engine {

class PlatformComponent;
class UIPadBackgroundAdapter;

// Places the top and bottom edges of its node with respect to the notch and the home strip. The shell has already
// inset every UI group by them, so `Normal` keeps an edge on its anchor inside the safe area, while `Reverse` pushes
// the edges back across the insets, for backgrounds and masks that must cover the whole screen. It follows neither
// the screen nor the insets by itself: host code applies it again.
class UISafeAreaAdapter final : public Runtime::Behaviour {
 public:
  enum class SafeAreaMode { Normal, Reverse };

  // A forced application captures the offsets as they stand now.
  void ApplySafeArea(bool forced = false);
  void SetSafeAreaMode(SafeAreaMode mode);
  void SetReverseModeSettings(Runtime::Vector2 offset, bool keepAspectRatio);
  // Stored only; no rule reads them.
  void SetMinSafeArea(float minTop, float minBottom);
  // In the design units of the UI canvas; 0 without a platform.
  std::tuple<float, float> GetCurrentSafeArea() const;

  SafeAreaMode Mode() const { return m_SafeAreaMode; }

 private:
  REFLECTED(UISafeAreaAdapter);

  void Awake() override { Initialize(); }
  void Start() override { ApplySafeArea(false); }

  void Initialize();
  void ApplyNormal();
  void ApplyReverse();
  void KeepAspectRatio();

  SafeAreaMode m_SafeAreaMode = SafeAreaMode::Reverse;
  bool m_EnableTopSafeArea = true;
  bool m_EnableBottomSafeArea = true;
  float m_MinTopSafeArea = 0;
  float m_MinBottomSafeArea = 0;
  Runtime::Vector2 m_ReverseOffset;
  bool m_KeepAnchor = false;
  bool m_KeepAspectRatio = false;

  Runtime::Handle<Runtime::RectTransform> m_RectTransform;
  Runtime::Vector2 m_OriginalOffsetMax;
  Runtime::Vector2 m_OriginalOffsetMin;
  Runtime::Vector2 m_OriginalSizeDelta;
  bool m_IsInitialized = false;
  Runtime::Handle<UIPadBackgroundAdapter> m_PadAdapter;

  static inline Runtime::Handle<PlatformComponent> s_Platform;
};

}  // namespace Engine
