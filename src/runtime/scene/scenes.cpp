#include "runtime/scene/scenes.h"

#include <algorithm>

#include "runtime/assets/builtin_resources.h"
#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/scene/template.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"

namespace Runtime {
namespace {

struct SceneNames {
  std::string first;
  std::string current;
  std::optional<std::string> pending;
};

SceneNames& Names() { return Immortal<SceneNames>(); }

// Components and children go with their owners.
bool StandsAlone(const Handle<Object>& object) {
  const auto node = object.As<GameObject>();
  const auto component = object.As<Component>();
  return node ? !node->GetTransform()->Parent() : !component || !component->GetGameObject();
}

// Scene objects first, so that their hooks still find the assets. Answers whether there was anything.
bool DestroyAll(bool survivorsToo) {
  auto objects = Object::AllLive();
  std::erase_if(objects,
                [&](const auto& each) { return !StandsAlone(each) || (each->SurvivesSceneLoad() && !survivorsToo); });
  std::ranges::sort(objects, {}, [](const Handle<Object>& each) { return std::pair(!each.As<GameObject>(), each); });
  DestroyTogether(objects);
  Object::FinishDestruction();
  return !objects.empty();
}

// Destroy hooks may make new objects, but not for ever.
void DestroyUntilNoneIsLeft(bool survivorsToo) {
  constexpr int kMostRounds = 8;
  for (int round = 0; round < kMostRounds && DestroyAll(survivorsToo);) ++round;
}

Handle<GameObject> ReadScene(const std::string& name) {
  const auto scene = BuiltinResources::Load<GameObject>("Scenes/" + name + ".scene");
  if (!scene) throw Error("The application has no scene '{}'.", name);
  return scene;
}

void Enter(const GameObject& scene, std::string name) {
  Names().current = std::move(name);
  Time::MarkSceneLoad();
  InstantiateScene(scene);
}

}  // namespace

void Scenes::Load(std::string name) { Names().pending = std::move(name); }

void Scenes::Restart() { Load(Names().first); }

const std::string& Scenes::CurrentName() { return Names().current; }

void Scenes::LoadFirst(std::string name) {
  Names().first = name;
  Enter(*ReadScene(name), name);
}

void Scenes::FinishPendingLoad() {
  const auto name = std::exchange(Names().pending, std::nullopt);
  if (!name) return;
  Guarded([&] {
    // Read first: a scene that cannot be leaves the current one standing. An application may also have none.
    const auto scene = name->empty() ? nullptr : ReadScene(*name);
    DestroyUntilNoneIsLeft(false);
    if (scene) Enter(*scene, *name);
  });
}

void Scenes::DestroyEverything() {
  DestroyUntilNoneIsLeft(false);
  DestroyUntilNoneIsLeft(true);
}

ExtraScene::ExtraScene(const GameObject& scene) : m_Roots(InstantiateScene(scene)) { SetName(scene.Name()); }

void ExtraScene::Dismantle(Teardown& teardown) {
  for (const auto& root : m_Roots) {
    if (root && StandsAlone(root) && !root->SurvivesSceneLoad()) teardown.Add(*root);
  }
}

}  // namespace Runtime
