#pragma once

#include <string>

#include "runtime/scene/behaviour.h"

namespace Runtime {

// Marks the root of a model that a story shows as an actor, by the actor's id.
class PuppetActorController final : public Behaviour {
 public:
  const std::string& ActorId() const { return m_ActorId; }
  void SetActorId(std::string id) { m_ActorId = std::move(id); }

 private:
  REFLECTED(PuppetActorController);

  std::string m_ActorId;
};

}  // namespace Runtime
