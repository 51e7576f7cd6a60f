/*
 * Answers localisation lookups from maps held in memory, one for each language. The language comes
 * from the shared Loc instance at the time of each lookup, so no state here needs updating after a
 * switch.
 */
#pragma once

#include <map>

#include "client/services/localisation/loc.h"

namespace Testing {

// A dictionary in memory, whose language is switched by hand.
class Dictionary final : public Engine::ILocalizer {
 public:
  using Texts = std::map<std::string, std::string>;

  explicit Dictionary(std::map<Framework::Language, Texts> languages) : m_Languages(std::move(languages)) {}

  bool HasValue(const std::string& key) const override { return Current().contains(key); }
  std::string GetValue(const std::string& key) const override {
    const auto found = Current().find(key);
    // A missing key comes back as its own text.
    return found == Current().end() ? key : found->second;
  }
  void Load(const std::string&, Runtime::Callback<void(bool)> done) override { done(true); }

  // As a loaded dictionary announces itself.
  static void Switch(Framework::Language language) {
    // Set before the event, so that listeners already read the new language.
    Engine::Loc::Instance()->CurrentLang = language;
    Engine::Loc::OnLanguageChanged().Raise();
  }

 private:
  // Throws std::out_of_range when the current language was not given to the constructor.
  const Texts& Current() const { return m_Languages.at(Engine::Loc::Instance()->CurrentLang); }

  std::map<Framework::Language, Texts> m_Languages;
};

}  // namespace Testing
