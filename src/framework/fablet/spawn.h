#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/fablet/async_token.h"
#include "framework/fablet/engine.h"
#include "runtime/scene/task.h"

namespace Runtime {
class GameObject;
}

namespace Fablet {

// An effect that takes the texts its spawn and destroy commands give.
class ISpawnParameters {
 public:
  virtual ~ISpawnParameters() = default;

  virtual void SetSpawnParameters(std::vector<std::string> parameters, bool asap) = 0;
  virtual void SetDestroyParameters(std::vector<std::string> parameters) = 0;
};

// An effect whose coming and going the engine awaits; a token that asks to finish wants it done at once.
class IAwaitableSpawn {
 public:
  virtual ~IAwaitableSpawn() = default;

  virtual Runtime::Task<> AwaitSpawn(AsyncToken token) = 0;
  virtual Runtime::Task<> AwaitDestroy(AsyncToken token) = 0;
};

// Effects made from the templates at "{spawn prefix}/{name}", under the engine's root, one of each name.
class SpawnManager final : public Service {
 public:
  void ResetService() override { DestroyAll(); }
  void DestroyService() override { DestroyAll(); }

  Runtime::Task<> SpawnAsync(std::string name, std::vector<std::string> parameters, AsyncToken token);
  Runtime::Task<> DestroySpawnedAsync(std::string name, std::vector<std::string> parameters, AsyncToken token);
  Runtime::Handle<Runtime::GameObject> GetSpawned(std::string_view name) const;
  void DestroyAll();

 private:
  std::map<std::string, Runtime::Handle<Runtime::GameObject>, std::less<>> m_Spawned;
};

}  // namespace Fablet
