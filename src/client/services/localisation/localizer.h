#pragma once

#include <vector>

#include "client/services/localisation/loc.h"

namespace Engine {

// Keeps one language's dictionary in the framework's string table. A load supersedes those before it, and its outcome
// answers their callbacks too. Loc owns it.
class Localizer final : public ILocalizer, public std::enable_shared_from_this<Localizer> {
 public:
  bool HasValue(const std::string& key) const override;
  std::string GetValue(const std::string& key) const override;
  void Load(const std::string& langAsset, Runtime::Callback<void(bool)> completeCallback) override;

 private:
  void OnLoadDictionarySuccess(const Framework::LoadDictionarySuccessEventArgs& event) { Finish(event.userData, true); }
  void OnLoadDictionaryFailure(const Framework::LoadDictionaryFailureEventArgs& event) {
    Finish(event.userData, false);
  }
  void Finish(const Runtime::Value& load, bool succeeded);

  std::vector<Runtime::Callback<void(bool)>> m_CompleteCallbacks;
  int m_LatestLoad = 0;
};

}  // namespace Engine
