#include "client/telemetry/logsdk/qx_log_uploader.h"

#include "client/telemetry/logsdk/qx_log_background.h"
#include "client/telemetry/logsdk/qx_log_kit.h"
#include "runtime/core/compression.h"
#include "runtime/os/app_settings.h"

namespace Engine {

using namespace Runtime;

namespace {

bool IsAccepted(const Http::Response& reply) { return reply.status >= 200 && reply.status <= 299; }

bool IsFile(const Path& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored);
}

void PrintFailure(std::string_view operation, std::string_view url, const std::exception& error) {
  QXLogKit::LogE(fmt::format("{} exception: {}, Error: {}", operation, url, error.what()));
  QXLogKit::LogException(error);
}

}  // namespace

bool KilnQXLogRequester::RequestPostFile(const std::string& url, const Http::Headers& headers, const Path& file) try {
  if (!IsFile(file)) return false;
  const auto reply = Post(url, headers, ReadFile(file));
  return reply && IsAccepted(*reply);
} catch (const std::exception& error) {
  PrintFailure("RequestPostFile", url, error);
  return false;
}

std::optional<std::string> KilnQXLogRequester::RequestPostData(const std::string& url, const Http::Headers& headers,
                                                               Bytes data) {
  const auto reply = Post(url, headers, std::move(data));
  return reply ? std::optional(reply->body) : std::nullopt;
}

std::optional<Http::Response> KilnQXLogRequester::Post(const std::string& url, Http::Headers headers, Bytes data) {
  const size_t size = data.size();
  headers.Set("Content-Type", "application/json");
  const std::stop_callback abortAtTheEnd(QXLogBackground::Stopping(), [this] { m_HttpClient.Abort(); });
  Http::Response reply = m_HttpClient.Send({.url = url,
                                            .method = "POST",
                                            .headers = std::move(headers),
                                            .body = std::move(data),
                                            .timeout = TIMEOUT_MS / 1000.0f});
  if (reply.result == Http::Result::NetworkError) {
    reply.timedOut ? QXLogKit::LogW(fmt::format("Request timeout after {}ms: {}", TIMEOUT_MS, url))
                   : PrintFailure("Request", url, Error(reply.error));
    return std::nullopt;
  }
  if (IsAccepted(reply)) {
    QXLogKit::Log(fmt::format("Request success: {}, Status: {}, Data size: {} bytes", url, reply.status, size));
  } else {
    QXLogKit::LogW(fmt::format("Request failed: {}, Status: {}, Response: {}", url, reply.status, reply.body));
  }
  return reply;
}

InnerUploaderImpl::InnerUploaderImpl() : m_Host(AppSettings::Text("hosts.log")) {}

std::optional<std::string> InnerUploaderImpl::UploadRealtimeLog(std::string_view jsonData) {
  if (!QXLogKit::IsGlobalRealtimeEnable()) {
    QXLogKit::LogW("global realtime log disabled");
  } else if (jsonData.empty()) {
    QXLogKit::LogW("jsonData is null");
  } else if (const auto requester = UsableRequester()) {
    return requester->RequestPostData(Endpoint(REALTIME_UPLOAD_API_V2), {{"Content-Encoding", "gzip"}}, Gzip(jsonData));
  }
  return std::nullopt;
}

bool InnerUploaderImpl::UploadOfflineLog(const Path& file) {
  if (!QXLogKit::IsGlobalOfflineEnable()) {
    QXLogKit::LogW("global offline log disabled");
    return false;
  }
  if (!IsFile(file)) {
    QXLogKit::LogE("file not exist");
    return false;
  }
  const auto requester = UsableRequester();
  const Http::Headers headers{{"timestamp", std::to_string(QXLogKit::Now())}};
  const bool uploaded = requester && requester->RequestPostFile(Endpoint(OFFLINE_UPLOAD_API), headers, file);
  uploaded ? QXLogKit::Log("upload offline file success")
           : QXLogKit::LogE("upload offline file failed: path: " + std::filesystem::absolute(file).string());
  return uploaded;
}

std::shared_ptr<IQXLogRequester> InnerUploaderImpl::UsableRequester() const {
  if (!m_Host.empty()) return QXLogKit::GetRequester();
  QXLogKit::LogW("the setting hosts.log is empty, nothing is uploaded");
  return nullptr;
}

std::string InnerUploaderImpl::Endpoint(std::string_view path) const {
  return fmt::format("https://{}{}", m_Host, path);
}

}  // namespace Engine
