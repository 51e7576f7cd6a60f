#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/scene/task.h"

namespace Fablet {

// What an engine is set up with (docs/formats/story-settings.md). Paths are engine resource paths, which providers
// resolve; a prefix is the folder of one kind of resource.
struct Configuration {
  static constexpr char kSettingsAsset[] = "Assets/Main/Fablet/Settings.json";

  // Printers.
  bool revealInstantly = false;
  float revealDelay = 0.03f;  // seconds a character
  std::string defaultPrinter = "Dialogue";
  // Scripts.
  std::string scriptsPrefix = "Scripts";
  std::string startGameScript;
  std::string titleScript;
  // Script player.
  float autoPlayDelay = 0;  // seconds after a line is shown, on top of its length
  // Text.
  std::string textPrefix = "Text";
  std::string sourceLocale = "en";
  std::vector<std::string> locales = {"en", "hk", "ja", "zh"};
  // UIs: the templates made when the engine starts, under the UI prefix.
  bool hasUI = true;
  std::string uiPrefix = "UI";
  std::string fontPrefix = "Fonts";
  std::vector<std::string> uis;
  // Actors.
  bool hasCharacters = true;
  std::string charactersPrefix = "Characters";
  std::string avatarsPrefix = "Avatars";
  std::string backgroundsPrefix = "Backgrounds";
  float backgroundDepth = 100;  // a background's z; characters stand in front of it
  // Sounds and spawned effects.
  std::string audioPrefix = "Audio";
  std::string spawnPrefix = "Spawn";
  // Resource providers, by the reflected name of their class, asked in this order.
  std::vector<std::string> providers;

  // Throws an Error that names `source` and the place.
  static Configuration Parse(std::string_view json, std::string_view source);
};

class IConfigurationProvider {
 public:
  virtual ~IConfigurationProvider() = default;

  virtual Runtime::Task<Configuration> LoadAsync() = 0;
};

// The settings asset, read through the framework's resource component.
class SettingsConfigurationProvider final : public IConfigurationProvider {
 public:
  Runtime::Task<Configuration> LoadAsync() override;
};

// A configuration that the host already has.
class FixedConfigurationProvider final : public IConfigurationProvider {
 public:
  explicit FixedConfigurationProvider(Configuration configuration) : m_Configuration(std::move(configuration)) {}
  Runtime::Task<Configuration> LoadAsync() override { return Runtime::Task<Configuration>::Completed(m_Configuration); }

 private:
  Configuration m_Configuration;
};

}  // namespace Fablet
