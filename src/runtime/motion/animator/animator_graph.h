#pragma once

#include <string>
#include <vector>

#include "runtime/motion/clips/clip.h"

namespace Runtime {

class AssetResolver;

// The states of an Animator and the ways between them: each state plays one clip, and a transition leaves a state when
// a trigger is set or when its clip has reached its end. An asset (docs/formats/animator.md), shared by the animators
// that use it.
class AnimatorGraph final : public Object {
 public:
  struct State {
    std::string name;
    Handle<Clip> clip;
    float speed = 1;
    ClipWrap wrap = ClipWrap::Default;  // as the clip says
  };
  struct Transition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;
    int to = 0;
    std::string trigger;  // empty: taken when the state's clip reaches its end
  };

  static Handle<AnimatorGraph> Read(const JsonNode& document, AssetResolver& assets);

  const std::vector<State>& States() const { return m_States; }
  const std::vector<Transition>& Transitions() const { return m_Transitions; }
  // The names of every trigger that some transition waits for, each once.
  const std::vector<std::string>& Triggers() const { return m_Triggers; }
  int DefaultState() const { return m_Default; }
  // -1 when there is none of that name.
  int FindState(std::string_view name) const;
  // The clips of the states, each once, in the order of the states.
  std::vector<Handle<Clip>> Clips() const;

 private:
  std::vector<State> m_States;
  std::vector<Transition> m_Transitions;
  std::vector<std::string> m_Triggers;
  int m_Default = 0;
};

}  // namespace Runtime
