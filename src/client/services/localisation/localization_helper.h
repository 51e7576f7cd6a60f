#pragma once

#include "framework/localization/localization_component.h"

namespace Engine {

// Reads the game's dictionaries (docs/formats/dictionaries.md) for the localisation component, whose template names it.
class LocalizationHelper final : public Framework::ILocalizationHelper {
 public:
  static constexpr std::string_view BytesAssetExtension = ".bytes";

  Framework::Language SystemLanguage() const override;
  bool ReadAsset(Framework::LocalizationComponent& table, const std::string& assetName,
                 const Runtime::Value& asset) override;
  bool ReadBytes(Framework::LocalizationComponent& table, const std::string& assetName,
                 const Runtime::Bytes& bytes) override;
  bool ParseData(Framework::LocalizationComponent& table, std::string_view text) override;
};

}  // namespace Engine
