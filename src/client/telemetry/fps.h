#pragma once

#include <string>

#include "runtime/core/maths/color.h"
#include "runtime/core/maths/shapes.h"
#include "runtime/scene/behaviour.h"

namespace GamePlay {

// Measures the frame rate and, when the setting `showFrameRate` is on, draws it in the top left corner. A click on it
// opens a panel about the picture quality and the device.
class FPS final : public Runtime::Behaviour {
 public:
  float CurrentFPS() const { return m_CurrentFPS; }
  // These three are 0 until the first measurement.
  float AverageFPS() const { return m_AverageFPS; }
  float MinFPS() const { return m_MinFPS; }
  float MaxFPS() const { return m_MaxFPS; }
  bool IsFPSLow() const { return m_CurrentFPS <= m_LowFPSThreshold; }
  bool IsFPSCritical() const { return m_CurrentFPS <= m_CriticalFPSThreshold; }
  std::string GetDetailedFPSInfo() const;
  void ResetFPSStats();

  void SetFPSDisplay(bool enabled) { m_ShowFPS = enabled; }

  // The two halves of the panel. The second has the device evaluated again.
  static std::string BuildQualitySummary();
  static std::string BuildEvalDetail();

 private:
  REFLECTED(FPS);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void CalculateFPS();
  void ResetTimer();
  void DrawFPSDisplay();
  void DrawDetail(Runtime::Rect area) const;
  void ToggleScoreDetail();
  Runtime::Rect ShadowOf(Runtime::Rect area) const;
  Runtime::Color GetFPSColor() const;

  bool m_ShowFPS = true;
  float m_UpdateInterval = 0.5f;
  int m_FontSize = 40;
  int m_DetailFontSize = 28;
  Runtime::Color m_TextColor{0, 1, 0, 1};
  Runtime::Color m_ShadowColor{0, 0, 0, 1};
  Runtime::Vector2 m_Position{110, 110};
  Runtime::Vector2 m_ShadowOffset{2, 2};
  float m_LineHeight = 48;
  float m_FpsButtonWidth = 180;
  Runtime::Vector2 m_DetailSize{520, 360};
  float m_LowFPSThreshold = 30;
  float m_CriticalFPSThreshold = 15;

  float m_TimeLeft = 0;  // scaled seconds, while the rate itself goes by the real clock
  double m_LastUpdateTime = 0;
  int m_FrameCountSinceLastUpdate = 0;
  int m_FPSSampleCount = 0;
  float m_CurrentFPS = 0;
  float m_AverageFPS = 0;
  float m_MinFPS = 0;
  float m_MaxFPS = 0;

  std::string m_CachedFpsText = "FPS: 0";
  std::string m_CachedEvalDetail;
  bool m_ShowScoreDetail = false;
};

}  // namespace GamePlay
