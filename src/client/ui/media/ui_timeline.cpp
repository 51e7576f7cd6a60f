/*
 * Turns tracks, markers and a title into child objects and moves a playhead over them. The setters
 * only store data and set m_Dirty; LateUpdate then rebuilds the whole child tree once and advances
 * the playhead if it is running. Times become horizontal anchors as fractions of m_TotalDuration,
 * while heights are measured downwards from the top edge: header, tracks, then marker labels.
 * OnPointerClick goes the other way, from a position to a time, and hands it to Seek and the seek
 * callback. Objects made through CreateRect are listed in m_SpawnedObjects, from which Rebuild and
 * OnDestroy remove them.
 */
#include "client/ui/media/ui_timeline.h"

#include <map>

#include "client/ui/framework/binding/widget_type.h"
#include "runtime/core/numbers.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"
#include "runtime/text/font.h"
#include "runtime/toolkit/canvas/rect_utility.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/layout/layout_element.h"
#include "runtime/toolkit/text/text.h"

namespace Engine {

using namespace Runtime;

namespace {

// The least total SetTotalDuration accepts, because times are divided by the total.
constexpr float kShortestDuration = 0.001f;  // ms
constexpr float kLabelRowWidth = 160;
constexpr float kLabelRowHeight = 16;
constexpr float kLabelGap = 2;           // between the track area and the first label row
constexpr float kLabelBlockExtra = 6;    // below the last label row
constexpr float kMergeDistance = 0.08f;  // of the panel's width, under which label blocks merge
constexpr float kPunchSeconds = 0.15f;
constexpr float kPunchScale = 1.3f;

// Raycasts are off by default, so tracks, lines and header leave the pointer to the panel behind
// them. The label rows turn them on.
Handle<Image> Fill(Handle<RectTransform> rect, Color color, bool raycastTarget = false) {
  const Handle<Image> image = rect->GetGameObject()->AddComponent<Image>();
  image->SetColor(color);
  image->SetRaycastTarget(raycastTarget);
  return image;
}

// The offsets are measured from the parent's corners, so an inset on the right or top is negative:
// {-4, 0} as offsetMax stops 4 short of the right edge.
void Stretch(const Handle<RectTransform>& rect, Vector2 offsetMin, Vector2 offsetMax) {
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsets(offsetMin, offsetMax);
}

// A point at x of the top edge, the rectangle hanging from it.
void HangAt(const Handle<RectTransform>& rect, float x, float pivotX, Vector2 size, Vector2 position) {
  rect->SetAnchors({x, 1}, {x, 1});
  rect->SetPivot({pivotX, 1});
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
}

}  // namespace

void MarkerHoverHandler::Init(std::string label, Handle<UITimeline> timeline) {
  m_Label = std::move(label);
  m_Timeline = timeline;
}

void MarkerHoverHandler::OnPointerEnter(PointerEventData&) {
  if (m_Timeline) m_Timeline->InvokeHover(m_Label);
}

void MarkerHoverHandler::OnPointerExit(PointerEventData&) {
  if (m_Timeline) m_Timeline->InvokeHover(std::nullopt);
}

void UITimeline::SetTotalDuration(float durationMs) {
  // A total of 0 becomes 0.001, so that dividing by it stays finite.
  m_TotalDuration = std::max(durationMs, kShortestDuration);
  // Marking instead of rebuilding lets a script add many tracks and markers in one frame at the
  // cost of one rebuild.
  m_Dirty = true;
}

void UITimeline::SetTrackHeight(float height) {
  m_TrackHeight = height;
  m_Dirty = true;
}

void UITimeline::SetTextColor(float r, float g, float b, float a) {
  m_TextColor = {r, g, b, a};
  m_Dirty = true;
}

void UITimeline::SetTitle(std::string title) {
  m_Title = std::move(title);
  m_Dirty = true;
}

void UITimeline::AddTrack(std::string label, float startMs, float durationMs, float r, float g, float b, float a) {
  m_Tracks.push_back({std::move(label), startMs, durationMs, {r, g, b, a}});
  m_Dirty = true;
}

void UITimeline::AddMarker(std::string label, float timeMs, float r, float g, float b, float a) {
  m_Markers.push_back({std::move(label), timeMs, {r, g, b, a}});
  m_Dirty = true;
}

// Removes the data and ends the run, but keeps the title, total, colours and callbacks.
void UITimeline::Clear() {
  m_Tracks.clear();
  m_Markers.clear();
  Stop();
  m_Dirty = true;
}

// Starts over from zero even when already running. Before the first build there is no playhead to
// show; BuildPlayhead then makes it visible because m_Playing is set.
void UITimeline::Play() {
  m_PlayElapsed = 0;
  m_Playing = true;
  SetPlayheadVisible(true);
}

void UITimeline::Stop() {
  m_PlayElapsed = 0;
  m_Playing = false;
  SetPlayheadVisible(false);
}

// Ends a run and leaves the playhead standing at the given time, held between 0 and the total.
void UITimeline::Seek(float timeMs) {
  m_PlayElapsed = std::clamp(timeMs, 0.0f, m_TotalDuration);
  m_Playing = false;
  SetPlayheadVisible(true);
  PlacePlayhead();
}

void UITimeline::SetPlayheadVisible(bool visible) {
  if (m_PlayheadGo) m_PlayheadGo->SetActive(visible);
}

void UITimeline::SetAnchors(Handle<RectTransform> rect, float xMin, float yMin, float xMax, float yMax) {
  if (rect) rect->SetAnchors({xMin, yMin}, {xMax, yMax});
}

void UITimeline::InvokeHover(const std::optional<std::string>& label) {
  if (m_OnMarkerHover) m_OnMarkerHover(label);
}

float UITimeline::GetTrackContentHeight() const {
  // Each track counts with the spacing below it: three tracks at the default sizes give (24 + 2) *
  // 3 = 78. Without tracks the area keeps the height of one, so marker lines still have length.
  const float height = (m_TrackHeight + m_TrackSpacing) * static_cast<float>(m_Tracks.size());
  return height > 0 ? height : m_TrackHeight;
}

void UITimeline::Awake() {
  m_Rect = GetRectTransform();
  // The pivot goes to the top edge, so that a height set by FitHeight grows the panel downwards
  // and leaves its top in place.
  if (m_Rect) m_Rect->SetPivot({m_Rect->Pivot().x, 1});
  const Handle<Image> background = GetGameObject()->GetOrAddComponent<Image>();
  background->SetColor(m_BackgroundColor);
}

void UITimeline::LateUpdate() {
  // The rebuild comes first, because it makes a new playhead at the left edge, which a running
  // timeline then moves to its place in the same frame.
  if (m_Dirty) Rebuild();
  if (m_Playing) AdvancePlayhead();
}

void UITimeline::OnDestroy() {
  // The list is emptied before anything is destroyed. Parents are listed before their children and
  // may take them along, so each handle is tested when its turn comes.
  for (const Handle<GameObject>& spawned : std::exchange(m_SpawnedObjects, {})) {
    if (spawned && !spawned->IsDying()) DestroyImmediate(spawned);
  }
}

// Later objects draw over earlier ones: the header covers the tops of the marker lines, and the playhead is on top.
void UITimeline::Rebuild() {
  m_Dirty = false;
  for (const Handle<GameObject>& spawned : std::exchange(m_SpawnedObjects, {})) {
    if (spawned) DestroyImmediate(spawned);
  }
  // Dropped with the old objects, so that nothing reaches for the old playhead before
  // BuildPlayhead sets the new one.
  m_PlayheadGo = nullptr;
  m_PlayheadRT = nullptr;
  BuildTracks();
  BuildMarkers();
  BuildHeader();
  BuildPlayhead();
  // Must follow BuildMarkers, which works out the m_MaxLabelHeight used here.
  FitHeight();
}

Handle<RectTransform> UITimeline::CreateRect(const std::string& name, Handle<Transform> parent) {
  const Handle<GameObject> object = GameObject::MakeRect(name, parent);
  // Recording the object here is what gets it removed on the next rebuild. A child made without
  // CreateRect would have to be cleaned up separately.
  m_SpawnedObjects.push_back(object);
  return object->GetTransform().As<RectTransform>();
}

Handle<Text> UITimeline::AddText(Handle<RectTransform> rect, const std::string& text, int size, Color color) {
  const Handle<Text> label = rect->GetGameObject()->AddComponent<Text>();
  label->SetFont(m_Font);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetRaycastTarget(false);
  // Lets a text run past its rectangle in one line, so a label on a short track stays readable.
  label->SetOverflowsHorizontally(true);
  label->SetText(text);
  return label;
}

Handle<Text> UITimeline::CreateLabel(const std::string& text, Handle<Transform> parent, float xOffset, Color color) {
  const Handle<RectTransform> rect = CreateRect("lbl", parent);
  Stretch(rect, {xOffset, 0}, {0, 0});
  const Handle<Text> label = AddText(rect, text, 13, color);
  label->SetAlignment(TextAnchor::MiddleLeft);
  label->SetOverflowsVertically(true);
  return label;
}

void UITimeline::BuildTracks() {
  const float header = m_HeaderHeight;
  for (size_t i = 0; i < m_Tracks.size(); ++i) {
    const Track& track = m_Tracks[i];
    const Handle<RectTransform> row = CreateRect(fmt::format("track_bg_{}", i), GetTransform());
    // With the default sizes, row 1 has its top at -22 - 26 = -48 and its bottom at -72, leaving a
    // gap of 2 under row 0, which ends at -46.
    const float top = -header - (m_TrackHeight + m_TrackSpacing) * static_cast<float>(i);
    row->SetAnchors({0, 1}, {1, 1});
    row->SetOffsets({0, top - m_TrackHeight}, {0, top});
    Fill(row, m_TrackBgColor);

    const Handle<RectTransform> span = CreateRect(fmt::format("track_{}", i), row);
    // Example: a start of 250 and a duration of 500 in a total of 1000 give the anchors 0.25 and
    // 0.75. What lies outside the total is cut off by the clamp. The span is a child of the row,
    // so it follows the panel's width.
    span->SetAnchors({Maths::Clamp01(track.Start / m_TotalDuration), 0},
                     {Maths::Clamp01((track.Start + track.Duration) / m_TotalDuration), 1});
    span->SetOffsets({}, {});
    Fill(span, track.Color);
    if (!track.Label.empty()) CreateLabel(track.Label, span, 4, m_TextColor);
  }
}

// Markers of one whole millisecond share a line, and labels of lines closer than 8% of the width share a block.
void UITimeline::BuildMarkers() {
  // The map's order by time lets the merging below compare a group with just the last block.
  // Halves round to the even number, so 2.5 falls under 2 and 3.5 under 4. The pointers are good
  // as long as m_Markers does not change during the build.
  std::map<int64_t, std::vector<const Marker*>> groups;
  for (const Marker& marker : m_Markers) groups[ToInteger<int64_t>(RoundHalfEven(marker.Time))].push_back(&marker);

  const float lineHeight = GetTrackContentHeight() + m_HeaderHeight;
  std::vector<LabelBlock> blocks;
  for (const auto& [key, markers] : groups) {
    // The marker added first gives the group its exact position and its colour.
    const Marker& first = *markers.front();
    const float x = Maths::Clamp01(first.Time / m_TotalDuration);
    const Handle<RectTransform> line = CreateRect(fmt::format("marker_{}", key), GetTransform());
    HangAt(line, x, 0.5f, {m_MarkerWidth, lineHeight}, {0, 0});
    Fill(line, first.Color);

    std::string text = fmt::format("{}ms", key);
    for (const Marker* marker : markers) {
      if (!marker->Label.empty()) text += "\n" + marker->Label;
    }
    // Example: lines at 0.10, 0.16 and 0.20. The second is 0.06 from the first, so the block moves
    // to 0.13; the third is 0.07 from that, so it joins too and the block ends at 0.165. Only the
    // labels shift, the lines keep their own places, and the block keeps the colour of its first
    // group.
    if (!blocks.empty() && x - blocks.back().x < kMergeDistance) {
      blocks.back().x = (x + blocks.back().x) / 2;
      blocks.back().text += "\n" + text;
    } else {
      blocks.push_back({x, first.Color, std::move(text)});
    }
  }
  // Reset before the blocks, since BuildMarkerLabels only ever raises it. Without markers it stays
  // 0, which FitHeight takes as no label area.
  m_MaxLabelHeight = 0;
  for (const LabelBlock& block : blocks) BuildMarkerLabels(block);
}

void UITimeline::BuildMarkerLabels(const LabelBlock& block) {
  // Each line of the block becomes a row of its own, the time as well as the names, and a line
  // break inside a label starts another row.
  const std::vector<std::string> lines = Split(block.text, '\n');
  m_MaxLabelHeight = std::max(m_MaxLabelHeight, kLabelRowHeight * static_cast<float>(lines.size()));
  TextAnchor alignment = TextAnchor::MiddleCenter;
  float pivot = 0.5f;
  float offset = 0;
  // A row is 160 wide, and centred near an edge it could stick out of the panel. Close to the
  // right edge it therefore extends to the left of its point, and close to the left edge to the
  // right.
  if (block.x > 0.85f) {
    alignment = TextAnchor::MiddleRight;
    pivot = 1;
    offset = 2;
  } else if (block.x < 0.15f) {
    alignment = TextAnchor::MiddleLeft;
    pivot = 0;
    offset = -2;
  }
  // Example: three default tracks and the header give 78 + 22 + 2 = 102, so row 0 hangs at -102
  // and row 1 at -118.
  const float below = GetTrackContentHeight() + m_HeaderHeight + kLabelGap;
  for (size_t j = 0; j < lines.size(); ++j) {
    const std::string& line = lines[j];
    const Handle<RectTransform> row = CreateRect("marker_row", GetTransform());
    HangAt(row, block.x, pivot, {kLabelRowWidth, kLabelRowHeight},
           {offset, -kLabelRowHeight * static_cast<float>(j) - below});
    // A barely visible image gives the row a surface that the pointer can hit and the button can
    // tint.
    const Handle<Image> hit = Fill(row, {0, 0, 0, 0.01f}, true);
    const Handle<Button> button = row->GetGameObject()->AddComponent<Button>();
    button->SetTargetGraphic(hit);
    button->SetTransition(Transition::ColorTint);
    StateColors colors;
    colors.normal = {1, 1, 1, 0};
    colors.highlighted = {1, 1, 1, 0.15f};
    colors.pressed = {1, 1, 1, 0.25f};
    button->SetColors(colors);
    // The lambda copies the text, because the lines vector is gone when this method returns.
    button->OnClick.Add({this, [this, row, line] { ClickRow(row, line); }});
    // Hover and click both report the row's text, which may be a time such as "250ms" as well as a
    // marker's label.
    row->GetGameObject()->AddComponent<MarkerHoverHandler>()->Init(line, this);

    const Handle<RectTransform> text = CreateRect("marker_txt", row);
    Stretch(text, {}, {});
    const Handle<Text> label = AddText(text, line, 11, block.color);
    label->SetAlignment(alignment);
    label->SetOverflowsVertically(true);
  }
}

void UITimeline::ClickRow(Handle<RectTransform> row, const std::string& text) {
  // The animation starts before the callback, which may change the timeline's data or rebuild it.
  StartRoutine(PunchScale(row, kPunchSeconds, kPunchScale));
  if (m_OnMarkerClick) m_OnMarkerClick(text);
}

void UITimeline::BuildHeader() {
  const Handle<RectTransform> header = CreateRect("header", GetTransform());
  header->SetAnchors({0, 1}, {1, 1});
  header->SetOffsets({0, -m_HeaderHeight}, {0, 0});
  Fill(header, m_BackgroundColor);
  if (!m_Title.empty()) {
    const Handle<RectTransform> title = CreateRect("header_title", header);
    Stretch(title, {4, 0}, {0, 0});
    AddText(title, m_Title, 14, m_TextColor)->SetAlignment(TextAnchor::MiddleLeft);
  }
  const Handle<RectTransform> total = CreateRect("header_dur", header);
  Stretch(total, {0, 0}, {-4, 0});
  // The seconds come from the rounded milliseconds, so both figures agree: a total of 1500 reads
  // "Total: 1500ms (1.50s)".
  const auto milliseconds = ToInteger<int64_t>(RoundHalfEven(m_TotalDuration));
  AddText(total, fmt::format("Total: {}ms ({:.2f}s)", milliseconds, static_cast<double>(milliseconds) / 1000), 14,
          m_TextColor)
      ->SetAlignment(TextAnchor::MiddleRight);
}

void UITimeline::BuildPlayhead() {
  m_PlayheadRT = CreateRect("playhead", GetTransform());
  m_PlayheadGo = m_PlayheadRT->GetGameObject();
  // The pivot of 0.5 centres the bar on its time. It is made at 0 and moved by PlacePlayhead.
  HangAt(m_PlayheadRT, 0, 0.5f, {m_PlayheadWidth, GetTrackContentHeight() + m_HeaderHeight}, {0, 0});
  Fill(m_PlayheadRT, m_PlayheadColor);
  m_PlayheadGo->SetActive(m_Playing);
}

void UITimeline::FitHeight() {
  // Example: blocks of at most two rows need 32 + 2 + 6 = 40, which beats the bottom padding of
  // 20, so with three default tracks the panel becomes 22 + 78 + 40 = 140 high.
  const float labels = m_MaxLabelHeight > 0 ? m_MaxLabelHeight + kLabelGap + kLabelBlockExtra : 0;
  const float height = m_HeaderHeight + GetTrackContentHeight() + std::max(labels, k_BottomPadding);
  if (!m_Rect) return;
  m_Rect->SetSize(1, height);
  const Handle<LayoutElement> layout = GetGameObject()->GetOrAddComponent<LayoutElement>();
  // The height is also given as preferred and minimum, so that a layout group around the panel
  // makes room for it.
  layout->SetPreferredHeight(height);
  layout->SetMinHeight(height);
}

// The end of play is silent.
void UITimeline::AdvancePlayhead() {
  // The frame time is in seconds, the timeline in milliseconds.
  m_PlayElapsed += Time::Delta() * 1000;
  // Reaching the total resets the elapsed time to 0 and hides the playhead, through Stop.
  if (m_PlayElapsed >= m_TotalDuration) return Stop();
  PlacePlayhead();
}

void UITimeline::PlacePlayhead() {
  if (!m_PlayheadRT) return;
  const float x = Maths::Clamp01(m_PlayElapsed / m_TotalDuration);
  // Moving the anchors rather than the position keeps the playhead at its time when the panel's
  // width changes.
  m_PlayheadRT->SetAnchors({x, 1}, {x, 1});
}

void UITimeline::OnPointerClick(PointerEventData& event) {
  if (!m_Rect) return;
  const auto local = RectUtility::ScreenPointToLocalPoint(*m_Rect, event.position, event.PressEventCamera());
  const Rect area = m_Rect->GetRect();
  if (!local || area.width <= 0) return;
  // Example: with a width of 400 and area.x at -200, a click at local x 100 gives 300 / 400 =
  // 0.75, or 750 ms of a total of 1000. Only the horizontal position counts.
  const float timeMs = m_TotalDuration * Maths::Clamp01((local->x - area.x) / area.width);
  // Seek runs before the callback, so that a script reading PlayElapsed there gets the new time.
  Seek(timeMs);
  if (m_OnSeek) m_OnSeek(timeMs);
}

// It ends with its row, which a click that changes the data takes away in the same frame's rebuild.
Routine UITimeline::PunchScale(Handle<RectTransform> rt, float duration, float scale) {
  if (!rt) co_return;
  const float half = duration / 2;
  // Two legs of half the duration each: with 0.15 seconds the row grows from 1 to 1.3 in 0.075 and
  // shrinks back in the same time. A duration of 0 skips both loops, so nothing is divided by
  // zero.
  for (const auto [from, to] : {std::pair(1.0f, scale), std::pair(scale, 1.0f)}) {
    for (float t = 0; t < half;) {
      t += Time::UnscaledDelta();
      // The clamp makes the last step of a leg land on its target even when a long frame
      // overshoots.
      const float reached = from + (to - from) * Maths::Clamp01(t / half);
      rt->SetLocalScale({reached, reached, 1});
      co_await Wait::NextFrame();
      if (!rt) co_return;
    }
  }
  rt->SetLocalScale(Vector3::One());
}

ZUVI_WIDGET_KIND(UIWidgetType::UITimeline, UITimeline)

REFLECT(MarkerHoverHandler, type) { type.Method("Init", &MarkerHoverHandler::Init); }

REFLECT(UITimeline, type) {
  type.Saved("m_TotalDuration", &UITimeline::m_TotalDuration);
  type.Saved("m_BackgroundColor", &UITimeline::m_BackgroundColor);
  type.Saved("m_TrackBgColor", &UITimeline::m_TrackBgColor);
  type.Saved("m_TrackHeight", &UITimeline::m_TrackHeight);
  type.Saved("m_TrackSpacing", &UITimeline::m_TrackSpacing);
  type.Saved("m_MarkerWidth", &UITimeline::m_MarkerWidth);
  type.Saved("m_Font", &UITimeline::m_Font);
  type.Saved("m_TextColor", &UITimeline::m_TextColor);
  type.Saved("m_PlayheadColor", &UITimeline::m_PlayheadColor);
  type.Saved("m_PlayheadWidth", &UITimeline::m_PlayheadWidth);
  type.Saved("m_HeaderHeight", &UITimeline::m_HeaderHeight);
  type.Method("SetTotalDuration", &UITimeline::SetTotalDuration);
  type.Method("SetTrackHeight", &UITimeline::SetTrackHeight);
  type.Method("SetTextColor", &UITimeline::SetTextColor);
  type.Method("SetTitle", &UITimeline::SetTitle);
  type.Method("SetMarkerClickCallback", &UITimeline::SetMarkerClickCallback);
  type.Method("SetMarkerHoverCallback", &UITimeline::SetMarkerHoverCallback);
  type.Method("SetSeekCallback", &UITimeline::SetSeekCallback);
  type.Method("Seek", &UITimeline::Seek);
  type.Method("AddTrack", &UITimeline::AddTrack);
  type.Method("AddMarker", &UITimeline::AddMarker);
  type.Method("Clear", &UITimeline::Clear);
  type.Method("Play", &UITimeline::Play);
  type.Method("Stop", &UITimeline::Stop);
  type.Method("IsPlaying", &UITimeline::IsPlaying);
  // Called from a script, this builds at once instead of late in the frame, and clears m_Dirty so
  // that LateUpdate does not build the same data again.
  type.Method("Rebuild", &UITimeline::Rebuild);
  type.Method("OnPointerClick", &UITimeline::OnPointerClick);
}

}  // namespace Engine
