#pragma once

#include "runtime/scene/behaviour.h"

namespace Runtime {

// The base of the behaviours that move in the frame's motion phase: after the updates, routines and tweens, and before
// the late updates, which so see the finished pose.
class Mover : public Behaviour {
 public:
  // For the frame loop.
  static void MoveAll();
  static void SettleAll();

 protected:
  void OnEnable() override;

  // In scaled time.
  virtual void Move(float seconds) = 0;
  // After the late updates, for what has been started since the move.
  virtual void Settle() {}
  // In place of the first move that it misses for being disabled.
  virtual void Rest() {}

 private:
  bool m_Moving = false;
};

}  // namespace Runtime
