#include "client/story/fablet_component.h"

#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;

void FabletComponent::Initialize(Action callback) {
  m_Initialized = true;
  if (callback) callback();
}

REFLECT(FabletComponent, type) {
  type.Method("Initialize", &FabletComponent::Initialize);
  type.Property("IsInitialized", &FabletComponent::IsInitialized);
}

}  // namespace GamePlay
