/*
 * Answers static text lookups through the one Loc instance, which asks its localizer for the raw
 * text. A switch of language sets CurrentLang, starts the load of that language's dictionary and
 * subscribes to the framework's success event. When that event arrives, listeners are told first
 * and the choice is saved afterwards.
 */
#include "client/services/localisation/loc.h"

#include <algorithm>

#include "client/shell/component_manager.h"
#include "framework/events/event_component.h"
#include "runtime/core/scoped.h"
#include "runtime/os/preferences.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;
using Framework::Language;

namespace {

struct KnownLanguage {
  Language code;
  const char* folder;
  const char* displayName;
};

// The first row doubles as the fallback: Look answers it for a language that has no row, which
// gives the folder "zh".
constexpr KnownLanguage kLanguages[] = {
    {Language::Unspecified, "zh", "Unspecified"},
    {Language::ChineseSimplified, "zh", "简体中文"},
    {Language::ChineseTraditional, "hk", "繁體中文"},
    {Language::English, "en", "English"},
    {Language::Japanese, "ja", "日本語"},
};

const KnownLanguage& Look(Language language) {
  const auto* found = std::ranges::find(kLanguages, language, &KnownLanguage::code);
  return found == std::end(kLanguages) ? kLanguages[0] : *found;
}

}  // namespace

Event<>& Loc::OnLanguageChanged() { return Immortal<Event<>, Loc>(); }

std::string Loc::GetString(const std::string& key, const Value::Array& arguments) {
  std::string text = Instance()->GetValue(key);
  for (size_t i = 0; i < arguments.size(); ++i) {
    // The doubled braces print as single ones, so i = 0 looks for "{0}". "{0} x{1}" with Potion
    // and 3 becomes "Potion x3".
    if (!arguments[i].IsNothing()) text = ReplaceAll(text, fmt::format("{{{}}}", i), arguments[i].ToString());
  }
  return text;
}

std::string Loc::GetStringByArray(const std::string& text) {
  // "key,5,6" becomes GetString("key", {"5", "6"}). An ordinary sentence with commas comes back
  // whole, as long as its first piece is no key. Reading pieces[0] relies on Split giving at least
  // one piece.
  const auto pieces = Split(text, ',');
  return Instance()->HasValue(pieces[0]) ? GetString(pieces[0], {pieces.begin() + 1, pieces.end()}) : text;
}

std::string Loc::GetLangAssetFolder(Language language) { return Look(language).folder; }

std::string Loc::GetLanguageName(Language language) { return Look(language).displayName; }

void Loc::Load(Callback<void(bool)> completeCallback) {
  if (const auto localizer = m_Localizer) localizer->Load(GetLangAssetFolder(), std::move(completeCallback));
}

void Loc::SetLanguage(Language language) {
  // The exchange stores the new language before Load runs, because Load takes the folder from
  // CurrentLang. Choosing the current language again loads nothing.
  if (std::exchange(CurrentLang, language) == language) return;
  Load({});
  const auto events = ComponentManager::GetEventComponent();
  // Checked first so that repeated switches leave one subscription. It is not removed here, so
  // later dictionary loads raise OnLanguageChanged too.
  if (events && !events->Check(Instance(), &Loc::OnDictionaryLoaded))
    events->Subscribe(Instance(), &Loc::OnDictionaryLoaded);
}

// Runs on success only, so a failed load saves no preference. The language is stored as the number
// of its enum value, which ties saved choices to the numbering of Language.
void Loc::OnDictionaryLoaded(const Framework::LoadDictionarySuccessEventArgs&) {
  OnLanguageChanged().RaiseGuarded();
  Preferences().Set(kLanguage, std::to_string(static_cast<int>(CurrentLang)));
  Preferences().Save();
}

REFLECT(Loc, type) {
  type.StaticProperty("Instance", &Loc::Instance);
  type.StaticProperty("OnLanguageChanged", &Loc::OnLanguageChanged);
  type.Static("GetString", &Loc::GetString);
  type.Static("GetString",
              [](const std::string& key, const Values& arguments) { return Loc::GetString(key, arguments); });
  type.Static("GetStringByArray", &Loc::GetStringByArray);
  // Overloaded picks the static form that takes a language; the instance form without arguments is
  // registered under the same name below.
  type.Static("GetLangAssetFolder", Overloaded<Language>(&Loc::GetLangAssetFolder));
  type.Static("GetLanguageName", &Loc::GetLanguageName);
  type.Static("GetPlayerLang", &Loc::GetPlayerLang);
  type.Static("GetSystemLang", &Loc::GetSystemLang);
  type.Method("HasValue", &Loc::HasValue);
  type.Method("GetValue", &Loc::GetValue);
  type.Method("SetLanguage", &Loc::SetLanguage);
  type.Method("SetDefaultLanguage", &Loc::SetDefaultLanguage);
  type.Method("GetLangAssetFolder", Overloaded<>(&Loc::GetLangAssetFolder));
  type.Field("CurrentLang", &Loc::CurrentLang);
  type.Field("DefaultLang", &Loc::DefaultLang);
}

}  // namespace Engine
