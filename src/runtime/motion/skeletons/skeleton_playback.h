#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/event.h"
#include "runtime/motion/skeletons/skeleton_model.h"

namespace Runtime {

class SkeletonPose;

// One animation as a track plays it. Shared: a handler compares entries by identity.
struct PlaybackEntry {
  const SkeletonBlueprint::Animation* animation = nullptr;  // of the blueprint that the playback holds
  int track = 0;
  bool loop = false;
  float time = 0;  // seconds since it started, counting on through the loops
  bool completed = false;
  // What it mixes from, fading out over the mix.
  std::shared_ptr<PlaybackEntry> from;
  float mixTime = 0;
  float mixDuration = 0;

  const std::string& Name() const { return animation->name; }
  // Within the animation's length.
  float LocalTime() const;
};
using PlaybackEntryPtr = std::shared_ptr<PlaybackEntry>;

// What a skeleton plays: tracks by index, each with its current entry. Setting an animation on a track replaces what
// it played, mixing from it over the default mix. Higher tracks are laid over lower ones. Completions and cues are
// raised after every track has moved, so a handler may set, clear or leave as it likes.
class SkeletonPlayback {
 public:
  SkeletonPlayback(std::shared_ptr<const SkeletonBlueprint> blueprint, std::shared_ptr<SkeletonMixing> mixing);
  ~SkeletonPlayback();
  SkeletonPlayback(const SkeletonPlayback&) = delete;

  const SkeletonBlueprint& Blueprint() const { return *m_Blueprint; }
  const std::shared_ptr<SkeletonMixing>& Mixing() const { return m_Mixing; }
  bool HasAnimation(std::string_view name) const { return m_Blueprint->FindAnimation(name) != nullptr; }

  // Null, and nothing changes, when there is no such animation or the track is negative.
  PlaybackEntryPtr SetAnimation(int track, std::string_view name, bool loop);
  // Null when the track plays nothing.
  PlaybackEntryPtr Current(int track) const;
  void ClearTrack(int track);
  void ClearTracks();

  float TimeScale() const { return m_TimeScale; }
  void SetTimeScale(float scale) { m_TimeScale = std::isfinite(scale) ? scale : m_TimeScale; }

  // At the end of each loop, or once at the end for an entry that does not loop.
  Event<const PlaybackEntryPtr&> Completed;
  // A named event of the animation, as its time is passed.
  Event<const PlaybackEntryPtr&, const std::string&> Cued;
  // Leaves no handler on either.
  void ClearSubscribers();

  void Update(float seconds);
  // Over the pose as it stands (reset it to the rest pose first).
  void Apply(SkeletonPose& pose) const;

 private:
  struct Notice {
    PlaybackEntryPtr entry;
    const SkeletonBlueprint::Cue* cue;  // null for a completion
  };

  void Advance(const PlaybackEntryPtr& entry, float seconds);
  void Raise();

  std::shared_ptr<const SkeletonBlueprint> m_Blueprint;
  std::shared_ptr<SkeletonMixing> m_Mixing;
  std::vector<PlaybackEntryPtr> m_Tracks;
  float m_TimeScale = 1;
  std::vector<Notice> m_Notices;
  std::vector<Notice> m_Raising;
  mutable std::unique_ptr<SkeletonPose> m_Mixed;  // what a mix blends from, kept for the next
};

}  // namespace Runtime
