#pragma once

#include <string>

#include "runtime/scene/behaviour.h"

namespace Engine {

// Starts the scripts in a scene that has no procedures to do it, a showcase for one, and then hands the scene to a
// module of its own: `require(m_Module).Start(root)`, with the object that this sits on.
class LuaSceneScript final : public Runtime::Behaviour {
 private:
  REFLECTED(LuaSceneScript);

  void Start() override;
  void StartScripts();
  void RunModule();

  std::string m_Module;
};

}  // namespace Engine
