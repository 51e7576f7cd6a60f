#pragma once

#include <string>
#include <vector>

#include "runtime/scene/game_object.h"

// Scenes are the built-in files Scenes/NAME.scene that the setting `scenes` lists, and extra ones from any template.
namespace Runtime {

namespace Scenes {

// After this frame: destroys every object that is not marked to survive, then loads the named scene.
void Load(std::string name);
// The same for the scene that the application started with.
void Restart();
const std::string& CurrentName();

// For the frame loop. The first load throws when the scene cannot be read.
void LoadFirst(std::string name);
void FinishPendingLoad();
void DestroyEverything();

}  // namespace Scenes

// A scene beside the current one. Destroying this unloads it: those of its roots that are still roots are destroyed.
class ExtraScene final : public Object {
 public:
  explicit ExtraScene(const GameObject& scene);

  const std::vector<Handle<GameObject>>& Roots() const { return m_Roots; }

 private:
  void Dismantle(Teardown& teardown) override;

  std::vector<Handle<GameObject>> m_Roots;
};

}  // namespace Runtime
