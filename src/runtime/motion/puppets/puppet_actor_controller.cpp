/*
 * Registers the actor's id with reflection, as a saved field and as a property through its
 * accessors.
 */
#include "runtime/motion/puppets/puppet_actor_controller.h"

#include "runtime/reflect/reflect.h"

namespace Runtime {

REFLECT(PuppetActorController, type) {
  type.SavedAndField("m_ActorId", &PuppetActorController::m_ActorId);
  type.Property("ActorId", &PuppetActorController::ActorId, &PuppetActorController::SetActorId);
}

}  // namespace Runtime
