#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/fablet/async_token.h"
#include "framework/fablet/engine.h"
#include "framework/fablet/resources.h"
#include "framework/fablet/state.h"

namespace Runtime {
class Camera;
class GameObject;
class RawImage;
}  // namespace Runtime

namespace Fablet {

// The story camera, which draws the engine's canvas on a layer of its own ("Story", or the default layer when the
// application names none), between the world and the game's UI.
class CameraManager final : public Service {
 public:
  static constexpr float kDepth = 0.5f;

  Runtime::Task<> InitializeServiceAsync() override;
  void DestroyService() override;

  Runtime::Handle<Runtime::Camera> Camera() const { return m_Camera; }
  int Layer() const { return m_Layer; }

 private:
  Runtime::Handle<Runtime::Camera> m_Camera;
  int m_Layer = 0;
};

// Pictures on the stage, one per id, each showing one appearance at a time: characters in front, backgrounds behind.
// An appearance is a picture at "{prefix}/{id}/{appearance}" of the providers.
class ActorManager : public Service, public IStateful, public std::enable_shared_from_this<ActorManager> {
 public:
  struct ActorState {
    std::string appearance;
    float x = 0;  // of the stage's width from its centre, -0.5 to 0.5
  };

  Runtime::Task<> InitializeServiceAsync() override;
  void ResetService() override { RemoveAllActors(); }
  void DestroyService() override { RemoveAllActors(); }

  // Shows the actor, or changes its appearance; fades in over `fadeSeconds` unless the token asks to finish.
  Runtime::Task<> ShowActorAsync(std::string id, std::string appearance, float x, float fadeSeconds, AsyncToken token);
  void RemoveActor(const std::string& id);
  void RemoveAllActors();
  bool ActorExists(std::string_view id) const { return m_Actors.contains(id); }
  std::vector<std::string> ActorIds() const;
  // Null when there is none.
  const ActorState* StateOf(std::string_view id) const;
  Runtime::Handle<Runtime::GameObject> ObjectOf(std::string_view id) const;

  void SaveState(GameStateMap& state) override;
  Runtime::Task<> LoadStateAsync(std::shared_ptr<const GameStateMap> state) override;

 protected:
  virtual const std::string& Prefix() const = 0;
  virtual const char* Container() const = 0;
  // Where and how large the picture stands.
  virtual void Place(Runtime::RawImage& image, const ActorState& state) const = 0;

 private:
  struct Actor {
    ActorState state;
    Runtime::Handle<Runtime::GameObject> object;
    Resource picture;
  };
  using Saved = std::map<std::string, ActorState, std::less<>>;

  static Runtime::Task<> Show(std::shared_ptr<ActorManager> self, std::string id, std::string appearance, float x,
                              float fadeSeconds, AsyncToken token);
  void Release(Actor& actor);

  std::map<std::string, Actor, std::less<>> m_Actors;
};

// Characters; their display names come from the text document "CharacterNames", by id.
class CharacterManager final : public ActorManager {
 public:
  static constexpr char kNamesDocument[] = "CharacterNames";

  std::string DisplayNameOf(std::string_view id) const;

 protected:
  const std::string& Prefix() const override { return Engine::Config().charactersPrefix; }
  const char* Container() const override { return "Character"; }
  void Place(Runtime::RawImage& image, const ActorState& state) const override;
};

// Backgrounds fill the stage.
class BackgroundManager final : public ActorManager {
 protected:
  const std::string& Prefix() const override { return Engine::Config().backgroundsPrefix; }
  const char* Container() const override { return "Background"; }
  void Place(Runtime::RawImage& image, const ActorState& state) const override;
};

}  // namespace Fablet
