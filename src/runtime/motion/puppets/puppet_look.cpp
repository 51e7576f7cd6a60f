/*
 * Turns the place of a target, as seen from a centre, into a damped direction and adds it to the
 * puppet's working values. The direction is kept between calls, so it eases towards each new goal,
 * and back to the middle when the target or the centre is gone.
 */
#include "runtime/motion/puppets/puppet_look.h"

#include <cmath>

#include "runtime/reflect/reflect.h"
#include "runtime/scene/transform.h"

namespace Runtime {
namespace {

// The parameters that a look turns, and how far at the edge of its range.
constexpr struct {
  std::string_view parameter;
  Vector2 reach;
} kTurned[] = {
    {"ParamAngleX", {30, 0}},  {"ParamAngleY", {0, 30}},  {"ParamBodyAngleX", {10, 0}},
    {"ParamEyeBallX", {1, 0}}, {"ParamEyeBallY", {0, 1}},
};
constexpr float kWidestTurn = 45;  // degrees off the centre's forward, for the edge of the range

}  // namespace

void PuppetLook::Drive(Puppet& puppet, float seconds) {
  Vector2 goal;
  if (m_Target && m_Center) {
    const Vector3 seen = m_Center->InverseTransformPoint(m_Target->GetTransform()->Position());
    // Depth counts by its size alone, so a target behind the centre turns the look as one in front
    // would.
    const float ahead = std::max(std::abs(seen.z), 1e-4f);
    goal = {std::clamp(std::atan2(seen.x, ahead) * 57.29578f / kWidestTurn, -1.0f, 1.0f),
            std::clamp(std::atan2(seen.y, ahead) * 57.29578f / kWidestTurn, -1.0f, 1.0f)};
  }
  // The exponential makes the easing independent of the frame rate: two steps of 0.05 seconds
  // cover as much as one of 0.1. After m_Damping seconds about 63% of the way is done.
  const float share = m_Damping > 0 ? 1 - std::exp(-seconds / m_Damping) : 1;
  m_Direction = m_Direction + (goal - m_Direction) * share;
  for (const auto& [parameter, reach] : kTurned) {
    const int index = puppet.ParameterIndex(parameter);
    // Halfway to the right edge, x is 0.5 and ParamAngleX gains 15.
    if (index >= 0) puppet.Working(index) += m_Direction.x * reach.x + m_Direction.y * reach.y;
  }
}

REFLECT(PuppetLookTarget, type) {}

REFLECT(PuppetLook, type) {
  type.Saved("m_Target", &PuppetLook::m_Target);
  type.Saved("m_Center", &PuppetLook::m_Center);
  type.Saved("m_Damping", &PuppetLook::m_Damping);
  type.Property("Target", &PuppetLook::Target, &PuppetLook::SetTarget);
  type.Property("Center", &PuppetLook::Center, &PuppetLook::SetCenter);
}

}  // namespace Runtime
