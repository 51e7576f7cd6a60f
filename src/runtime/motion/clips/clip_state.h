#pragma once

#include <memory>

#include "runtime/motion/clips/clip.h"

namespace Runtime {

class Component;
class Transform;

// How far one clip has got on one ClipPlayer, which makes it. It may be kept after the player or the clip is gone.
class ClipState {
 public:
  ClipState(Clip& clip, ClipWrap wrap);

  const std::string& Name() const { return m_Name; }
  Handle<Clip> GetClip() const { return m_Clip; }
  float Length() const { return m_Length; }

  // Counts on through the loops. A clip that has played once to its end stays there until it is played, rewound or
  // stopped. A write of something that is not finite is ignored.
  float Time() const { return static_cast<float>(m_Time); }
  void SetTime(float seconds);
  // In lengths; 1 for a clip without a length.
  float NormalizedTime() const { return m_Length > 0 ? static_cast<float>(m_Time / m_Length) : 1; }
  void SetNormalizedTime(float lengths) { SetTime(lengths * m_Length); }
  // Negative plays backwards.
  float Speed() const { return m_Speed; }
  void SetSpeed(float speed);

  ClipWrap WrapMode() const { return m_Wrap; }
  void SetWrapMode(ClipWrap wrap);
  bool IsLooping() const { return m_Wrap == ClipWrap::Loop || m_Wrap == ClipWrap::PingPong; }

  // An enabled state is playing: it advances, and poses the objects.
  bool IsEnabled() const { return m_Enabled; }
  void SetEnabled(bool enabled) { m_Enabled = enabled; }

 private:
  friend class ClipPlayer;
  friend class Animator;

  void Start();
  void Stop();
  // Answers the cues that it has passed, in that order.
  std::vector<const Clip::Cue*> Advance(float seconds);
  void Pose(Transform& root);

  bool IsAtEnd() const { return m_Speed < 0 ? m_Time <= 0 : m_Time >= m_Length; }
  float TimeInClip() const;
  std::vector<const Clip::Cue*> CuesBetween(double from, double to, bool includeEnd) const;

  Handle<Clip> m_Clip;
  std::string m_Name;
  float m_Length;
  double m_Time = 0;
  float m_Speed = 1;
  ClipWrap m_Wrap = ClipWrap::Once;
  bool m_Enabled = false;
  bool m_Interrupted = false;             // it was playing when its player was disabled
  unsigned m_Jumps = 0;                   // how often its time has been set
  std::vector<Handle<Object>> m_Targets;  // of the clip's tracks, as far as they have been found
};

using ClipStatePtr = std::shared_ptr<ClipState>;

// Calls the cue's method on each component beside `player` that has one, and reports a cue that nobody heard.
void SendCue(const Component& player, const Clip::Cue& cue, std::string_view clip);

}  // namespace Runtime
