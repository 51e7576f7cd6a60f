#include "client/telemetry/qx_log_component.h"

#include <nlohmann/json.hpp>

#include "client/telemetry/logsdk/qx_log.h"
#include "client/telemetry/logsdk/qx_log_kit.h"
#include "client/telemetry/logsdk/qx_log_uploader.h"
#include "client/telemetry/logsdk/simple_common_info_fetcher.h"
#include "framework/base/log.h"
#include "runtime/core/console.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

// The console raises no event for other threads, so an upload's own report is never captured and uploaded in turn.
struct LogPrinter final : ILogPrinter {
  void Log(std::string_view msg) override { Console::Log(msg); }
  void LogW(std::string_view msg) override { Console::Warning(msg); }
  void LogE(std::string_view msg) override { Console::Error(msg); }
  void LogForBusiness(std::string_view msg) override { Console::Warning(msg); }
  void LogException(const std::exception& error) override { Console::Exception(error); }
};

struct DefaultCommonInfoFetcher final : SimpleCommonInfoFetcher {
  Json GetAppCommonInfo() const override {
    Json info = SimpleCommonInfoFetcher::GetAppCommonInfo();
    info.erase("userid");
    return info;
  }
};

class CustomRealtimeConfig final : public RealtimeConfig {
 public:
  explicit CustomRealtimeConfig(int uploadInterval) : m_UploadInterval(uploadInterval) {}

  int UploadIntervalInSeconds() const override { return m_UploadInterval; }

 private:
  const int m_UploadInterval;
};

class CustomOfflineConfig final : public DefaultOfflineConfig {
 public:
  CustomOfflineConfig(bool deleteAfterUploaded, int uploadInterval)
      : DefaultOfflineConfig(deleteAfterUploaded), m_UploadInterval(uploadInterval) {}

  int UploadIntervalInSeconds() const override { return m_UploadInterval; }
  std::string GetOfflineLogDir() const override { return m_Directory; }

 private:
  const int m_UploadInterval;
  const std::string m_Directory = Application::PersistentPath() / "logfile";
};

QXPair LogPair(const Json& logData) {
  if (logData.is_null()) return nullptr;
  if (!logData.is_object()) throw Error("The log data is not an object.");
  return QXPairItem::Log(JsonNode::From(logData, "log"));
}

bool Refuse(const std::exception& error) {
  Log::Warning("[QXLogComponent] Failed to report log: {}", error.what());
  return false;
}

}  // namespace

LogBusinesses QXLogComponent::BuiltinBusinesses() {
  return {std::make_shared<NetworkMonitorLogBusiness>(), std::make_shared<ErrorReportLogBusiness>()};
}

bool QXLogComponent::ReportLog(const std::string& business, const std::string& secondLBusiness,
                               const std::string& thirdLBusiness, const Json& logData, bool realtime) const try {
  if (!m_IsInitialized) return false;
  QXLog::Business(business)
      .SecondLBusiness(secondLBusiness)
      .ThirdLBusiness(thirdLBusiness)
      .AddBodyItem(LogPair(logData))
      .Realtime(realtime)
      .Commit();
  return true;
} catch (const std::exception& error) {
  return Refuse(error);
}

bool QXLogComponent::ReportLog(const std::string& business, const std::string& secondLBusiness,
                               const std::string& thirdLBusiness, const Value& logData, bool realtime) const try {
  return m_IsInitialized && ReportLog(business, secondLBusiness, thirdLBusiness, ToJson(logData), realtime);
} catch (const std::exception& error) {
  return Refuse(error);
}

void QXLogComponent::Start() { m_EnableQXLog ? InitializeQXLog() : Log::Info("[QXLogComponent] QXLog is disabled"); }

void QXLogComponent::InitializeQXLog() try {
  if (m_AppId.empty() || m_Secret.empty()) {
    return Log::Warning("[QXLogComponent] AppId or Secret is empty, QXLog will not be initialized");
  }
  QXLogKit::SetLogPrinter(std::make_shared<LogPrinter>());
  QXLog::Init(BuildConfig());
  m_IsInitialized = true;
} catch (const Error& error) {
  Log::Error("[QXLogComponent] Failed to initialize QXLog: {}\n{}", error.what(), error.StackTrace());
}

std::shared_ptr<const QXLogConfig> QXLogComponent::BuildConfig() const {
  const auto provider = s_ConfigProvider;
  return QXLogConfig::Builder()
      .Debuggable(m_Debuggable)
      .AppId(m_AppId)
      .Secret(m_Secret)
      .PostRequester(std::make_shared<KilnQXLogRequester>())
      .CommonInfoFetcher(provider ? provider->GetCommonInfoFetcher() : std::make_shared<DefaultCommonInfoFetcher>())
      .RealtimeConfig(std::make_shared<CustomRealtimeConfig>(m_RealtimeUploadInterval))
      .OfflineConfig(std::make_shared<CustomOfflineConfig>(true, m_OfflineUploadInterval))
      .Businesses(provider ? provider->GetLogBusinesses() : BuiltinBusinesses())
      .Build();
}

REFLECT(QXLogComponent, type) {
  type.Saved("m_EnableQXLog", &QXLogComponent::m_EnableQXLog);
  type.Saved("m_AppId", &QXLogComponent::m_AppId);
  type.Saved("m_Secret", &QXLogComponent::m_Secret);
  type.Saved("m_Debuggable", &QXLogComponent::m_Debuggable);
  type.Saved("m_RealtimeUploadInterval", &QXLogComponent::m_RealtimeUploadInterval);
  type.Saved("m_OfflineUploadInterval", &QXLogComponent::m_OfflineUploadInterval);
  type.Static("SetConfigProvider", &QXLogComponent::SetConfigProvider);
  using Text = const std::string&;
  type.Method("ReportLog", Overloaded<Text, Text, Text, const Value&, bool>(&QXLogComponent::ReportLog));
}

}  // namespace Engine
