/*
 * Keeps the time of one clip and turns it into cues and poses. Advance moves the time and answers
 * the cues passed on the way, and Pose evaluates the tracks at the resulting place in the clip and
 * writes the values to their targets. The time runs on through loops and is folded into the clip
 * only by TimeInClip. Name and length are copied, so they can be read when the clip is gone, but
 * Advance needs the clip.
 */
#include "runtime/motion/clips/clip_state.h"

#include "runtime/reflect/reflect.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/transform.h"

namespace Runtime {
namespace {

// The cues of any earlier loops within one step are skipped.
constexpr double kMostLoopsAtOnce = 100;

Handle<Object> FindTarget(Transform& root, const Clip::Track& track) {
  const Handle<Transform> node = root.Find(track.path);
  if (!node) return nullptr;
  const Handle<GameObject> object = node->GetGameObject();
  return track.component ? object->FindComponent(*track.component) : Handle<Object>(object);
}

void Write(Object& component, const Clip::Track& track, float value) {
  // The field lies relative to the track's component type, while the object may be of a derived
  // one. The cast to void* finds the start of the whole object, and OffsetOf the place of that
  // base within it.
  std::byte* whole = static_cast<std::byte*>(dynamic_cast<void*>(&component));
  track.field.shape->setNumber(track.field.In(whole + *TypeOf(component).OffsetOf(*track.component)), value);
}

void AnnounceChange(Handle<Component> component) {
  // A behaviour that has not woken is not told of the change.
  const Handle<Behaviour> behaviour = component.As<Behaviour>();
  if (component && (!behaviour || behaviour->HasWoken())) component->OnSavedFieldsChanged();
}

}  // namespace

ClipState::ClipState(Clip& clip, ClipWrap wrap)
    : m_Clip(&clip), m_Name(clip.Name()), m_Length(clip.Length()), m_Targets(clip.Tracks().size()) {
  SetWrapMode(wrap);
}

void ClipState::SetTime(float seconds) {
  if (!std::isfinite(seconds)) return;
  m_Time = seconds;
  ++m_Jumps;
}

void ClipState::SetSpeed(float speed) {
  if (std::isfinite(speed)) m_Speed = speed;
}

void ClipState::SetWrapMode(ClipWrap wrap) {
  if (wrap == ClipWrap::Default && m_Clip) wrap = m_Clip->Wrap();
  // m_Wrap never holds Default: the clip's own mode replaces it, and Once if that is Default too
  // or the clip is gone.
  m_Wrap = wrap == ClipWrap::Default ? ClipWrap::Once : wrap;
}

void ClipState::Start() {
  if (std::exchange(m_Enabled, true)) return;
  // At speed -1 a fresh state at time 0 counts as ended, so it starts from its length.
  if (IsAtEnd()) SetTime(m_Speed < 0 ? m_Length : 0);
  // Makes the next Pose look up all targets again, in case the objects below the player have
  // changed.
  std::ranges::fill(m_Targets, nullptr);
}

void ClipState::Stop() {
  m_Enabled = m_Interrupted = false;
  SetTime(0);
}

std::vector<const Clip::Cue*> ClipState::Advance(float seconds) {
  const double from = std::exchange(m_Time, m_Time + static_cast<double>(seconds) * m_Speed);
  // With length 2, a step from 1.9 to 2.15 is cut back to 2 and disables the state. That in turn
  // includes the cue at 2, which no later step would send. The time is set directly, so this
  // counts as no jump.
  if (m_Wrap == ClipWrap::Once && IsAtEnd()) {
    m_Time = m_Speed < 0 ? 0 : m_Length;
    m_Enabled = false;
  }
  return CuesBetween(from, m_Time, !m_Enabled);
}

std::vector<const Clip::Cue*> ClipState::CuesBetween(double from, double to, bool includeEnd) const {
  if (m_Clip->Cues().empty()) return {};
  const auto [low, high] = std::minmax(from, to);
  const bool repeats = IsLooping() && m_Length > 0;
  const double lastLoop = repeats ? std::floor(high / m_Length) : 0;
  // A cue at the very end of a loop lies on the border to the next.
  const double firstLoop = repeats ? std::ceil(low / m_Length) - (low == 0 ? 0 : 1) : 0;

  std::multimap<double, const Clip::Cue*> passed;  // by distance from the start of the step
  // With length 2, a looping step from 1.5 to 4.5 goes through loops 0 to 2. A cue at 0.25 falls
  // at 0.25, 2.25 and 4.25, and the last two are passed.
  for (int back = ToInteger(std::min(lastLoop - firstLoop, kMostLoopsAtOnce)); back >= 0; --back) {
    const double loop = lastLoop - back;
    const bool returning = m_Wrap == ClipWrap::PingPong && std::fmod(loop, 2) != 0;
    for (const Clip::Cue& cue : m_Clip->Cues()) {
      // A turning point is passed once.
      if (cue.time > m_Length || (returning && (cue.time == 0 || cue.time == m_Length))) continue;
      // A returning loop mirrors the cue: with length 2, a cue at 0.5 falls at 3.5 in loop 1.
      const double time = loop * m_Length + (returning ? m_Length - cue.time : cue.time);
      // A cue exactly at the end of the step is left to the next one, which starts there, so it is
      // not sent twice.
      if (time >= low && time <= high && (time != to || includeEnd)) passed.emplace(std::abs(time - from), &cue);
    }
  }
  std::vector<const Clip::Cue*> cues;
  for (const auto& [distance, cue] : passed) cues.push_back(cue);
  return cues;
}

float ClipState::TimeInClip() const {
  if (!IsLooping() || m_Length == 0) return Maths::Clamp(Time(), 0.0f, m_Length);
  // With length 2, times 3 and 5 leave remainders of -1 and 1 from the period of 4, and both show
  // 1.
  if (m_Wrap == ClipWrap::PingPong) return static_cast<float>(std::abs(std::remainder(m_Time, 2.0 * m_Length)));
  // The end of a loop shows as its end, not as the start of the next.
  return m_Time == 0 ? 0 : static_cast<float>(m_Time - (std::ceil(m_Time / m_Length) - 1) * m_Length);
}

// A component hears of the change when a run of tracks for it is through, and so never sees half a vector.
void ClipState::Pose(Transform& root) {
  if (!m_Clip) return;
  const float time = TimeInClip();
  const std::vector<Clip::Track>& tracks = m_Clip->Tracks();
  Handle<Component> written;
  for (size_t i = 0; i < tracks.size() && !root.IsDying(); ++i) {
    const Clip::Track& track = tracks[i];
    // A target that was not found is looked up again at each pose, so an object added later is
    // picked up.
    if (!m_Targets[i]) m_Targets[i] = FindTarget(root, track);
    const Handle<Object> target = m_Targets[i];
    // Tracks for A, A, B, A announce A, B and A again, so keeping a component's tracks together
    // saves calls.
    if (written.Get() != target.Get()) AnnounceChange(std::exchange(written, nullptr));

    const float value = track.curve.Evaluate(time);
    if (!target || !std::isfinite(value)) continue;
    if (track.component) {
      Write(*target, track, value);
      written = target.As<Component>();
    } else {
      target.As<GameObject>()->SetActive(value >= 0.5f);
    }
  }
  AnnounceChange(written);
}

REFLECT(ClipState, type) {
  type.Property("Name", &ClipState::Name);
  type.Property("Clip", &ClipState::GetClip);
  type.Property("Length", &ClipState::Length);
  type.Property("Time", &ClipState::Time, &ClipState::SetTime);
  type.Property("NormalizedTime", &ClipState::NormalizedTime, &ClipState::SetNormalizedTime);
  type.Property("Speed", &ClipState::Speed, &ClipState::SetSpeed);
  type.Property("WrapMode", &ClipState::WrapMode, &ClipState::SetWrapMode);
  // Only sets the flag: unlike Start it neither restarts an ended clip nor forgets the targets.
  type.Property("Enabled", &ClipState::IsEnabled, &ClipState::SetEnabled);
}

}  // namespace Runtime
