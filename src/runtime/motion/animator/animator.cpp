/*
 * Plays the clips of a state graph on the object's transform, and moves between states on named
 * triggers or when a clip ends. A step takes triggered transitions first, then advances the clip,
 * then takes at most one transition out of an ended state. Playback starts lazily: m_Current stays
 * -1 until Begin enters the default state, which must happen before m_States is indexed. Clip
 * states are made on first entry and reused until the graph is set again.
 */
#include "runtime/motion/animator/animator.h"

#include <cmath>

#include "runtime/core/console.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace Runtime {

void Animator::SetGraph(Handle<AnimatorGraph> graph) {
  m_Graph = graph;
  // The index, clip states and flags all belong to the old graph's numbering. With -1 here, the
  // next Begin starts over in the new graph.
  m_Current = -1;
  m_States.clear();
  m_Triggers.clear();
}

void Animator::SetSpeed(float speed) {
  if (std::isfinite(speed)) m_Speed = speed;
}

int Animator::TriggerIndex(std::string_view name) const {
  if (!m_Graph) return -1;
  const std::vector<std::string>& triggers = m_Graph->Triggers();
  const auto found = std::ranges::find(triggers, name);
  return found == triggers.end() ? -1 : static_cast<int>(found - triggers.begin());
}

// A trigger that no transition waits for would never be taken, so it is not kept.
void Animator::SetTrigger(std::string_view name) {
  const int index = TriggerIndex(name);
  if (index < 0) return;
  // The flags stay empty until a first trigger is set, which is why the other methods check the
  // size. Flags already set survive the resize.
  m_Triggers.resize(m_Graph->Triggers().size());
  m_Triggers[index] = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const int index = TriggerIndex(name);
  if (index >= 0 && static_cast<size_t>(index) < m_Triggers.size()) m_Triggers[index] = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
  const int index = TriggerIndex(name);
  return index >= 0 && static_cast<size_t>(index) < m_Triggers.size() && m_Triggers[index];
}

bool Animator::Play(std::string_view state) {
  // Begin comes first because it sizes m_States, which Enter indexes. With an unknown name, the
  // default state may therefore have been entered although the answer is false.
  if (!Begin()) return false;
  const int index = m_Graph->FindState(state);
  if (index < 0) return false;
  Enter(index);
  return true;
}

void Animator::Step(float seconds) {
  if (!Begin()) return;
  // The negated comparison also catches NaN. A step of 0 still takes transitions and poses the
  // clip.
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 0;
  TakeTriggered();
  Advance(seconds);
  // The next state shows its first pose in the frame in which the last one ended.
  if (TakeEnded()) Advance(0);
}

AnimatorStateInfo Animator::CurrentStateInfo() {
  if (!Begin()) return {};
  const AnimatorGraph::State& state = m_Graph->States()[m_Current];
  const ClipState* playing = m_States[m_Current].get();
  if (!playing) return {.name = state.name, .normalizedTime = 1, .speed = state.speed};
  return {.name = state.name,
          .length = playing->Length(),
          .normalizedTime = playing->NormalizedTime(),
          .speed = state.speed,
          .loop = playing->IsLooping()};
}

bool Animator::Begin() {
  if (!m_Graph) return false;
  if (m_Current >= 0) return true;
  m_States.assign(m_Graph->States().size(), nullptr);
  Enter(m_Graph->DefaultState());
  return true;
}

// Entering the current state again restarts its clip, as Stop runs before Start even on a reused
// clip state.
void Animator::Enter(int index) {
  const AnimatorGraph::State& state = m_Graph->States()[index];
  m_Current = index;
  m_Ended = false;
  ClipStatePtr& playing = m_States[index];
  if (!playing && state.clip) playing = std::make_shared<ClipState>(*state.clip, state.wrap);
  if (!playing) return;
  playing->Stop();
  playing->SetSpeed(state.speed);
  playing->Start();
}

// Each transition may be taken once in a step, so that triggers that lead round in a circle end.
bool Animator::TakeTriggered() {
  bool moved = false;
  const std::vector<AnimatorGraph::Transition>& transitions = m_Graph->Transitions();
  for (size_t taken = 0; taken < transitions.size(); ++taken) {
    const auto due = std::ranges::find_if(transitions, [&](const AnimatorGraph::Transition& transition) {
      // A negative `from` matches every current state. Transitions without a trigger are left to
      // TakeEnded.
      if (transition.trigger.empty() || (transition.from != m_Current && transition.from >= 0)) return false;
      const int trigger = TriggerIndex(transition.trigger);
      // An index of -1 becomes the largest size_t, so the one comparison rejects both unknown
      // names and flags not yet allocated.
      return static_cast<size_t>(trigger) < m_Triggers.size() && m_Triggers[trigger];
    });
    if (due == transitions.end()) break;
    // Taking the transition uses up the trigger, so a second transition waiting for the same name
    // does not follow in this step.
    m_Triggers[TriggerIndex(due->trigger)] = false;
    Enter(due->to);
    moved = true;
  }
  return moved;
}

bool Animator::TakeEnded() {
  if (!m_Ended) return false;
  for (const AnimatorGraph::Transition& transition : m_Graph->Transitions()) {
    // The first match in the graph's order wins. A negative `from` never matches here, since
    // m_Current is at least 0.
    if (transition.trigger.empty() && transition.from == m_Current) {
      Enter(transition.to);
      return true;
    }
  }
  return false;
}

void Animator::Advance(float seconds) {
  ClipState* playing = m_States[m_Current].get();
  // A state without a clip ends at once, so a step can pass through it. Several in a row take one
  // step each, because Step calls TakeEnded once.
  if (!playing || !playing->GetClip()) {
    m_Ended = true;
    return;
  }
  // Both are noted before the clip advances. Once either differs, or the object is dying, the cues
  // that remain are dropped.
  const int state = m_Current;
  const unsigned jumps = playing->m_Jumps;
  const auto cues = playing->Advance(seconds * m_Speed);
  playing->Pose(*GetTransform());
  // Once set, the end holds until Enter clears it.
  m_Ended = m_Ended || !playing->IsEnabled() || playing->IsAtEnd();
  for (const Clip::Cue* cue : cues) {
    if (m_Current != state || playing->m_Jumps != jumps || IsDying()) return;
    Guarded([&] { SendCue(*this, *cue, playing->Name()); });
  }
}

REFLECT(AnimatorStateInfo, type) {
  type.ReadOnly("name", &AnimatorStateInfo::name);
  type.ReadOnly("length", &AnimatorStateInfo::length);
  type.ReadOnly("normalizedTime", &AnimatorStateInfo::normalizedTime);
  type.ReadOnly("speed", &AnimatorStateInfo::speed);
  type.ReadOnly("loop", &AnimatorStateInfo::loop);
  type.Method("IsName", &AnimatorStateInfo::IsName);
}

REFLECT(Animator, type) {
  // The current state and set triggers are not among the saved fields.
  type.Saved("m_Graph", &Animator::m_Graph);
  type.Saved("m_Speed", &Animator::m_Speed);
  type.Property("Graph", &Animator::Graph, &Animator::SetGraph);
  type.Property("Speed", &Animator::Speed, &Animator::SetSpeed);
  type.Method("SetTrigger", &Animator::SetTrigger);
  type.Method("ResetTrigger", &Animator::ResetTrigger);
  type.Method("IsTriggerSet", &Animator::IsTriggerSet);
  type.Method("Play", &Animator::Play);
  type.Method("Update", &Animator::Step);
  type.Method("GetCurrentStateInfo", &Animator::CurrentStateInfo);
}

}  // namespace Runtime
