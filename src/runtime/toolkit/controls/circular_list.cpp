/*
 * Moves a ring of boxes past a centre by way of a single unbounded position, counted in boxes.
 * Dragging, coasting and gliding all change it through SetPosition, which has Place lay out the
 * boxes, fetch content for those that changed places, sort them and report a new centre. Boxes are
 * to be added before Initialize, which counts the contents and fills them; until it has found
 * some, drags, selections and updates move nothing. Update leaves the position alone during a
 * drag, then follows a selection first, remaining speed second, and otherwise settles on the
 * nearest whole position.
 */
#include "runtime/toolkit/controls/circular_list.h"

#include <algorithm>
#include <cmath>

#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/time.h"
#include "runtime/toolkit/events/pointer_event_data.h"

namespace Runtime {

namespace {

// Below this speed, in boxes a second, a coasting list starts to settle.
constexpr float kSettleSpeed = 0.5f;
// Closer than this, in boxes, a settling list is at rest.
constexpr float kRestDistance = 0.001f;
// How much of the last drag step's speed carries into the tracked speed.
constexpr float kSpeedSmoothing = 0.8f;

// The remainder takes the sign of `value`, so the count is added and the remainder taken again: -1
// of 5 gives 4. The count must be above zero.
int Modulo(int value, int count) { return ((value % count) + count) % count; }

// Where box `box` of `count` sits, in boxes from the centre, when the list is at `position`: in [-count/2, count/2).
float Offset(int box, int count, float position) {
  // With 5 boxes at position 3, box 0 starts at -3; the floor gives -1, which adds one whole turn,
  // and it sits at 2.
  const float half = static_cast<float>(count) / 2;
  const float offset = static_cast<float>(box) - position;
  return offset - static_cast<float>(count) * std::floor((offset + half) / static_cast<float>(count));
}

}  // namespace

void CircularList::PositionController::Align() const {
  if (!m_List) return;
  // A selection or speed left standing would let the next Update carry the list away again.
  m_List->m_Selecting = false;
  m_List->m_Velocity = 0;
  m_List->SetPosition(std::round(m_List->m_Position));
}

void CircularList::Start() {
  if (m_Settings.m_InitializeOnStart) Initialize();
}

void CircularList::AddBoxes(const std::vector<Handle<CircularListBox>>& boxes) {
  for (const auto& box : boxes) {
    if (!box) continue;
    box->m_ContentId = -1;
    m_Boxes.push_back(box);
  }
  // The offsets and the order run parallel to the boxes and must be sized again whenever some are
  // added.
  m_Offsets.assign(m_Boxes.size(), 0);
  m_Order.resize(m_Boxes.size());
  for (size_t i = 0; i < m_Order.size(); ++i) m_Order[i] = static_cast<int>(i);
}

void CircularList::Initialize() {
  m_ContentCount = m_ContentBank ? std::max(0, m_ContentBank->GetContentCount()) : 0;
  m_Velocity = 0;
  m_Selecting = false;
  m_Dragging = false;
  // No content has this id, so the first report after a start is raised even if the same content
  // is centred as before.
  m_Centred = -1;
  for (const auto& box : m_Boxes) {
    if (box) box->m_ContentId = -1;
  }
  // Set directly and followed by Place, because SetPosition would do nothing if the position
  // happened to be the same, and the boxes would stay unfilled.
  m_Position = static_cast<float>(m_ContentCount > 0 ? Modulo(m_Settings.m_CenteredContentId, m_ContentCount) : 0);
  Place();
}

void CircularList::SelectContentId(int id) {
  if (m_ContentCount <= 0) return;
  const int base = static_cast<int>(std::lround(m_Position));
  // Takes the shorter way round. With 5 contents at position 4, id 0 is 1 step ahead, so the
  // target is 5; id 3 comes out as 4 steps, more than half, and becomes -1, so the target is 3.
  int step = Modulo(id - base, m_ContentCount);
  if (step > m_ContentCount / 2) step -= m_ContentCount;
  m_SelectTarget = static_cast<float>(base + step);
  m_Selecting = true;
  m_Velocity = 0;
}

int CircularList::CenteredContentId() const {
  return m_ContentCount > 0 ? Modulo(static_cast<int>(std::lround(m_Position)), m_ContentCount) : -1;
}

void CircularList::OnBeginDrag(PointerEventData& event) {
  if (!IsActiveAndEnabled()) return;
  m_Dragging = true;
  m_Selecting = false;
  m_Velocity = 0;
  (void)event;
}

void CircularList::OnDrag(PointerEventData& event) {
  if (!m_Dragging || m_ContentCount <= 0) return;
  const float step = DragStep(event);
  SetPosition(m_Position + step);
  const float seconds = Time::UnscaledDelta();
  // Blending evens out jerky steps: from rest, 0.1 boxes in 0.02 seconds is 5 boxes a second, of
  // which 4 are taken. A frame without duration is skipped, as it would divide by zero.
  if (seconds > 0) m_Velocity = m_Velocity * (1 - kSpeedSmoothing) + step / seconds * kSpeedSmoothing;
}

void CircularList::OnEndDrag(PointerEventData&) {
  if (!m_Dragging) return;
  m_Dragging = false;
  // With inertia the tracked speed is kept for Update to coast on.
  if (!m_Inertia) m_Velocity = 0;
}

// The drag's move along the list's axis, in boxes; dragging towards the start brings the next contents in.
float CircularList::DragStep(const PointerEventData& event) const {
  // Both ends of the move are taken into the list's own space, so that boxes keep up with the
  // pointer whatever the canvas's scale.
  const auto camera = event.PressEventCamera();
  const auto now = LocalPointAt(event.position, camera);
  const auto before = LocalPointAt(event.position - event.delta, camera);
  if (!now || !before || m_BoxSpacing <= 0) return 0;
  const Vector2 moved = *now - *before;
  // A growing position moves boxes up in a vertical list but left in the other shapes, hence the
  // minus sign.
  return m_Shape == CircularListShape::Vertical ? moved.y / m_BoxSpacing : -moved.x / m_BoxSpacing;
}

void CircularList::Update() {
  if (m_Dragging || m_ContentCount <= 0) return;
  const float seconds = Time::UnscaledDelta();
  if (m_Selecting) {
    GlideTo(m_SelectTarget, seconds);
  } else if (std::abs(m_Velocity) > kSettleSpeed) {
    Coast(seconds);
  } else {
    m_Velocity = 0;
    GlideTo(std::round(m_Position), seconds);
  }
}

void CircularList::Coast(float seconds) {
  SetPosition(m_Position + m_Velocity * seconds);
  // The power makes the slowing independent of the frame rate: at a rate of 0.1, 5 boxes a second
  // fall to 0.5 after one second, however many frames that took.
  m_Velocity *= std::pow(m_DecelerationRate, seconds);
}

void CircularList::GlideTo(float target, float seconds) {
  if (m_Position == target) {
    m_Selecting = false;
    return;
  }
  // At a rate of 10, a frame of 0.02 seconds closes a fifth of the gap. The clamp keeps a long
  // frame from overshooting.
  float next = m_Position + (target - m_Position) * std::clamp(seconds * m_SettleRate, 0.f, 1.f);
  if (std::abs(next - target) < kRestDistance) {
    next = target;
    // Cleared before the move, since a listener told of the new centre may start another
    // selection, which must survive.
    m_Selecting = false;
  }
  SetPosition(next);
}

void CircularList::SetPosition(float position) {
  if (position == m_Position) return;
  m_Position = position;
  Place();
}

void CircularList::Place() {
  const int count = static_cast<int>(m_Boxes.size());
  for (int i = 0; i < count; ++i) {
    const auto& box = m_Boxes[i];
    if (!box) continue;
    if (m_ContentCount <= 0) {
      if (box->GetGameObject()->IsActiveSelf()) box->GetGameObject()->SetActive(false);
      continue;
    }
    if (!box->GetGameObject()->IsActiveSelf()) box->GetGameObject()->SetActive(true);
    const float offset = Offset(i, count, m_Position);
    m_Offsets[i] = offset;
    PlaceBox(*box, offset);
    // The sum is the box's index plus whole turns, and rounding only removes float error. With 5
    // boxes at position 3.4, box 0 has offset 1.6 and place 5; of 3 contents it shows id 2.
    const int place = static_cast<int>(std::lround(m_Position + offset));
    // Content is fetched only for an unfilled box or one that has wrapped round, not for each
    // small move.
    if (box->m_ContentId < 0 || place != box->m_Place) {
      box->m_Place = place;
      box->m_ContentId = Modulo(place, m_ContentCount);
      if (m_ContentBank) box->ShowContent(m_ContentBank->GetContent(box->m_ContentId));
    }
  }
  if (m_ContentCount > 0) {
    SortByDistance();
    ReportCentre();
  }
}

void CircularList::PlaceBox(CircularListBox& box, float offset) const {
  Vector3 at;
  switch (m_Shape) {
    case CircularListShape::Horizontal:
      at = {offset * m_BoxSpacing, 0, 0};
      break;
    case CircularListShape::Vertical:
      at = {0, -offset * m_BoxSpacing, 0};
      break;
    case CircularListShape::Arc: {
      // The spacing is measured along the arc, so dividing by the radius gives radians. At spacing
      // 200 and radius 600, offset 1 is a third of a radian: about 196 across and 33 down.
      const float angle = m_ArcRadius > 0 ? offset * m_BoxSpacing / m_ArcRadius : 0;
      at = {m_ArcRadius * std::sin(angle), m_ArcRadius * (std::cos(angle) - 1), 0};
      break;
    }
  }
  const float half = std::max(1.f, static_cast<float>(m_Boxes.size()) / 2);
  // Shrinks evenly towards the ends: with 5 boxes and a least scale of 0.6, offset 1 gives 0.84
  // and offset 2.5 gives 0.6.
  const float scale = 1 - (1 - m_MinScale) * std::min(1.f, std::abs(offset) / half);
  const auto transform = box.GetTransform();
  transform->SetLocalPosition(at);
  transform->SetLocalScale({scale, scale, 1});
}

// The nearest box is drawn last. Sibling places change only when the order does.
void CircularList::SortByDistance() {
  const auto farther = [&](int a, int b) { return std::abs(m_Offsets[a]) > std::abs(m_Offsets[b]); };
  if (std::is_sorted(m_Order.begin(), m_Order.end(), farther)) return;
  std::sort(m_Order.begin(), m_Order.end(), farther);
  // The boxes take consecutive places from the lowest that one of them held, so siblings that came
  // before them all remain before them.
  int lowest = INT32_MAX;
  for (const int box : m_Order) {
    if (m_Boxes[box]) lowest = std::min(lowest, m_Boxes[box]->GetTransform()->SiblingIndex());
  }
  for (const int box : m_Order) {
    if (m_Boxes[box]) m_Boxes[box]->GetTransform()->SetSiblingIndex(lowest++);
  }
}

void CircularList::ReportCentre() {
  const int centred = CenteredContentId();
  if (centred == m_Centred) return;
  // Stored before raising, so that a listener who moves the list does not set off the same report
  // again.
  m_Centred = centred;
  m_Settings.m_OnCenteredContentChanged.Raise(centred);
}

REFLECT(CircularListSettings, type) {
  type.SavedAndField("m_InitializeOnStart", &CircularListSettings::m_InitializeOnStart);
  type.SavedAndField("m_CenteredContentId", &CircularListSettings::m_CenteredContentId);
  type.SavedAndField("m_OnCenteredContentChanged", &CircularListSettings::m_OnCenteredContentChanged);
}

REFLECT(CircularListBank, type) {}
REFLECT(CircularListBox, type) { type.Property("ContentId", &CircularListBox::ContentId); }

REFLECT_ENUM(CircularListShape, Horizontal, Vertical, Arc)

REFLECT(CircularList, type) {
  using Self = CircularList;
  type.Saved("m_Settings", &Self::m_Settings);
  type.Saved("m_ContentBank", &Self::m_ContentBank);
  type.Saved("m_Shape", &Self::m_Shape);
  type.Saved("m_BoxSpacing", &Self::m_BoxSpacing);
  type.Saved("m_ArcRadius", &Self::m_ArcRadius);
  type.Saved("m_MinScale", &Self::m_MinScale);
  type.Saved("m_Inertia", &Self::m_Inertia);
  type.Saved("m_DecelerationRate", &Self::m_DecelerationRate);
  type.Saved("m_SettleRate", &Self::m_SettleRate);
  type.Method("Initialize", &Self::Initialize);
  type.Method("SelectContentId", &Self::SelectContentId);
  type.Property("CenteredContentId", &Self::CenteredContentId);
  type.Property("ContentCount", &Self::ContentCount);
}

}  // namespace Runtime
