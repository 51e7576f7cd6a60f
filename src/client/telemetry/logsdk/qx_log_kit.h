#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/telemetry/logsdk/qx_log_config.h"

namespace Engine {

class IQXLogUploader;

// Called on whichever thread has something to say.
class ILogPrinter {
 public:
  virtual ~ILogPrinter() = default;

  virtual void Log(std::string_view msg) = 0;
  virtual void LogW(std::string_view msg) = 0;
  virtual void LogE(std::string_view msg) = 0;
  virtual void LogForBusiness(std::string_view msg) = 0;
  virtual void LogException(const std::exception& error) = 0;
};

// The SDK's process-wide state. Init is for the main thread, all else for any.
namespace QXLogKit {

using BusinessMap = std::map<std::string, std::shared_ptr<const ILogBusiness>>;

// Throws the second time.
void Init(const QXLogConfig& config);
bool HasInit();

std::string AppId();
void SetAppId(std::string appId);
std::string Secret();
void SetSecret(std::string secret);
// Fixed by Init.
const BusinessMap& GetBusinessMap();
std::vector<std::string> GetRegisterBusinessKey();
std::shared_ptr<IQXLogRequester> GetRequester();
std::shared_ptr<IQXLogUploader> GetUploader();
std::shared_ptr<const ICommonInfoFetcher> GetCommonInfoFetcher();
void SetCommonInfoFetcher(std::shared_ptr<const ICommonInfoFetcher> fetcher);

// These answer the defaults until Init.
bool IsGlobalRealtimeEnable();
int GetRealtimeMaxBlockSize();
int GetRealtimeMaxConsumeSizeOnce();
int GetRealtimeUploadIntervalInSeconds();
bool EnableRealtimeUploadBackground();
bool IsGlobalOfflineEnable();
int GetOfflineUploadClockTimeSeconds();
bool IsOfflineDeleteAfterUploaded();
std::string GetOfflineLogDir();

// Unix milliseconds by the system's clock. The frame loop's clock is not for other threads.
int64_t Now();

// Nothing is printed unless the SDK is debuggable.
void SetLogPrinter(std::shared_ptr<ILogPrinter> printer);
bool IsDebuggable();
void Log(std::string_view msg);
void LogW(std::string_view msg);
void LogE(std::string_view msg);
void LogForBusiness(std::string_view msg);
void LogException(const std::exception& error);

// Runs `action` and prints what it throws.
void Guarded(auto&& action) {
  try {
    action();
  } catch (const std::exception& error) {
    LogException(error);
  }
}

}  // namespace QXLogKit
}  // namespace Engine
