#pragma once

#include <memory>
#include <string>

#include "client/telemetry/logsdk/qx_log_config.h"
#include "framework/base/framework_component.h"
#include "runtime/reflect/value.h"

namespace Engine {

class IQXLogConfigProvider {
 public:
  virtual ~IQXLogConfigProvider() = default;

  virtual std::shared_ptr<const ICommonInfoFetcher> GetCommonInfoFetcher() const = 0;
  virtual LogBusinesses GetLogBusinesses() const = 0;
};

// Starts the logging SDK, if the start scene gives it an app id and a secret, and is the game's one way to it.
class QXLogComponent final : public Framework::FrameworkComponent {
 public:
  // Heeded only before the first component starts.
  static void SetConfigProvider(Runtime::Handle<IQXLogConfigProvider> provider) { s_ConfigProvider = provider; }
  static LogBusinesses BuiltinBusinesses();

  // Commits one record, whose body is "log": a copy of `logData`, which is a JSON object, a table or a map. True does
  // not mean that it will be delivered. Never throws.
  bool ReportLog(const std::string& business, const std::string& secondLBusiness, const std::string& thirdLBusiness,
                 const Runtime::Json& logData, bool realtime) const;
  bool ReportLog(const std::string& business, const std::string& secondLBusiness, const std::string& thirdLBusiness,
                 const Runtime::Value& logData, bool realtime) const;

 private:
  REFLECTED(QXLogComponent);

  void Start() override;
  void InitializeQXLog();
  std::shared_ptr<const QXLogConfig> BuildConfig() const;

  static inline Runtime::Handle<IQXLogConfigProvider> s_ConfigProvider;

  bool m_EnableQXLog = true;
  std::string m_AppId;
  std::string m_Secret;
  bool m_Debuggable = false;
  int m_RealtimeUploadInterval = 2;  // seconds
  int m_OfflineUploadInterval = 3600;
  bool m_IsInitialized = false;
};

}  // namespace Engine
