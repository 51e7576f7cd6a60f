#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "client/foundation/game_enums.h"
#include "framework/events/event_component.h"
#include "runtime/core/maths/vector.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class ClipPlayer;
class Image;
class Sprite;
}  // namespace Runtime

namespace Engine {
class UIText;
}

namespace GamePlay {

class BattleText;

// Takes texts back when they are done. The texts' manager is one.
class IBattleTextHost {
 public:
  virtual void Recycle(Runtime::Handle<BattleText> battleText) = 0;

 protected:
  ~IBattleTextHost() = default;
};

// A number or a word that floats up from a unit for the length of its clip, then goes back to its host. It follows
// the battle's pause and resume while it shows.
class BattleText : public Runtime::Behaviour {
 public:
  using Type = GameEnums::BattleTextType;

  Type GetType() const { return m_Type; }
  bool IsCritical() const { return m_IsCritical; }
  void SetCritical(bool critical) { m_IsCritical = critical; }
  bool IsRecycled() const { return m_Recycled; }
  void SetRecycled(bool recycled) { m_Recycled = recycled; }

  // At the canvas place of a world point, with a little jitter; straight back to the host when it is out of view.
  void Show(float x, float y, float z, int intValue);
  void Show(float x, float y, float z, std::string text);
  void ShowImage(float x, float y, float z, Runtime::Handle<Runtime::Sprite> sprite);
  void ShowSprite(Runtime::Handle<Runtime::Sprite> sprite);
  void Pause();
  void Resume();
  // Where it starts above the point it is shown at.
  Runtime::Vector3 GetInitPrefix() const;

  // The host is an object that takes texts back; anything else leaves the text without one.
  virtual void Init(Runtime::Handle<Runtime::Object> host);
  virtual void OnInit() {}
  virtual void OnShow(const std::string& value);
  virtual void OnHide();

 protected:
  void Awake() override;
  void OnDestroy() override;

  Type m_Type = Type::UnDefined;
  Runtime::Handle<Engine::UIText> m_Text;
  Runtime::Handle<Runtime::Image> m_Image;

 private:
  REFLECTED(BattleText);

  void Update() override;

  // Shown as a text when `content` holds one, else as the sprite.
  void ShowAt(Runtime::Vector3 point, const std::variant<std::string, Runtime::Handle<Runtime::Sprite>>& content);
  void ReturnToHost();
  void PlayFromStart();
  void OnBattlePaused(const Runtime::Value&, const std::shared_ptr<Framework::EventArgs>&);
  void OnBattleResumed(const Runtime::Value&, const std::shared_ptr<Framework::EventArgs>&);
  void Listen();

  Runtime::Handle<Runtime::Object> m_Host;
  Runtime::Handle<Runtime::ClipPlayer> m_Animation;
  std::string m_AnimName;
  bool m_Recycled = false;
  // Whether the two events reach it. The handlers stay with the event component from the first show on, and hear
  // nothing while this is false: a show and a hide then cost no allocation.
  bool m_IsSubscribed = false;
  bool m_Listening = false;
  Framework::EventHandler m_PausedHandler;
  Framework::EventHandler m_ResumedHandler;
  bool m_IsCritical = false;
};

enum class ArtImageType { Digit, Crit, Plus, Dec };

// One place of an art number.
struct ArtImage {
  Runtime::Handle<Runtime::Image> Image;
  ArtImageType Type = ArtImageType::Digit;
};

// A number drawn character by character with the sprites of an atlas: the prefix of its type and the character.
class BattleArtNumber final : public BattleText {
 public:
  void OnInit() override;
  // Refuses what is not a decimal integer.
  void OnShow(const std::string& value) override;

  const std::string& SpritePrefix() const { return m_SpritePrefix; }

 private:
  REFLECTED(BattleArtNumber);

  Runtime::Handle<Runtime::Sprite> SpriteNamed(const std::string& name);

  std::string m_Atlas = "Assets/Main/SpriteAtlas/Battle.png";
  std::string m_SpritePrefix;
  std::vector<ArtImage> m_Images;
  // By name, a missing sprite as null. A short list that keeps room for every character of a number, so that a text
  // that has shown them all allocates nothing.
  std::vector<std::pair<std::string, Runtime::Handle<Runtime::Sprite>>> m_SpriteCache;
};

// A status word. It shows the text that it is given, as a plain battle text does.
class BattleLocalizedImage final : public BattleText {
 public:
  void Init(Runtime::Handle<Runtime::Object> host) override { BattleText::Init(host); }

 private:
  REFLECTED(BattleLocalizedImage);
};

}  // namespace GamePlay
