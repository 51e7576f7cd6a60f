#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/core/maths/color.h"
#include "runtime/scene/behaviour.h"
#include "runtime/toolkit/events/handlers.h"

namespace Runtime {
class Font;
class Text;
}  // namespace Runtime

namespace Engine {

class UITimeline;

// On each label row of a timeline's markers: tells the timeline when the pointer comes and goes.
class MarkerHoverHandler final : public Runtime::Behaviour,
                                 public Runtime::IPointerEnterHandler,
                                 public Runtime::IPointerExitHandler {
 public:
  void Init(std::string label, Runtime::Handle<UITimeline> timeline);
  void OnPointerEnter(Runtime::PointerEventData& event) override;
  void OnPointerExit(Runtime::PointerEventData& event) override;

 private:
  REFLECTED(MarkerHoverHandler);

  std::string m_Label;
  Runtime::Handle<UITimeline> m_Timeline;
};

// A chart of what scripts hand it: a row for each track with its span and label, a line for each marker with label
// rows under the tracks, a header with the title and the total, and a playhead that runs in real time or stands where
// the panel was clicked. Times are milliseconds. It builds all that as its own children, anew late in each frame in
// which its data changed.
class UITimeline final : public Runtime::Behaviour, public Runtime::IPointerClickHandler {
 public:
  static constexpr float k_BottomPadding = 20;

  void SetTotalDuration(float durationMs);
  void SetTrackHeight(float height);
  void SetTextColor(float r, float g, float b, float a);
  void SetTitle(std::string title);
  void SetMarkerClickCallback(Runtime::Callback<void(std::string)> callback) { m_OnMarkerClick = std::move(callback); }
  void SetMarkerHoverCallback(Runtime::Callback<void(std::optional<std::string>)> callback) {
    m_OnMarkerHover = std::move(callback);
  }
  void SetSeekCallback(Runtime::Callback<void(float)> callback) { m_OnSeek = std::move(callback); }
  void Seek(float timeMs);
  void AddTrack(std::string label, float startMs, float durationMs, float r, float g, float b, float a);
  void AddMarker(std::string label, float timeMs, float r, float g, float b, float a);
  void Clear();
  void Play();
  void Stop();
  bool IsPlaying() const { return m_Playing; }
  void Rebuild();

  void SetPlayheadVisible(bool visible);
  static void SetAnchors(Runtime::Handle<Runtime::RectTransform> rect, float xMin, float yMin, float xMax, float yMax);
  // None when the pointer has left.
  void InvokeHover(const std::optional<std::string>& label);
  float GetTrackContentHeight() const;
  float TotalDuration() const { return m_TotalDuration; }
  float PlayElapsed() const { return m_PlayElapsed; }
  float TrackAreaTop() const { return m_HeaderHeight; }
  Runtime::Handle<Runtime::GameObject> Playhead() const { return m_PlayheadGo; }

  void OnPointerClick(Runtime::PointerEventData& event) override;

 private:
  REFLECTED(UITimeline);

  struct Track {
    std::string Label;
    float Start = 0;
    float Duration = 0;
    Runtime::Color Color{0.3f, 0.6f, 1, 0.85f};
  };
  struct Marker {
    std::string Label;
    float Time = 0;
    Runtime::Color Color = Runtime::Color::Red();
  };
  struct LabelBlock {
    float x;
    Runtime::Color color;
    std::string text;
  };

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void BuildTracks();
  void BuildMarkers();
  void BuildMarkerLabels(const LabelBlock& block);
  void BuildHeader();
  void BuildPlayhead();
  void FitHeight();
  void AdvancePlayhead();
  void PlacePlayhead();
  void ClickRow(Runtime::Handle<Runtime::RectTransform> row, const std::string& text);

  Runtime::Handle<Runtime::RectTransform> CreateRect(const std::string& name,
                                                     Runtime::Handle<Runtime::Transform> parent);
  Runtime::Handle<Runtime::Text> CreateLabel(const std::string& text, Runtime::Handle<Runtime::Transform> parent,
                                             float xOffset, Runtime::Color color);
  Runtime::Handle<Runtime::Text> AddText(Runtime::Handle<Runtime::RectTransform> rect, const std::string& text,
                                         int size, Runtime::Color color);
  Runtime::Routine PunchScale(Runtime::Handle<Runtime::RectTransform> rt, float duration, float scale);

  float m_TotalDuration = 1;
  Runtime::Color m_BackgroundColor{0.15f, 0.15f, 0.15f, 1};
  Runtime::Color m_TrackBgColor{0.25f, 0.25f, 0.25f, 1};
  float m_TrackHeight = 24;
  float m_TrackSpacing = 2;
  float m_MarkerWidth = 2;
  Runtime::Handle<Runtime::Font> m_Font;
  Runtime::Color m_TextColor = Runtime::Color::White();
  Runtime::Color m_PlayheadColor{1, 1, 1, 0.9f};
  float m_PlayheadWidth = 3;
  float m_HeaderHeight = 22;

  Runtime::Handle<Runtime::RectTransform> m_Rect;
  std::vector<Track> m_Tracks;
  std::vector<Marker> m_Markers;
  std::vector<Runtime::Handle<Runtime::GameObject>> m_SpawnedObjects;
  bool m_Dirty = false;
  float m_MaxLabelHeight = 0;
  Runtime::Handle<Runtime::RectTransform> m_PlayheadRT;
  Runtime::Handle<Runtime::GameObject> m_PlayheadGo;
  std::string m_Title;
  bool m_Playing = false;
  float m_PlayElapsed = 0;
  Runtime::Callback<void(std::string)> m_OnMarkerClick;
  Runtime::Callback<void(std::optional<std::string>)> m_OnMarkerHover;
  Runtime::Callback<void(float)> m_OnSeek;
};

}  // namespace Engine
