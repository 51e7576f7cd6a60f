#include "client/telemetry/logsdk/qx_log_kit.h"

#include <atomic>
#include <chrono>
#include <mutex>

#include "client/telemetry/logsdk/qx_log.h"
#include "client/telemetry/logsdk/qx_log_uploader.h"
#include "client/telemetry/logsdk/qx_offline_logger.h"
#include "runtime/core/scoped.h"

namespace Engine::QXLogKit {
namespace {

struct Kit {
  QXLogConfig config = *QXLogConfig::Builder().Build();
  std::shared_ptr<IQXLogUploader> uploader;
  std::shared_ptr<ILogPrinter> printer;
  BusinessMap businesses;
};

std::atomic<bool> s_HasInit = false;
std::mutex s_Mutex;

// The kit, locked until the end of the statement. What is read from it is copied out.
struct LockedKit {
  Kit* operator->() const { return &Runtime::Immortal<Kit>(); }

  const std::lock_guard<std::mutex> lock{s_Mutex};
};

std::shared_ptr<const IRealtimeConfig> Realtime() { return LockedKit()->config.realtimeConfig; }
std::shared_ptr<const OfflineConfig> Offline() { return LockedKit()->config.offlineConfig; }

std::shared_ptr<ILogPrinter> ActivePrinter() {
  const LockedKit kit;
  return kit->config.debuggable ? kit->printer : nullptr;
}

void Print(void (ILogPrinter::*channel)(std::string_view), std::string_view tag, std::string_view msg) {
  if (const auto printer = ActivePrinter()) (*printer.*channel)(fmt::format("[{}] {}", tag, msg));
}

}  // namespace

void Init(const QXLogConfig& config) {
  if (s_HasInit) throw QXLogIllegalStateException("method init couldn't be called twice");
  if (!config.realtimeConfig || !config.offlineConfig) throw QXLogIllegalParamsException("config is null");
  const auto uploader = std::make_shared<InnerUploaderImpl>();
  LockedKit()->config = config;
  LockedKit()->uploader = uploader;
  for (const auto& business : config.businesses) {
    if (!business) continue;
    const std::string id = business->GetBusiness();
    LockedKit()->businesses[id] = business;
    Log(fmt::format("{} registered realtimeEnable = {}", id, business->EnableRealtime() ? "True" : "False"));
  }
  s_HasInit = true;
}

bool HasInit() { return s_HasInit; }

std::string AppId() { return LockedKit()->config.appId; }
void SetAppId(std::string appId) { LockedKit()->config.appId = std::move(appId); }
std::string Secret() { return LockedKit()->config.secret; }
void SetSecret(std::string secret) { LockedKit()->config.secret = std::move(secret); }
const BusinessMap& GetBusinessMap() { return LockedKit()->businesses; }

std::vector<std::string> GetRegisterBusinessKey() {
  std::vector<std::string> ids;
  for (const auto& [id, business] : GetBusinessMap()) ids.push_back(id);
  return ids;
}

std::shared_ptr<IQXLogRequester> GetRequester() { return LockedKit()->config.requester; }
std::shared_ptr<IQXLogUploader> GetUploader() { return LockedKit()->uploader; }
std::shared_ptr<const ICommonInfoFetcher> GetCommonInfoFetcher() { return LockedKit()->config.commonInfoFetcher; }

void SetCommonInfoFetcher(std::shared_ptr<const ICommonInfoFetcher> fetcher) {
  LockedKit()->config.commonInfoFetcher.swap(fetcher);
  QXOfflineLogSetter::UpdateCommonInfo();
}

bool IsGlobalRealtimeEnable() { return Realtime()->GlobalEnable(); }
int GetRealtimeMaxBlockSize() { return Realtime()->GetMaxBlockSize(); }
int GetRealtimeMaxConsumeSizeOnce() { return Realtime()->GetMaxConsumeSizeOnce(); }
int GetRealtimeUploadIntervalInSeconds() { return Realtime()->UploadIntervalInSeconds(); }
bool EnableRealtimeUploadBackground() { return Realtime()->UploadBackground(); }
bool IsGlobalOfflineEnable() { return Offline()->GlobalEnable(); }
int GetOfflineUploadClockTimeSeconds() { return Offline()->UploadIntervalInSeconds(); }
bool IsOfflineDeleteAfterUploaded() { return Offline()->DeleteAfterUploaded(); }
std::string GetOfflineLogDir() { return Offline()->GetOfflineLogDir(); }

int64_t Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SetLogPrinter(std::shared_ptr<ILogPrinter> printer) { LockedKit()->printer.swap(printer); }
bool IsDebuggable() { return LockedKit()->config.debuggable; }
void Log(std::string_view msg) { Print(&ILogPrinter::Log, QXLog::LOG_TAG, msg); }
void LogW(std::string_view msg) { Print(&ILogPrinter::LogW, QXLog::LOG_TAG, msg); }
void LogE(std::string_view msg) { Print(&ILogPrinter::LogE, QXLog::LOG_TAG, msg); }
void LogForBusiness(std::string_view msg) { Print(&ILogPrinter::LogForBusiness, QXLog::BUSINESS_LOG_TAG, msg); }

void LogException(const std::exception& error) {
  if (const auto printer = ActivePrinter()) printer->LogException(error);
}

}  // namespace Engine::QXLogKit
