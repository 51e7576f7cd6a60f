#pragma once

#include <string>

#include "client/platform/sdk/sdk_service.h"
#include "runtime/reflect/value.h"

namespace Engine {

// Analytics and the crash log. It is initialised once in a process, and until then events are dropped with a warning.
class FirebaseSDKService final : public ISDKService {
 public:
  // Never fails: what goes wrong is logged.
  Runtime::Task<> InitAsync() override { return Initialize(); }

  void LogEvent(const std::string& name, const Runtime::ValueMap& parameters = {}) const;
  // Without a parameter when the key is empty.
  void LogEvent(const std::string& name, const std::string& key, const Runtime::Value& value) const;
  void LogError(const std::string& message) const;
  void SetUserId(const std::string& userId) const;

 private:
  static Runtime::Task<> Initialize();

  static inline bool s_Initialized = false;
};

}  // namespace Engine
