#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "framework/base/framework_component.h"
#include "framework/events/event_args.h"
#include "runtime/core/text.h"
#include "runtime/reflect/value.h"

namespace Framework {

// Codes are stored in settings. They number the languages alphabetically; those without a name here are valid too.
enum class Language : uint8_t {
  Unspecified = 0,
  ChineseSimplified = 8,
  ChineseTraditional = 9,
  English = 14,
  Japanese = 27,
  Vietnamese = 50,
};

struct LoadDictionarySuccessEventArgs : EventArgsOf<LoadDictionarySuccessEventArgs> {
  std::string dictionaryAssetName;
  Runtime::Value userData;
};

struct LoadDictionaryFailureEventArgs : EventArgsOf<LoadDictionaryFailureEventArgs> {
  std::string dictionaryAssetName;
  std::string errorMessage;
  Runtime::Value userData;
};

class LocalizationComponent;

// The reader of dictionaries, which the scene selects by name (see helper.h). It adds entries with AddRawString. A read
// that answers false or throws ends in the failure event.
class ILocalizationHelper {
 public:
  virtual ~ILocalizationHelper() = default;

  virtual Language SystemLanguage() const = 0;
  virtual bool ReadAsset(LocalizationComponent& table, const std::string& assetName, const Runtime::Value& asset) = 0;
  // For an asset that is stored as binary.
  virtual bool ReadBytes(LocalizationComponent& table, const std::string& assetName, const Runtime::Bytes& bytes) = 0;
  virtual bool ParseData(LocalizationComponent& table, std::string_view text) = 0;
};

// The current language and the string table. Asking for an empty key throws.
class LocalizationComponent final : public FrameworkComponent {
 public:
  Language GetLanguage() const { return m_Language; }
  void SetLanguage(Language language) { m_Language = language; }
  // The helper's answer, or without one the device's.
  Language SystemLanguage() const;
  void SetHelper(std::shared_ptr<ILocalizationHelper> helper) { m_Helper = std::move(helper); }

  // Loads the asset, has the helper read it, unloads it, and fires one of the two events.
  void ReadData(const std::string& assetName, Runtime::Value userData = {});
  // The reads that are under way will add nothing and fire nothing.
  void DropPendingReads() { ++m_ReadEpoch; }
  // An error of the helper's is logged, and answered as false.
  bool ParseData(std::string_view text);

  int DictionaryCount() const { return static_cast<int>(m_Strings.size()); }
  bool HasRawString(const std::string& key) const;
  // The key itself when it is absent.
  std::string GetRawString(const std::string& key) const;
  // The same, with "{0}", "{1}"... replaced by the arguments.
  std::string GetString(const std::string& key, const Runtime::Values& arguments = {}) const;
  // False when the key is empty or taken.
  bool AddRawString(const std::string& key, const std::string& text);
  bool RemoveRawString(const std::string& key) { return m_Strings.erase(key) > 0; }
  void RemoveAllRawStrings() { m_Strings.clear(); }

 private:
  REFLECTED(LocalizationComponent);

  void Awake() override;
  ILocalizationHelper& Helper() const;
  void FinishRead(const std::string& assetName, const Runtime::Value& userData, const std::function<bool()>& read);
  void FailRead(const std::string& assetName, const Runtime::Value& userData, std::string message);

  std::string m_LocalizationHelperTypeName;

  std::shared_ptr<ILocalizationHelper> m_Helper;
  std::unordered_map<std::string, std::string> m_Strings;
  Language m_Language = Language::Unspecified;
  unsigned m_ReadEpoch = 0;
};

}  // namespace Framework
