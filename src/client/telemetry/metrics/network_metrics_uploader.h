#pragma once

#include <memory>
#include <string>

namespace Engine {

// The measurements of one request, as the host layer's analytics take them: all as text. The phases of a request, its
// protocol versions and its peer's address are not measured, and go out with fixed values.
struct NetworkMetricsPayload {
  std::string ToJsonLine() const;

  std::string url;
  std::string scheme;
  std::string op;
  std::string ts = "0";    // the start, in Unix milliseconds
  std::string tAll = "0";  // milliseconds
  std::string code = "0";
  std::string sUp = "0";  // bytes
  std::string sDown = "0";
  std::string net = "-1";
  std::string errCode;
  std::string errMsg;
};

class INetworkMetricsUploader {
 public:
  virtual ~INetworkMetricsUploader() = default;

  // May throw; the line is then lost.
  virtual void Upload(const std::string& jsonLine) = 0;
};

namespace NetworkMetricsUploaderFactory {
// One that hands the lines to the Java host, or on other platforms one that discards them.
std::shared_ptr<INetworkMetricsUploader> Create();
}  // namespace NetworkMetricsUploaderFactory

}  // namespace Engine
