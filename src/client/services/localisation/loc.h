#pragma once

#include <memory>
#include <string>

#include "client/foundation/singleton.h"
#include "framework/localization/localization_component.h"
#include "runtime/core/event.h"

namespace Engine {

// Where Loc finds its texts.
class ILocalizer {
 public:
  virtual ~ILocalizer() = default;

  virtual bool HasValue(const std::string& key) const = 0;
  virtual std::string GetValue(const std::string& key) const = 0;
  // `langAsset` is the name of a language's dictionary: "ja".
  virtual void Load(const std::string& langAsset, Runtime::Callback<void(bool)> completeCallback) = 0;
};

// Every text that is shown by key, and the language it is shown in. It belongs to the process and outlives a restart.
class Loc final : public Singleton<Loc> {
 public:
  using Language = Framework::Language;

  static constexpr char kLanguage[] = "player_selected_lang";

  // Raised whenever a dictionary has loaded, from the first switch of language on.
  static Runtime::Event<>& OnLanguageChanged();

  // Replaces "{0}", "{1}"... in turn, each in the result of the one before. An argument that is nothing is skipped.
  static std::string GetString(const std::string& key, const Runtime::Value::Array& arguments = {});
  // "key,argument,argument". A text that does not begin with a key is answered as it is.
  static std::string GetStringByArray(const std::string& text);

  static std::string GetLangAssetFolder(Language language);
  static std::string GetLanguageName(Language language);
  static Language GetPlayerLang() { return Language::Japanese; }
  static Language GetSystemLang() { return Language::Japanese; }

  void SetLocalizer(std::shared_ptr<ILocalizer> localizer) { m_Localizer = std::move(localizer); }
  // Without a localizer nothing is loaded and nothing calls back.
  void Load(Runtime::Callback<void(bool)> completeCallback);
  void SetLanguage(Language language);
  void SetDefaultLanguage(Language language) { DefaultLang = CurrentLang = language; }

  bool HasValue(const std::string& key) const { return m_Localizer && m_Localizer->HasValue(key); }
  // The key itself when it is unknown; empty without a localizer.
  std::string GetValue(const std::string& key) const { return m_Localizer ? m_Localizer->GetValue(key) : ""; }
  std::string GetLangAssetFolder() const { return GetLangAssetFolder(CurrentLang); }

  Language CurrentLang = Language::Japanese;
  Language DefaultLang = Language::Japanese;

 private:
  void OnDictionaryLoaded(const Framework::LoadDictionarySuccessEventArgs&);

  std::shared_ptr<ILocalizer> m_Localizer;
};

}  // namespace Engine
