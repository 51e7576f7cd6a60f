#pragma once

#include "runtime/motion/clips/clip_state.h"
#include "runtime/motion/mover.h"

namespace Runtime {

// Plays clips on its object and those below it, one at a time unless states are enabled by hand. A clip's events call
// the method of that name on each component beside the player that has one.
//
// Disabling stops the clips, though only after the disable hooks, so that neighbours can still see what was playing.
class ClipPlayer final : public Mover {
 public:
  // One for each clip, under its name and in the template's order.
  const std::vector<ClipStatePtr>& States() const;
  // Null when there is none.
  ClipStatePtr GetState(std::string_view name) const;
  Handle<Clip> DefaultClip() const { return m_Clip; }

  // Stops the others. A clip that is playing goes on, and one that has ended starts again. Answers whether there is
  // such a clip.
  bool Play(std::string_view name);
  bool PlayDefault() { return m_Clip && Play(m_Clip->Name()); }
  // Stopping also rewinds. Neither changes the pose.
  void Stop(std::string_view name);
  void StopAll();
  void Rewind(std::string_view name);
  void RewindAll();
  // Poses the objects as the enabled states say, without events.
  void Sample();

  bool IsPlaying(std::string_view name) const;
  bool IsPlayingAny() const;

  // Setting it sets that of every state.
  ClipWrap WrapMode() const { return m_WrapMode; }
  void SetWrapMode(ClipWrap wrap);

 private:
  REFLECTED(ClipPlayer);

  void OnEnable() override;
  void OnDisable() override;
  void Move(float seconds) override;
  void Settle() override;
  void Rest() override { StopInterrupted(); }

  void StopInterrupted();
  void Advance(ClipState& state, float seconds);

  Handle<Clip> m_Clip;
  std::vector<Handle<Clip>> m_Clips;
  bool m_PlayAutomatically = false;
  ClipWrap m_WrapMode = ClipWrap::Default;

  mutable std::vector<ClipStatePtr> m_States;  // made on first need, which may come before it wakes
  bool m_PoseIsStale = false;
};

}  // namespace Runtime
