#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "framework/fablet/engine.h"
#include "runtime/core/event.h"

namespace Fablet {

// Which language stories are shown in. The source locale is the one scripts are written in.
class LocalizationManager final : public Service {
 public:
  Runtime::Event<const std::string&> OnLocaleChanged;

  Runtime::Task<> InitializeServiceAsync() override;

  const std::string& SelectedLocale() const { return m_Selected; }
  const std::string& SourceLocale() const { return m_Source; }
  bool IsSourceLocaleSelected() const { return m_Selected == m_Source; }
  bool LocaleAvailable(std::string_view tag) const;
  // Reloads what the text manager holds in the new locale. An unknown tag is an error.
  Runtime::Task<> SelectLocaleAsync(std::string tag);

 private:
  std::string m_Source = "en";
  std::string m_Selected = "en";
};

// A document of texts by key: character names, tips, or a script's translations by line.
using TextDocument = std::map<std::string, std::string, std::less<>>;

// The managed text documents, loaded from the text prefix: "Text/CharacterNames" in the source locale,
// "Text/ja/CharacterNames" in another (docs/formats/story-texts.md). A document is held while anyone holds it.
class TextManager final : public Service {
 public:
  // Loads documents and keeps count of their holders.
  class DocumentLoader {
   public:
    bool IsLoaded(std::string_view name) const { return m_Owner.m_Documents.contains(name); }
    // Waits for a load in flight. A document that no provider has loads empty.
    Runtime::Task<> LoadAsync(std::string name, const void* holder);
    void Release(std::string_view name, const void* holder);

   private:
    friend TextManager;
    explicit DocumentLoader(TextManager& owner) : m_Owner(owner) {}
    TextManager& m_Owner;
  };

  TextManager() : m_Loader(*this) {}

  void ResetService() override;
  void DestroyService() override;

  DocumentLoader& GetDocumentLoader() { return m_Loader; }
  // Null when not loaded.
  const TextDocument* GetDocument(std::string_view name) const;
  // The text of that key, or `fallback`.
  std::string GetText(std::string_view document, std::string_view key, std::string_view fallback) const;
  // Where a document lies for the selected locale.
  static std::string PathOf(std::string_view name);
  // The document of a script's translations.
  static std::string ScriptDocumentName(std::string_view scriptPath);
  // A document's text: one JSON object of texts by key. Throws an Error naming `path` when it is not one.
  static TextDocument ParseDocument(std::string_view text, const std::string& path);
  // Loads every held document again, after the locale changed.
  Runtime::Task<> ReloadAsync();

 private:
  friend DocumentLoader;
  struct Held {
    TextDocument document;
    std::set<const void*> holders;
  };
  static Runtime::Task<TextDocument> Read(std::string name);

  DocumentLoader m_Loader;
  std::map<std::string, Held, std::less<>> m_Documents;
  std::map<std::string, Runtime::Task<>, std::less<>> m_Loading;
};

}  // namespace Fablet
