#pragma once

#include <string>

#include "client/telemetry/logsdk/qx_log_config.h"

namespace Engine {

// The common info of an application that has told the SDK nothing about itself, and the base of those that have.
class SimpleCommonInfoFetcher : public ICommonInfoFetcher {
 public:
  static int GetNetType() { return -1; }

  Runtime::Json GetAppCommonInfo() const override;

  virtual std::string GetChannel() const { return "1"; }
  virtual std::string GetUserId() const { return "100000000"; }
  virtual double GetLocationLatitude() const { return 0; }
  virtual double GetLocationLongitude() const { return 0; }
  virtual std::string GetInnerVersionCode() const { return "0"; }
  virtual std::string GetOuterVersionCode() const { return "0"; }
  virtual std::string GetDeviceId() const { return {}; }
  virtual std::string GetOs() const { return "Unknown"; }
  virtual std::string GetDeviceModel() const { return "Unknown"; }
};

}  // namespace Engine
