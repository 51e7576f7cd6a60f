/*
 * Holds the string table and fills it from dictionary assets. ReadData starts a load; its callback
 * passes the content to the helper, which adds entries through AddRawString, and FinishRead or
 * FailRead then fires the event. Lookups go from GetString through GetRawString to HasRawString,
 * so all three refuse an empty key. The helper comes from Awake or SetHelper and has to be there
 * before anything is read or parsed.
 */
#include "framework/localization/localization_component.h"

#include "framework/base/entry.h"
#include "framework/base/helper.h"
#include "framework/base/log.h"
#include "framework/events/event_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/core/console.h"
#include "runtime/os/device.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

Language LocalizationComponent::SystemLanguage() const {
  if (m_Helper) return m_Helper->SystemLanguage();
  // A device language that does not parse as one of the enum gives Unspecified.
  return ParseEnum<Language>(Device::Machine().language).value_or(Language::Unspecified);
}

void LocalizationComponent::ReadData(const std::string& assetName, Value userData) {
  const auto resources = Entry::Require<ResourceComponent>();
  // Each callback keeps the epoch in which its read began. A read begun in epoch 0 finds 1 after
  // DropPendingReads, and its result is ignored.
  const unsigned epoch = m_ReadEpoch;
  const auto onFailure = [this, epoch](const std::string& name, LoadResourceStatus, const std::string& message,
                                       const Value& data) {
    if (epoch == m_ReadEpoch) FailRead(name, data, message);
  };
  const auto onBytes = [this, epoch](const std::string& name, const Bytes& bytes, float, const Value& data) {
    // Helper() is called inside the read, so a missing helper ends in the failure event rather
    // than in an exception from the callback.
    if (epoch == m_ReadEpoch) FinishRead(name, data, [&] { return Helper().ReadBytes(*this, name, bytes); });
  };
  const auto onAsset = [this, epoch, resources](const std::string& name, const Value& asset, float, const Value& data) {
    if (epoch == m_ReadEpoch) FinishRead(name, data, [&] { return Helper().ReadAsset(*this, name, asset); });
    // Outside the check, since a dropped read has loaded its asset too. It comes after FinishRead
    // because the helper needs the asset while it reads.
    resources->UnloadAsset(asset);
  };

  // Binary assets come as bytes and go to the helper's ReadBytes; any other answer leads to
  // LoadAsset and ReadAsset.
  if (resources->HasAsset(assetName) == HasAssetResult::BinaryOnDisk) {
    resources->LoadBinary(assetName, {{this, onBytes}, {this, onFailure}}, std::move(userData));
  } else {
    resources->LoadAsset(assetName, LoadAssetCallbacks{{this, onAsset}, {this, onFailure}}, std::move(userData));
  }
}

bool LocalizationComponent::ParseData(std::string_view text) {
  // Fetched outside Guarded, so a missing helper throws to the caller, while an error in parsing
  // is logged and leaves the answer false. Entries added before such an error stay in the table.
  ILocalizationHelper& helper = Helper();
  bool parsed = false;
  Guarded([&] { parsed = helper.ParseData(*this, text); });
  return parsed;
}

bool LocalizationComponent::HasRawString(const std::string& key) const {
  if (key.empty()) throw Error("A dictionary key cannot be empty.");
  return m_Strings.contains(key);
}

std::string LocalizationComponent::GetRawString(const std::string& key) const {
  // The key is checked by HasRawString before it is looked up, so at() always finds it.
  return HasRawString(key) ? m_Strings.at(key) : key;
}

std::string LocalizationComponent::GetString(const std::string& key, const Values& arguments) const {
  std::string text = GetRawString(key);
  for (size_t i = 0; i < arguments.size(); ++i) {
    // The doubled braces are literal, so index 0 looks for "{0}". An argument that is nothing
    // leaves its placeholder standing: "{0} of {1}" with 3 and nothing becomes "3 of {1}". An
    // absent key serves as the text, and its placeholders are filled in too.
    if (!arguments[i].IsNothing()) text = ReplaceAll(text, fmt::format("{{{}}}", i), arguments[i].ToString());
  }
  return text;
}

bool LocalizationComponent::AddRawString(const std::string& key, const std::string& text) {
  // An existing entry is not overwritten, so the first text for a key wins; to change it, remove
  // the key first.
  return !key.empty() && m_Strings.emplace(key, text).second;
}

void LocalizationComponent::Awake() {
  FrameworkComponent::Awake();
  // Without a type name m_Helper is left as it is, so one that SetHelper has already given stays.
  if (!m_LocalizationHelperTypeName.empty()) m_Helper = CreateHelper<ILocalizationHelper>(m_LocalizationHelperTypeName);
}

ILocalizationHelper& LocalizationComponent::Helper() const {
  if (!m_Helper) throw Error("The localization component has no helper.");
  return *m_Helper;
}

void LocalizationComponent::FinishRead(const std::string& assetName, const Value& userData,
                                       const std::function<bool()>& read) {
  try {
    // Thrown so that an answer of false takes the same way to FailRead as an error of the
    // helper's.
    if (!read()) throw Error("The dictionary cannot be read.");
  } catch (const std::exception& error) {
    return FailRead(assetName, userData, error.what());
  }
  // Outside the try block, so an error thrown while the event is fired is not taken for a failed
  // read.
  const auto success = std::make_shared<LoadDictionarySuccessEventArgs>();
  success->dictionaryAssetName = assetName;
  success->userData = userData;
  FireEvent(this, success);
}

void LocalizationComponent::FailRead(const std::string& assetName, const Value& userData, std::string message) {
  Log::Warning("Loading the dictionary '{}' failed: {}", assetName, message);
  const auto failure = std::make_shared<LoadDictionaryFailureEventArgs>();
  failure->dictionaryAssetName = assetName;
  // Moved only here, after the log has used it.
  failure->errorMessage = std::move(message);
  failure->userData = userData;
  FireEvent(this, failure);
}

REFLECT_OPEN_ENUM(Language, Unspecified, ChineseSimplified, ChineseTraditional, English, Japanese, Vietnamese)

REFLECT(LoadDictionarySuccessEventArgs, type) {
  type.StaticProperty("EventId", &LoadDictionarySuccessEventArgs::EventId);
  type.ReadOnly("DictionaryAssetName", &LoadDictionarySuccessEventArgs::dictionaryAssetName);
  type.ReadOnly("UserData", &LoadDictionarySuccessEventArgs::userData);
}

REFLECT(LoadDictionaryFailureEventArgs, type) {
  type.StaticProperty("EventId", &LoadDictionaryFailureEventArgs::EventId);
  type.ReadOnly("DictionaryAssetName", &LoadDictionaryFailureEventArgs::dictionaryAssetName);
  type.ReadOnly("ErrorMessage", &LoadDictionaryFailureEventArgs::errorMessage);
  type.ReadOnly("UserData", &LoadDictionaryFailureEventArgs::userData);
}

REFLECT(LocalizationComponent, type) {
  // Only Awake reads this name, so changing it later does not replace the helper.
  type.Saved("m_LocalizationHelperTypeName", &LocalizationComponent::m_LocalizationHelperTypeName);
  type.Property("Language", &LocalizationComponent::GetLanguage, &LocalizationComponent::SetLanguage);
  type.Property("SystemLanguage", &LocalizationComponent::SystemLanguage);
  type.Property("DictionaryCount", &LocalizationComponent::DictionaryCount);
  // The user data may be left out here too, as in the C++ declaration.
  type.Method("ReadData", &LocalizationComponent::ReadData, Defaults(nullptr));
  type.Method("ParseData", &LocalizationComponent::ParseData);
  type.Method("HasRawString", &LocalizationComponent::HasRawString);
  type.Method("GetRawString", &LocalizationComponent::GetRawString);
  type.Method("GetString", &LocalizationComponent::GetString);
  type.Method("AddRawString", &LocalizationComponent::AddRawString);
  type.Method("RemoveRawString", &LocalizationComponent::RemoveRawString);
  type.Method("RemoveAllRawStrings", &LocalizationComponent::RemoveAllRawStrings);
}

}  // namespace Framework
