#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/error.h"
#include "runtime/core/json.h"

// What the logging SDK is started with. It shares the ownership of every piece, and calls them from its own threads.
namespace Engine {

class IQXLogRequester;

struct QXLogIllegalStateException : Runtime::Error {
  using Error::Error;
};

struct QXLogIllegalParamsException : Runtime::Error {
  using Error::Error;
};

namespace QXLogConstants {
inline constexpr char BUSINESS_VAKU_GAME[] = "vaku-game";
}

class ILogBusiness {
 public:
  virtual ~ILogBusiness() = default;

  virtual std::string GetBusiness() const = 0;
  virtual bool EnableRealtime() const = 0;
};

using LogBusinesses = std::vector<std::shared_ptr<const ILogBusiness>>;

struct GameLogBusiness : ILogBusiness {
  std::string GetBusiness() const override { return QXLogConstants::BUSINESS_VAKU_GAME; }
  bool EnableRealtime() const override { return true; }
};
struct NetworkMonitorLogBusiness final : GameLogBusiness {};
struct ErrorReportLogBusiness final : GameLogBusiness {};

class ILogBaseConfig {
 public:
  virtual ~ILogBaseConfig() = default;

  virtual bool GlobalEnable() const = 0;
  virtual int UploadIntervalInSeconds() const = 0;
};

class IRealtimeConfig : public ILogBaseConfig {
 public:
  virtual int GetMaxBlockSize() const = 0;        // records that may wait
  virtual int GetMaxConsumeSizeOnce() const = 0;  // records in one upload
  virtual bool UploadBackground() const = 0;
};

struct RealtimeConfig : IRealtimeConfig {
  bool GlobalEnable() const override { return true; }
  int UploadIntervalInSeconds() const override { return 2; }
  int GetMaxBlockSize() const override { return 200; }
  int GetMaxConsumeSizeOnce() const override { return 100; }
  bool UploadBackground() const override { return false; }
};
using DefaultRealtimeConfig = RealtimeConfig;

class OfflineConfig : public ILogBaseConfig {
 public:
  explicit OfflineConfig(bool deleteAfterUploaded) : m_DeleteAfterUploaded(deleteAfterUploaded) {}

  bool DeleteAfterUploaded() const { return m_DeleteAfterUploaded; }
  // The folder of the files itself. Without one it is "logfile" in the working directory.
  virtual std::string GetOfflineLogDir() const { return {}; }

 private:
  const bool m_DeleteAfterUploaded;
};

struct DefaultOfflineConfig : OfflineConfig {
  using OfflineConfig::OfflineConfig;

  bool GlobalEnable() const override { return true; }
  int UploadIntervalInSeconds() const override { return 3600; }
};

class ICommonInfoFetcher {
 public:
  virtual ~ICommonInfoFetcher() = default;

  // The members that every batch begins with. Called on the upload thread.
  virtual Runtime::Json GetAppCommonInfo() const = 0;
};

struct QXLogConfig {
  class Builder;

  std::shared_ptr<IQXLogRequester> requester;
  std::shared_ptr<const IRealtimeConfig> realtimeConfig;
  std::shared_ptr<const OfflineConfig> offlineConfig;
  std::shared_ptr<const ICommonInfoFetcher> commonInfoFetcher;
  bool debuggable = false;
  std::string appId;
  std::string secret;
  LogBusinesses businesses;
};

class QXLogConfig::Builder {
 public:
  // Each of these three throws when it is given nothing.
  Builder& AppId(std::string appId);
  Builder& Secret(std::string secret);
  Builder& PostRequester(std::shared_ptr<IQXLogRequester> requester);

  Builder& Debuggable(bool debuggable);
  Builder& CommonInfoFetcher(std::shared_ptr<const ICommonInfoFetcher> fetcher);
  Builder& RealtimeConfig(std::shared_ptr<const IRealtimeConfig> config);
  Builder& OfflineConfig(std::shared_ptr<const Engine::OfflineConfig> config);
  // Adds to those given before.
  Builder& Businesses(const LogBusinesses& businesses);

  // With the default fetcher and configurations where none was given.
  std::shared_ptr<const QXLogConfig> Build() const;

 private:
  QXLogConfig m_Config;
};

}  // namespace Engine
