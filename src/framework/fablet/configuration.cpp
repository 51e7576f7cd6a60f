/*
 * Turns the JSON settings of the story engine into a Configuration. Parsing starts from the
 * struct's defaults and overwrites only what the document gives, section by section, so a settings
 * text need hold only what differs. The settings provider loads the text asset, parses it and
 * unloads it again before it returns the result or passes on a parse error. An application without
 * the asset gets the plain defaults.
 */
#include "framework/fablet/configuration.h"

#include "framework/base/entry.h"
#include "framework/resources/load_task.h"
#include "framework/resources/resource_component.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/core/error.h"
#include "runtime/core/json.h"

namespace Fablet {

using namespace Runtime;

namespace {

// The Read overloads are picked by the type of the field. A missing key leaves the field
// untouched, which is how the defaults of Configuration survive.
void Read(const JsonNode& node, std::string_view key, bool& value) {
  if (const auto found = node.Find(key)) value = found->Bool();
}
void Read(const JsonNode& node, std::string_view key, float& value) {
  if (const auto found = node.Find(key)) value = found->Float();
}
void Read(const JsonNode& node, std::string_view key, std::string& value) {
  if (const auto found = node.Find(key)) value = found->Text();
}
void Read(const JsonNode& node, std::string_view key, std::vector<std::string>& value) {
  if (const auto found = node.Find(key)) {
    // A list replaces the default instead of adding to it: locales given as ["en", "ja"] leaves
    // just those two of the default four, and an empty list leaves none.
    value.clear();
    for (const auto& element : found->Elements()) value.push_back(element.Text());
  }
}

}  // namespace

// For example, a printers section with only a revealDelay of 0.05 changes that one field, and the
// default printer stays "Dialogue".
Configuration Configuration::Parse(std::string_view json, std::string_view source) {
  const JsonNode document = JsonNode::Parse(json, std::string(source));
  Configuration settings;
  // The allowed keys are listed apart from the reads, here and in each section, so a new setting
  // must be added in both places.
  document.AllowOnly(
      {"printers", "scripts", "player", "text", "ui", "characters", "backgrounds", "audio", "spawn", "providers"});
  if (const auto printers = document.Find("printers")) {
    printers->AllowOnly({"revealInstantly", "revealDelay", "default"});
    Read(*printers, "revealInstantly", settings.revealInstantly);
    Read(*printers, "revealDelay", settings.revealDelay);
    Read(*printers, "default", settings.defaultPrinter);
  }
  if (const auto scripts = document.Find("scripts")) {
    scripts->AllowOnly({"prefix", "startGame", "title"});
    Read(*scripts, "prefix", settings.scriptsPrefix);
    Read(*scripts, "startGame", settings.startGameScript);
    Read(*scripts, "title", settings.titleScript);
  }
  if (const auto player = document.Find("player")) {
    player->AllowOnly({"autoPlayDelay"});
    Read(*player, "autoPlayDelay", settings.autoPlayDelay);
  }
  if (const auto text = document.Find("text")) {
    text->AllowOnly({"prefix", "sourceLocale", "locales"});
    Read(*text, "prefix", settings.textPrefix);
    Read(*text, "sourceLocale", settings.sourceLocale);
    Read(*text, "locales", settings.locales);
  }
  // The section's presence is itself a setting: an empty "ui" object keeps hasUI true with the
  // default prefixes, while leaving the section out turns it off. The characters section works the
  // same way; the others have no such switch.
  if (const auto ui = document.Find("ui")) {
    ui->AllowOnly({"prefix", "fontPrefix", "templates"});
    Read(*ui, "prefix", settings.uiPrefix);
    Read(*ui, "fontPrefix", settings.fontPrefix);
    Read(*ui, "templates", settings.uis);
  } else {
    settings.hasUI = false;
  }
  if (const auto characters = document.Find("characters")) {
    characters->AllowOnly({"prefix", "avatarsPrefix"});
    Read(*characters, "prefix", settings.charactersPrefix);
    Read(*characters, "avatarsPrefix", settings.avatarsPrefix);
  } else {
    settings.hasCharacters = false;
  }
  if (const auto backgrounds = document.Find("backgrounds")) {
    backgrounds->AllowOnly({"prefix", "depth"});
    Read(*backgrounds, "prefix", settings.backgroundsPrefix);
    Read(*backgrounds, "depth", settings.backgroundDepth);
  }
  if (const auto audio = document.Find("audio")) {
    audio->AllowOnly({"prefix"});
    Read(*audio, "prefix", settings.audioPrefix);
  }
  if (const auto spawn = document.Find("spawn")) {
    spawn->AllowOnly({"prefix"});
    Read(*spawn, "prefix", settings.spawnPrefix);
  }
  // The providers stand at the top level, not in a section, and keep the order of the document,
  // which is the order they are asked in.
  Read(document, "providers", settings.providers);
  return settings;
}

Task<Configuration> SettingsConfigurationProvider::LoadAsync() {
  // An application without stories has no settings for them.
  const auto resources = Framework::Entry::GetComponent<Framework::ResourceComponent>();
  // Only a definite NotExist counts as having no settings; without a resource component the load
  // below is still tried. These defaults differ from parsing an empty object, since hasUI and
  // hasCharacters stay true here.
  if (resources && resources->HasAsset(Configuration::kSettingsAsset) == Framework::HasAssetResult::NotExist) {
    co_return Configuration();
  }
  const Value asset = co_await Framework::LoadAssetTask(Configuration::kSettingsAsset);
  const auto text = asset.AsObject<TextAsset>();
  if (!text) throw Error("'{}' is not a text.", Configuration::kSettingsAsset);
  std::optional<Configuration> configuration;
  std::exception_ptr failure;
  try {
    configuration = Configuration::Parse(text->Text(), Configuration::kSettingsAsset);
  } catch (const std::exception&) {
    // The error is held instead of leaving at once, so that the asset is unloaded whether or not
    // its text parses.
    failure = std::current_exception();
  }
  // The component is asked for again because the load above may have suspended, and the earlier
  // pointer dates from before it. The asset can go now, as the configuration holds its own copies
  // of the strings.
  if (const auto resources = Framework::Entry::GetComponent<Framework::ResourceComponent>()) {
    resources->UnloadAsset(asset);
  }
  if (failure) std::rethrow_exception(failure);
  // Without a held failure the parse has finished, so the optional has a value here.
  co_return *configuration;
}

}  // namespace Fablet
