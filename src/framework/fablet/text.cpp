/*
 * Keeps the chosen story language and the text documents read for it. A lookup goes from a
 * LocalizableText to a script's document and key, and falls back to the source text when either is
 * missing. Loads pass through the document loader, which shares one read among callers and records
 * who holds the result. Every wait may outlast the engine, so services are looked up again or held
 * before they are used after one. Lookups never load, so a document must be loaded first.
 */
#include "framework/fablet/text.h"

#include <algorithm>

#include "framework/fablet/localizable_text.h"
#include "framework/fablet/resources.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/core/json.h"

namespace Fablet {

using namespace Runtime;

Task<> LocalizationManager::InitializeServiceAsync() {
  m_Source = m_Selected = Engine::Config().sourceLocale;
  return Task<>::Completed();
}

// The source locale counts as available even when the configured list leaves it out.
bool LocalizationManager::LocaleAvailable(std::string_view tag) const {
  const auto& locales = Engine::Config().locales;
  return tag == m_Source || std::ranges::find(locales, tag) != locales.end();
}

Task<> LocalizationManager::SelectLocaleAsync(std::string tag) {
  if (!LocaleAvailable(tag)) throw Error("The story engine has no locale '{}'.", tag);
  if (tag == m_Selected) co_return;
  // Set before the reload, because PathOf builds each path from the selected locale. Listeners are
  // told only after the reload, so they read the new texts.
  m_Selected = tag;
  if (const auto texts = Engine::GetService<TextManager>()) co_await texts->ReloadAsync();
  OnLocaleChanged.RaiseGuarded(m_Selected);
}

// A held document only gains a holder, one in flight is awaited, and any other is read here.
// Holders form a set, so loading twice with one holder needs a single Release.
Task<> TextManager::DocumentLoader::LoadAsync(std::string name, const void* holder) {
  // Kept alive across the waits, even if the engine goes meanwhile.
  const auto self = Engine::GetService<TextManager>();
  if (!self || &self->m_Loader != this) throw Error("The story engine's texts are gone.");
  TextManager& owner = *self;
  if (const auto held = owner.m_Documents.find(name); held != owner.m_Documents.end()) {
    held->second.holders.insert(holder);
    co_return;
  }
  if (const auto loading = owner.m_Loading.find(name); loading != owner.m_Loading.end()) {
    // Copied, because the reading call erases the map entry before it completes the task.
    const Task<> pending = loading->second;
    co_await pending;
  } else {
    const Task<TextDocument> reading = Read(name);
    const Task<>::Source done;
    owner.m_Loading.emplace(name, done.GetTask());
    std::exception_ptr failure;
    TextDocument document;
    try {
      document = co_await reading;
    } catch (const std::exception&) {
      failure = std::current_exception();
    }
    // Erased on failure too, so a later call reads afresh instead of finding the failed task.
    owner.m_Loading.erase(name);
    if (failure) {
      done.Fail(failure);
      std::rethrow_exception(failure);
    }
    // Stored before the task completes, so that those waiting find the document when they look it
    // up again.
    owner.m_Documents[name].document = std::move(document);
    done.Complete();
  }
  if (const auto held = owner.m_Documents.find(name); held != owner.m_Documents.end()) {
    held->second.holders.insert(holder);
  }
}

// Drops the holder only. The document stays readable until ResetService clears out those without
// holders.
void TextManager::DocumentLoader::Release(std::string_view name, const void* holder) {
  const auto held = m_Owner.m_Documents.find(name);
  if (held == m_Owner.m_Documents.end()) return;
  held->second.holders.erase(holder);
}

void TextManager::ResetService() {
  // Documents that nobody holds any more go; the engine's own stay held by it.
  std::erase_if(m_Documents, [](const auto& entry) { return entry.second.holders.empty(); });
}

void TextManager::DestroyService() {
  m_Documents.clear();
  m_Loading.clear();
}

const TextDocument* TextManager::GetDocument(std::string_view name) const {
  const auto held = m_Documents.find(name);
  return held == m_Documents.end() ? nullptr : &held->second.document;
}

std::string TextManager::GetText(std::string_view document, std::string_view key, std::string_view fallback) const {
  if (const TextDocument* texts = GetDocument(document)) {
    if (const auto found = texts->find(key); found != texts->end()) return found->second;
  }
  return std::string(fallback);
}

std::string TextManager::PathOf(std::string_view name) {
  const auto localization = Engine::GetService<LocalizationManager>();
  const std::string& prefix = Engine::Config().textPrefix;
  if (!localization || localization->IsSourceLocaleSelected()) return fmt::format("{}/{}", prefix, name);
  return fmt::format("{}/{}/{}", prefix, localization->SelectedLocale(), name);
}

// With the prefix "Scripts", both "Scripts/Intro" and "Intro" give "Scripts/Intro". The slash
// check keeps "ScriptsOld/Intro" whole, which gives "Scripts/ScriptsOld/Intro".
std::string TextManager::ScriptDocumentName(std::string_view scriptPath) {
  const std::string& scripts = Engine::Config().scriptsPrefix;
  if (scriptPath.starts_with(scripts) && scriptPath.size() > scripts.size() && scriptPath[scripts.size()] == '/') {
    scriptPath.remove_prefix(scripts.size() + 1);
  }
  return fmt::format("Scripts/{}", scriptPath);
}

Task<> TextManager::ReloadAsync() {
  std::vector<std::string> names;
  // The names are copied first, since documents may come and go during the waits below. One
  // dropped meanwhile is not put back, and the others keep their holders.
  for (const auto& [name, held] : m_Documents) names.push_back(name);
  for (const std::string& name : names) {
    TextDocument document = co_await Read(name);
    const auto texts = Engine::GetService<TextManager>();
    if (!texts) co_return;
    if (const auto held = texts->m_Documents.find(name); held != texts->m_Documents.end()) {
      held->second.document = std::move(document);
    }
  }
}

Task<TextDocument> TextManager::Read(std::string name) {
  const auto resources = Engine::GetService<ResourceProviderManager>();
  const std::string path = PathOf(name);
  TextDocument document;
  // A missing file gives an empty document rather than an error, so each lookup in it returns the
  // fallback.
  if (!resources || !co_await resources->ExistsAsync(path, TypeOf<TextAsset>())) co_return document;
  const auto provider = Engine::GetService<ResourceProviderManager>();
  if (!provider) co_return document;
  const Resource resource = co_await provider->LoadAsync<TextAsset>(path);
  const auto text = resource.As<TextAsset>();
  if (!text) co_return document;
  co_return ParseDocument(text->Text(), path);
}

TextDocument TextManager::ParseDocument(std::string_view text, const std::string& path) {
  TextDocument document;
  const JsonNode root = JsonNode::Parse(text, path);
  // emplace keeps the first text should a key come twice.
  for (const auto& [key, value] : root.Members()) document.emplace(key, value.Text());
  return document;
}

std::string LocalizableText::ToString() const {
  const auto texts = Engine::GetService<TextManager>();
  if (!texts || id.empty()) return source;
  return texts->GetText(TextManager::ScriptDocumentName(scriptPath), id, source);
}

Task<> LocalizableText::LoadAsync(const void* holder) const {
  const auto localization = Engine::GetService<LocalizationManager>();
  const auto texts = Engine::GetService<TextManager>();
  // In the source locale the text itself is enough, so nothing is loaded and no holder is
  // recorded.
  if (!texts || !localization || localization->IsSourceLocaleSelected() || scriptPath.empty()) {
    return Task<>::Completed();
  }
  return texts->GetDocumentLoader().LoadAsync(TextManager::ScriptDocumentName(scriptPath), holder);
}

// Does not check the locale, so a hold taken before a switch back to the source locale is still
// given up. Without a hold it does nothing.
void LocalizableText::Release(const void* holder) const {
  if (const auto texts = Engine::GetService<TextManager>(); texts && !scriptPath.empty()) {
    texts->GetDocumentLoader().Release(TextManager::ScriptDocumentName(scriptPath), holder);
  }
}

}  // namespace Fablet
