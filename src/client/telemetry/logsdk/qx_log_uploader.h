#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/net/http_client.h"
#include "runtime/os/files.h"

// The posts to the log service. Each class is made on the main thread, and its calls block one of the SDK's.
namespace Engine {

class IQXLogRequester {
 public:
  virtual ~IQXLogRequester() = default;

  // Whether the service took it.
  virtual bool RequestPostFile(const std::string& url, const Runtime::Http::Headers& headers,
                               const Runtime::Path& file) = 0;
  // The reply's body, whatever its status; nothing when there was no reply.
  virtual std::optional<std::string> RequestPostData(const std::string& url, const Runtime::Http::Headers& headers,
                                                     Runtime::Bytes data) = 0;
};

class KilnQXLogRequester final : public IQXLogRequester {
 public:
  static constexpr int TIMEOUT_MS = 10000;  // for the whole reply

  bool RequestPostFile(const std::string& url, const Runtime::Http::Headers& headers,
                       const Runtime::Path& file) override;
  std::optional<std::string> RequestPostData(const std::string& url, const Runtime::Http::Headers& headers,
                                             Runtime::Bytes data) override;

 private:
  std::optional<Runtime::Http::Response> Post(const std::string& url, Runtime::Http::Headers headers,
                                              Runtime::Bytes data);

  Runtime::Http::BlockingClient m_HttpClient;
};

class IQXLogUploader {
 public:
  virtual ~IQXLogUploader() = default;

  virtual std::optional<std::string> UploadRealtimeLog(std::string_view jsonData) = 0;
  virtual bool UploadOfflineLog(const Runtime::Path& file) = 0;
};

// Posts to the host of the setting `hosts.log`, and nowhere when that is not set.
class InnerUploaderImpl final : public IQXLogUploader {
 public:
  static constexpr char REALTIME_UPLOAD_API_V2[] = "/api/clientLog/uploadv2";
  static constexpr char OFFLINE_UPLOAD_API[] = "/offline/api/clientLog/upload?fr=";

  InnerUploaderImpl();

  std::optional<std::string> UploadRealtimeLog(std::string_view jsonData) override;
  bool UploadOfflineLog(const Runtime::Path& file) override;

 private:
  std::shared_ptr<IQXLogRequester> UsableRequester() const;
  std::string Endpoint(std::string_view path) const;

  const std::string m_Host;
};

}  // namespace Engine
