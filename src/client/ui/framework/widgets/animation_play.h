#pragma once

#include <string>

#include "runtime/scene/behaviour.h"

namespace Runtime {
class ClipPlayer;
}

namespace Engine {

class LuaUIForm;

// Plays its clip whenever it is enabled, and closes the form that it belongs to when the clip has ended.
class AnimationPlay final : public Runtime::Behaviour {
 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  REFLECTED(AnimationPlay);

  static Runtime::Routine EndWait(Runtime::Handle<AnimationPlay> player, std::string clipName);

  Runtime::Handle<Runtime::ClipPlayer> m_Animation;
  std::string animationName;
  Runtime::Handle<LuaUIForm> luaUIForm;
};

}  // namespace Engine
