#pragma once

#include <string>
#include <vector>

#include "runtime/motion/animator/animator_graph.h"
#include "runtime/motion/clips/clip_state.h"
#include "runtime/motion/mover.h"

namespace Runtime {

// What an Animator is playing, as a copy taken when asked.
struct AnimatorStateInfo {
  std::string name;
  float length = 0;          // of the state's clip, in seconds
  float normalizedTime = 0;  // in lengths, counting on through the loops
  float speed = 1;           // the state's own
  bool loop = false;

  bool IsName(std::string_view other) const { return name == other; }
};

// Plays the states of its graph on its object and those below it, one at a time, starting with the graph's default
// state. Triggers stay set until a transition takes them or they are reset. It moves in the frame's motion phase while
// enabled, and by Step at any time: Step(0) takes the transitions that are due and poses the result.
//
// A clip's events call the method of that name on each component beside the animator that has one.
class Animator final : public Mover {
 public:
  Handle<AnimatorGraph> Graph() const { return m_Graph; }
  // Starts again from the default state of the new one.
  void SetGraph(Handle<AnimatorGraph> graph);

  // Multiplies the step of every state. A value that is not finite is ignored.
  float Speed() const { return m_Speed; }
  void SetSpeed(float speed);

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;
  // Goes to that state at once, from its start. Answers whether there is one.
  bool Play(std::string_view state);
  // Scripts call it Update.
  void Step(float seconds);

  // Empty when it has no graph.
  AnimatorStateInfo CurrentStateInfo();

 private:
  REFLECTED(Animator);

  void Move(float seconds) override { Step(seconds); }

  bool Begin();
  int TriggerIndex(std::string_view name) const;
  void Enter(int state);
  // Answers whether it went somewhere.
  bool TakeTriggered();
  bool TakeEnded();
  void Advance(float seconds);

  Handle<AnimatorGraph> m_Graph;
  float m_Speed = 1;

  int m_Current = -1;
  std::vector<ClipStatePtr> m_States;  // of the graph's states, made on first entry
  std::vector<char> m_Triggers;        // one for each of the graph's triggers
  bool m_Ended = false;                // the current state's end has been passed
};

}  // namespace Runtime
