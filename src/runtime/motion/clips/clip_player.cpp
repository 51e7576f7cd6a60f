/*
 * Drives a set of ClipStates over the player's objects, one state for each clip name. Each Move
 * advances the enabled states, poses the objects and then sends the cues that were passed, so
 * event code sees the new pose. Play can also come after the frame's move, and m_PoseIsStale then
 * makes Settle show the first pose. Disabling only marks the playing states, and StopInterrupted
 * stops the marked ones later.
 */
#include "runtime/motion/clips/clip_player.h"

#include "runtime/core/console.h"
#include "runtime/reflect/reflect.h"
#include "runtime/reflect/saved_event.h"
#include "runtime/scene/transform.h"

namespace Runtime {

const std::vector<ClipStatePtr>& ClipPlayer::States() const {
  // An empty list means not made yet, so the getters build it on demand. Clips with the same name
  // share the state of the first, and m_Clip comes last unless m_Clips already has its name.
  if (!m_States.empty()) return m_States;
  const auto add = [&](Handle<Clip> clip) {
    if (clip && std::ranges::count(m_States, clip->Name(), &ClipState::Name) == 0) {
      m_States.push_back(std::make_shared<ClipState>(*clip, m_WrapMode));
    }
  };
  std::ranges::for_each(m_Clips, add);
  add(m_Clip);
  return m_States;
}

ClipStatePtr ClipPlayer::GetState(std::string_view name) const {
  // States() fills and returns m_States itself, so comparing with its end below is valid.
  const auto found = std::ranges::find(States(), name, &ClipState::Name);
  return found == m_States.end() ? nullptr : *found;
}

bool ClipPlayer::Play(std::string_view name) {
  const ClipStatePtr wanted = GetState(name);
  if (!wanted) return false;
  // Has to come before Start, which leaves an enabled state running: a clip interrupted by
  // disabling would otherwise go on from where it was.
  StopInterrupted();
  for (const ClipStatePtr& state : m_States) state == wanted ? state->Start() : state->Stop();
  m_PoseIsStale = true;
  return true;
}

void ClipPlayer::Stop(std::string_view name) {
  if (const ClipStatePtr state = GetState(name)) state->Stop();
}

void ClipPlayer::StopAll() {
  for (const ClipStatePtr& state : m_States) state->Stop();
}

void ClipPlayer::Rewind(std::string_view name) {
  if (const ClipStatePtr state = GetState(name)) state->SetTime(0);
}

void ClipPlayer::RewindAll() {
  for (const ClipStatePtr& state : m_States) state->SetTime(0);
}

void ClipPlayer::Sample() {
  m_PoseIsStale = false;
  for (const ClipStatePtr& state : m_States) {
    // IsDying is asked again for each state, because posing one runs hooks of other components.
    if (state->IsEnabled() && !IsDying()) state->Pose(*GetTransform());
  }
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  const ClipStatePtr state = GetState(name);
  return state && state->IsEnabled();
}

bool ClipPlayer::IsPlayingAny() const { return std::ranges::any_of(m_States, &ClipState::IsEnabled); }

void ClipPlayer::SetWrapMode(ClipWrap wrap) {
  m_WrapMode = wrap;
  for (const ClipStatePtr& state : m_States) state->SetWrapMode(wrap);
}

void ClipPlayer::OnEnable() {
  Mover::OnEnable();
  // Clears what was playing before the disable, so that IsPlayingAny sees only states enabled
  // since then, and these keep the default clip from starting.
  StopInterrupted();
  if (m_PlayAutomatically && !IsPlayingAny()) PlayDefault();
}

void ClipPlayer::OnDisable() {
  // The states stay enabled here. Stop clears the mark along with the enabled flag.
  for (const ClipStatePtr& state : m_States) state->m_Interrupted = state->IsEnabled();
}

void ClipPlayer::StopInterrupted() {
  for (const ClipStatePtr& state : m_States) {
    if (state->m_Interrupted) state->Stop();
  }
}

// A clip that was started too late for this frame's move still shows its first pose in it.
void ClipPlayer::Settle() {
  if (m_PoseIsStale) Sample();
}

void ClipPlayer::Move(float seconds) {
  // Cleared first, so that if it is set during the loop, an event has called Play.
  m_PoseIsStale = false;
  // Once an event has started another clip, that one waits for the next frame.
  for (size_t i = 0; i < m_States.size() && IsActiveAndEnabled() && !m_PoseIsStale; ++i) {
    if (m_States[i]->IsEnabled()) Advance(*m_States[i], seconds);
  }
}

void ClipPlayer::Advance(ClipState& state, float seconds) {
  if (!state.GetClip()) return state.Stop();
  // SetTime counts a jump, also when called by Stop or by a restart. If the first of three passed
  // cues stops the clip, the count differs and the other two are dropped, as they belong to a
  // playback that is over.
  const unsigned jumps = state.m_Jumps;
  const auto cues = state.Advance(seconds);
  state.Pose(*GetTransform());
  for (const Clip::Cue* cue : cues) {
    if (state.m_Jumps != jumps || IsDying()) return;
    Guarded([&] { SendCue(*this, *cue, state.Name()); });
  }
}

void SendCue(const Component& player, const Clip::Cue& cue, std::string_view clip) {
  bool received = false;
  // Goes through a copy of the list, since a called method may add or remove components, and tests
  // each handle in case one is gone by its turn. The |= still calls the remaining components after
  // one has received the cue.
  for (const Handle<Component>& component : std::vector(player.GetGameObject()->Components())) {
    if (component) received |= CallByName(*component, cue.method, cue.argument);
  }
  if (!received) {
    Console::Error(
        fmt::format("The event \"{}\" of the clip \"{}\" has no receiver on \"{}\".", cue.method, clip, player.Name()));
  }
}

REFLECT(ClipPlayer, type) {
  type.Saved("m_Clip", &ClipPlayer::m_Clip);
  type.Saved("m_Clips", &ClipPlayer::m_Clips);
  type.SavedAndField("m_PlayAutomatically", "PlayAutomatically", &ClipPlayer::m_PlayAutomatically);
  type.Saved("m_WrapMode", &ClipPlayer::m_WrapMode);
  type.Property("WrapMode", &ClipPlayer::WrapMode, &ClipPlayer::SetWrapMode);
  type.Property("Clip", &ClipPlayer::DefaultClip);
  type.Property("States", [](const ClipPlayer& player) { return player.States(); });
  type.Method("GetState", &ClipPlayer::GetState);
  type.Method("Play", &ClipPlayer::Play);
  type.Method("Play", &ClipPlayer::PlayDefault);
  type.Method("Stop", &ClipPlayer::Stop);
  type.Method("Stop", &ClipPlayer::StopAll);
  type.Method("Rewind", &ClipPlayer::Rewind);
  type.Method("Rewind", &ClipPlayer::RewindAll);
  type.Method("IsPlaying", &ClipPlayer::IsPlaying);
  type.Method("IsPlaying", &ClipPlayer::IsPlayingAny);
  type.Method("Sample", &ClipPlayer::Sample);
}

}  // namespace Runtime
