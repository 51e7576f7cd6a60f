/*
 * Counts frames over an interval, turns them into a rate with running statistics, and draws the
 * result as a button. Update measures even when the display is hidden; drawing hangs on the Gui
 * event between OnEnable and OnDisable. A click on the counter opens a panel that joins the
 * current quality level to a device evaluation. That evaluation is made once per opening and
 * cached, while the quality summary is built anew at each draw.
 */
#include "client/telemetry/fps.h"

#include "client/services/device_tier/device_tier_component.h"
#include "client/shell/game_main.h"
#include "runtime/core/numbers.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/device.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/quality.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/text/gui.h"

namespace GamePlay {

using namespace Runtime;

namespace {

constexpr float kSpacing = 8;

// A tier has the number of its quality level.
std::string_view FormatTier(int tier) {
  constexpr std::string_view kNames[] = {"Low", "Mid", "High"};
  // Any number outside 0 to 2 shows as "-", so an unexpected level cannot read past the names.
  return tier >= 0 && tier < std::ssize(kNames) ? kNames[tier] : "-";
}

std::string_view OrUnknown(std::string_view text) { return text.empty() ? "Unknown" : text; }

GuiStyle Bold(int fontSize, Color color, bool wordWrap = false) {
  return {.fontSize = fontSize, .fontStyle = FontStyle::Bold, .wordWrap = wordWrap, .textColor = color};
}

}  // namespace

std::string FPS::BuildQualitySummary() {
  const int level = Quality::Level();
  const std::string applied =
      fmt::format("Quality: {} ({}, idx={})", FormatTier(level), Quality::Current().name, level);
  if (!GameMain::DeviceTier) return applied;
  const int saved = static_cast<int>(GameMain::DeviceTier->CurrentTier());
  // The applied level can differ from the one the tier component holds; the note makes that
  // visible. Level 2 against a saved 1 gives "Saved: Mid  (saved != applied)".
  return fmt::format("{}\nSaved: {}{}", applied, FormatTier(saved), saved == level ? "" : "  (saved != applied)");
}

std::string FPS::BuildEvalDetail() {
  if (!GameMain::DeviceTier) return "DeviceTier unavailable";
  // Asks for a fresh evaluation instead of reading a stored one, which is why the text is cached
  // and not built while drawing.
  const Engine::EvaluationResult result = GameMain::DeviceTier->RefreshEvaluation();
  const MachineFacts& machine = Device::Machine();
  const GraphicsFacts& gpu = Device::Graphics();
  const std::string lines[] = {
      fmt::format("Score: {:.1f}  Eval: {}", result.Score, FormatTier(static_cast<int>(result.Tier))),
      fmt::format("CPU: {:.1f}  cores={}  freq={}MHz", result.CpuScore, machine.processorCount,
                  machine.processorMegahertz),
      fmt::format("GPU: {:.1f}  vram={}MB", result.GpuScore, gpu.memoryMegabytes),
      fmt::format("  {}", OrUnknown(gpu.name)),
      fmt::format("Memory: {:.1f}  ram={}MB", result.MemoryScore, machine.memoryMegabytes),
      fmt::format("FillPenalty: {:.1f}  res={}x{}", result.FillPenalty, Screen::Width(), Screen::Height()),
      fmt::format("ShaderLevel: {}  ForcedLow: {}", gpu.shaderLevel, result.ForcedLow ? "True" : "False"),
      fmt::format("Device: {}", OrUnknown(machine.model)),
  };
  return fmt::format("{}", fmt::join(lines, "\n"));
}

std::string FPS::GetDetailedFPSInfo() const {
  return fmt::format("Current: {}, Avg: {}, Min: {}, Max: {}", RoundToInt(m_CurrentFPS), RoundToInt(m_AverageFPS),
                     RoundToInt(m_MinFPS), RoundToInt(m_MaxFPS));
}

void FPS::ResetFPSStats() {
  // A count of zero makes the next measurement set the minimum and average afresh. The current
  // rate and its text stay as they are.
  m_FPSSampleCount = 0;
  m_AverageFPS = m_MinFPS = m_MaxFPS = 0;
}

// The setting can only hide the counter: a component saved with it off stays off.
void FPS::Awake() { m_ShowFPS = m_ShowFPS && AppSettings::Bool("showFrameRate"); }

void FPS::OnEnable() {
  // Starts a new interval, so the time spent disabled does not count as one slow stretch.
  ResetTimer();
  Gui::OnPass().Add({this, &FPS::DrawFPSDisplay});
}

void FPS::OnDisable() { Gui::OnPass().Remove({this, &FPS::DrawFPSDisplay}); }

void FPS::Update() {
  ++m_FrameCountSinceLastUpdate;
  // The countdown only decides when to measure. The rate itself comes from the real time elapsed,
  // so an interval that overruns does not falsify it.
  m_TimeLeft -= Time::Delta();
  if (m_TimeLeft > 0) return;
  CalculateFPS();
  ResetTimer();
}

void FPS::CalculateFPS() {
  const double elapsed = Time::Real() - m_LastUpdateTime;
  // 30 frames in 0.5 seconds give 60. Without elapsed time the rate is 0, which avoids a division
  // by zero.
  const float rate = elapsed > 0 ? static_cast<float>(m_FrameCountSinceLastUpdate / elapsed) : 0;
  const auto samples = static_cast<float>(m_FPSSampleCount++);
  // The first sample replaces the minimum, which would otherwise stay at its reset value of 0. The
  // maximum needs no such case, as no rate is below 0.
  m_MinFPS = samples == 0 ? rate : std::min(m_MinFPS, rate);
  m_MaxFPS = std::max(m_MaxFPS, rate);
  // Updates the mean without keeping the samples: an average of 50 over 3 samples and a new rate
  // of 60 give (60 + 150) / 4 = 52.5.
  m_AverageFPS = (rate + m_AverageFPS * samples) / (samples + 1);
  // Compared before m_CurrentFPS is overwritten. Going from 59.6 to 60.2 keeps the text, since
  // both round to 60.
  if (RoundToInt(rate) != RoundToInt(m_CurrentFPS)) m_CachedFpsText = fmt::format("FPS: {}", RoundToInt(rate));
  m_CurrentFPS = rate;
}

void FPS::ResetTimer() {
  // The three values describe one interval and must start together; a frame count kept from the
  // last interval would inflate the next rate.
  m_TimeLeft = m_UpdateInterval;
  m_LastUpdateTime = Time::Real();
  m_FrameCountSinceLastUpdate = 0;
}

void FPS::DrawFPSDisplay() {
  if (!m_ShowFPS) return;
  // Leaves room for the font: size 20 needs at least 28, even if the line height is set smaller.
  const float height = std::max(m_LineHeight, static_cast<float>(m_FontSize) + kSpacing);
  const Rect counter(m_Position.x, m_Position.y, m_FpsButtonWidth, height);
  // The shadow is drawn first, so that the button's text lies on top of it.
  Gui::Label(ShadowOf(counter), m_CachedFpsText, Bold(m_FontSize, m_ShadowColor));
  // The toggle comes before the test below, so a click opens or closes the panel in the same pass.
  if (Gui::Button(counter, m_CachedFpsText, Bold(m_FontSize, GetFPSColor()))) ToggleScoreDetail();
  if (m_ShowScoreDetail)
    DrawDetail(Rect(m_Position.x, m_Position.y + height + kSpacing, m_DetailSize.x, m_DetailSize.y));
}

void FPS::DrawDetail(Rect area) const {
  // The summary follows a change of quality while the panel is open; the evaluation below it stays
  // as it was at the click.
  const std::string text = BuildQualitySummary() + '\n' + m_CachedEvalDetail;
  Gui::Label(ShadowOf(area), text, Bold(m_DetailFontSize, m_ShadowColor, true));
  Gui::Label(area, text, Bold(m_DetailFontSize, m_TextColor, true));
}

void FPS::ToggleScoreDetail() {
  m_ShowScoreDetail = !m_ShowScoreDetail;
  // Evaluated again at each opening, so closing and reopening the panel refreshes the figures.
  if (m_ShowScoreDetail) m_CachedEvalDetail = BuildEvalDetail();
}

Rect FPS::ShadowOf(Rect area) const {
  area.x += m_ShadowOffset.x;
  area.y += m_ShadowOffset.y;
  return area;
}

Color FPS::GetFPSColor() const {
  // Critical is asked first, so a rate that counts as both critical and low is red and not yellow.
  if (IsFPSCritical()) return Color::Red();
  return IsFPSLow() ? Color(1, 235 / 255.0f, 4 / 255.0f, 1) : m_TextColor;
}

// Only the settings are saved; the measurements and the open panel are not.
REFLECT(FPS, type) {
  type.Saved("m_ShowFPS", &FPS::m_ShowFPS);
  type.Saved("m_UpdateInterval", &FPS::m_UpdateInterval);
  type.Saved("m_FontSize", &FPS::m_FontSize);
  type.Saved("m_DetailFontSize", &FPS::m_DetailFontSize);
  type.Saved("m_TextColor", &FPS::m_TextColor);
  type.Saved("m_ShadowColor", &FPS::m_ShadowColor);
  type.Saved("m_Position", &FPS::m_Position);
  type.Saved("m_ShadowOffset", &FPS::m_ShadowOffset);
  type.Saved("m_LineHeight", &FPS::m_LineHeight);
  type.Saved("m_FpsButtonWidth", &FPS::m_FpsButtonWidth);
  type.Saved("m_DetailSize", &FPS::m_DetailSize);
  type.Saved("m_LowFPSThreshold", &FPS::m_LowFPSThreshold);
  type.Saved("m_CriticalFPSThreshold", &FPS::m_CriticalFPSThreshold);
}

}  // namespace GamePlay
