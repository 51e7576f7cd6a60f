#pragma once

#include "runtime/motion/puppets/puppet.h"

namespace Runtime {

// What a puppet's look follows: its position in the world.
class PuppetLookTarget final : public Behaviour {
 private:
  REFLECTED(PuppetLookTarget);
};

// Turns a puppet's head, eyes and body towards a target, as seen from a centre, with a damping that takes the edge off
// sudden moves. The turn is added to what the clips show.
class PuppetLook final : public Behaviour, public IPuppetDriver {
 public:
  Handle<PuppetLookTarget> Target() const { return m_Target; }
  void SetTarget(Handle<PuppetLookTarget> target) { m_Target = target; }
  Handle<Transform> Center() const { return m_Center; }
  void SetCenter(Handle<Transform> center) { m_Center = center; }
  // From -1 to 1 on each axis, as damped.
  Vector2 Direction() const { return m_Direction; }

  void Drive(Puppet& puppet, float seconds) override;

 private:
  REFLECTED(PuppetLook);

  Handle<PuppetLookTarget> m_Target;
  Handle<Transform> m_Center;
  float m_Damping = 0.15f;  // seconds to cover most of the way
  Vector2 m_Direction;
};

}  // namespace Runtime
