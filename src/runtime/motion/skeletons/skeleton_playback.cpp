#include "runtime/motion/skeletons/skeleton_playback.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/maths/scalar.h"
#include "runtime/motion/skeletons/skeleton_pose.h"

namespace Runtime {
namespace {

using Blueprint = SkeletonBlueprint;

template <class Value>
Value Blend(const Value& from, const Value& to, float amount) {
  return from + (to - from) * amount;
}

// Between the keys about `time`; the first before them, the last after.
template <class Value>
Value Sample(const std::vector<Blueprint::Key<Value>>& keys, float time) {
  const auto next = std::ranges::upper_bound(keys, time, {}, &Blueprint::Key<Value>::time);
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  const auto& before = *(next - 1);
  const float span = next->time - before.time;
  return Blend(before.value, next->value, span > 0 ? (time - before.time) / span : 1);
}

// The key at or before `time`, or the first.
Handle<Sprite> Step(const std::vector<Blueprint::Key<Handle<Sprite>>>& keys, float time) {
  const auto next = std::ranges::upper_bound(keys, time, {}, &Blueprint::Key<Handle<Sprite>>::time);
  return next == keys.begin() ? keys.front().value : (next - 1)->value;
}

// Sets what the animation keys, from the rest pose, at the entry's time.
void Pose(const PlaybackEntry& entry, SkeletonPose& pose) {
  const float time = entry.LocalTime();
  const Blueprint& blueprint = pose.Blueprint();
  for (const Blueprint::BoneTrack& track : entry.animation->bones) {
    const Blueprint::Bone& rest = blueprint.bones[static_cast<size_t>(track.bone)];
    SkeletonPose::BoneState& bone = pose.Bones()[static_cast<size_t>(track.bone)];
    if (!track.turns.empty()) bone.turn = rest.turn + Sample(track.turns, time);
    if (!track.moves.empty()) bone.position = rest.position + Sample(track.moves, time);
    if (!track.scales.empty()) bone.scale = Vector2::Scale(rest.scale, Sample(track.scales, time));
  }
  for (const Blueprint::PartTrack& track : entry.animation->parts) {
    SkeletonPose::PartState& part = pose.Parts()[static_cast<size_t>(track.part)];
    if (!track.sprites.empty()) part.sprite = Step(track.sprites, time);
    if (!track.colors.empty()) part.color = Sample(track.colors, time);
  }
}

// `into` becomes the blend of `from` and itself; the sprites are those of `into`.
void BlendPoses(const SkeletonPose& from, SkeletonPose& into, float amount) {
  for (size_t i = 0; i < into.Bones().size(); ++i) {
    const SkeletonPose::BoneState& a = from.Bones()[i];
    SkeletonPose::BoneState& b = into.Bones()[i];
    b = {Blend(a.position, b.position, amount), Blend(a.turn, b.turn, amount), Blend(a.scale, b.scale, amount)};
  }
  for (size_t i = 0; i < into.Parts().size(); ++i) {
    into.Parts()[i].color = Color::LerpUnclamped(from.Parts()[i].color, into.Parts()[i].color, amount);
  }
}

constexpr int64_t kMostLoopsAStep = 16;
constexpr size_t kNoticesKept = 16;

}  // namespace

float PlaybackEntry::LocalTime() const {
  const float length = animation->length;
  if (length <= 0) return 0;
  return loop ? Maths::Repeat(time, length) : std::min(time, length);
}

SkeletonPlayback::SkeletonPlayback(std::shared_ptr<const SkeletonBlueprint> blueprint,
                                   std::shared_ptr<SkeletonMixing> mixing)
    : m_Blueprint(std::move(blueprint)), m_Mixing(mixing ? std::move(mixing) : std::make_shared<SkeletonMixing>()) {
  // The two lists take turns; neither grows in a frame that reports as much as a few loops.
  m_Notices.reserve(kNoticesKept);
  m_Raising.reserve(kNoticesKept);
}

SkeletonPlayback::~SkeletonPlayback() = default;

PlaybackEntryPtr SkeletonPlayback::SetAnimation(int track, std::string_view name, bool loop) {
  const Blueprint::Animation* animation = m_Blueprint->FindAnimation(name);
  if (!animation || track < 0) return nullptr;
  if (std::cmp_greater_equal(track, m_Tracks.size())) m_Tracks.resize(static_cast<size_t>(track) + 1);
  auto entry = std::make_shared<PlaybackEntry>(PlaybackEntry{.animation = animation, .track = track, .loop = loop});
  PlaybackEntryPtr& slot = m_Tracks[static_cast<size_t>(track)];
  if (slot && m_Mixing->defaultMix > 0) {
    slot->from = nullptr;  // one mix at a time: what it was mixing from stops at once
    entry->from = std::move(slot);
    entry->mixDuration = m_Mixing->defaultMix;
  }
  slot = entry;
  return entry;
}

PlaybackEntryPtr SkeletonPlayback::Current(int track) const {
  return track >= 0 && std::cmp_less(track, m_Tracks.size()) ? m_Tracks[static_cast<size_t>(track)] : nullptr;
}

void SkeletonPlayback::ClearTrack(int track) {
  if (track >= 0 && std::cmp_less(track, m_Tracks.size())) m_Tracks[static_cast<size_t>(track)] = nullptr;
}

void SkeletonPlayback::ClearTracks() {
  for (PlaybackEntryPtr& entry : m_Tracks) entry = nullptr;
}

void SkeletonPlayback::ClearSubscribers() {
  Completed.Clear();
  Cued.Clear();
}

void SkeletonPlayback::Update(float seconds) {
  const float step = seconds * m_TimeScale;
  for (const PlaybackEntryPtr& entry : m_Tracks) {
    if (entry) Advance(entry, step);
  }
  Raise();
}

// Notes the cues passed and the ends reached. Time stands still at a step of 0 or less. A cue at the very start is
// passed by the first step that moves.
void SkeletonPlayback::Advance(const PlaybackEntryPtr& entry, float seconds) {
  if (!(seconds > 0)) return;
  if (entry->from) {
    entry->from->time += seconds;
    entry->mixTime += seconds;
    if (entry->mixTime >= entry->mixDuration) entry->from = nullptr;
  }
  const float before = entry->time;
  const float after = entry->time += seconds;
  const float length = entry->animation->length;
  const auto cues = [&](float from, float to, bool atStart) {
    for (const Blueprint::Cue& cue : entry->animation->cues) {
      if ((cue.time > from || (atStart && cue.time == from)) && cue.time <= to) m_Notices.push_back({entry, &cue});
    }
  };
  if (!entry->loop || length <= 0) {
    if (entry->completed) return;
    cues(before, std::min(after, length), before == 0);
    if (after >= length) {
      entry->completed = true;
      m_Notices.push_back({entry, nullptr});
    }
    return;
  }
  // Through every loop that the step crosses, each with its cues and its end; a step of very many loops reports the
  // last few.
  const auto lastLoop = static_cast<int64_t>(std::floor(after / length));
  const auto firstLoop = std::max(static_cast<int64_t>(std::floor(before / length)), lastLoop - kMostLoopsAStep);
  for (int64_t loop = firstLoop; loop <= lastLoop; ++loop) {
    const float start = static_cast<float>(loop) * length;
    const bool first = loop == firstLoop;
    const float from = first ? std::max(before - start, 0.f) : 0;
    cues(from, loop == lastLoop ? after - start : length, !first || before == 0);
    if (loop != lastLoop) m_Notices.push_back({entry, nullptr});
  }
}

// The notices are taken out first, so that a handler that updates again starts a list of its own.
void SkeletonPlayback::Raise() {
  if (m_Notices.empty()) return;
  std::swap(m_Notices, m_Raising);
  for (const Notice& notice : m_Raising) {
    if (notice.cue) {
      Cued.Raise(notice.entry, notice.cue->name);
    } else {
      Completed.Raise(notice.entry);
    }
  }
  m_Raising.clear();
}

void SkeletonPlayback::Apply(SkeletonPose& pose) const {
  for (const PlaybackEntryPtr& entry : m_Tracks) {
    if (!entry) continue;
    if (!entry->from || entry->mixDuration <= 0) {
      Pose(*entry, pose);
      continue;
    }
    // Both poses over what the lower tracks left, blended as the mix goes.
    if (!m_Mixed) m_Mixed = std::make_unique<SkeletonPose>(m_Blueprint);
    m_Mixed->Bones() = pose.Bones();
    m_Mixed->Parts() = pose.Parts();
    Pose(*entry->from, *m_Mixed);
    Pose(*entry, pose);
    BlendPoses(*m_Mixed, pose, std::clamp(entry->mixTime / entry->mixDuration, 0.f, 1.f));
  }
}

}  // namespace Runtime
