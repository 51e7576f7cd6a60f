#include "client/telemetry/logsdk/qx_offline_logger.h"

#include <fmt/chrono.h>
#include <nlohmann/json.hpp>

#include <random>

#include "client/telemetry/logsdk/qx_log_background.h"
#include "client/telemetry/logsdk/qx_log_kit.h"
#include "client/telemetry/logsdk/qx_log_uploader.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;

namespace {

constexpr int64_t kUploadPauseMillis = 5 * 60 * 1000;

Path Directory() {
  const std::string configured = QXLogKit::GetOfflineLogDir();
  return configured.empty() ? "logfile" : configured;
}

std::string NewFileName() {
  return fmt::format("qxlog_{:%Y%m%d%H%M%S}_{:08x}.log", fmt::localtime(std::time(nullptr)), std::random_device()());
}

std::vector<Path> StoredFiles() {
  std::vector<Path> files;
  if (!std::filesystem::is_directory(Directory())) return files;
  for (const Path& file : std::filesystem::directory_iterator(Directory())) {
    if (file.filename().string().starts_with("qxlog_") && file.extension() == ".log") files.push_back(file);
  }
  std::ranges::sort(files);
  return files;
}

void UploadFile(const Path& file) {
  const auto uploader = QXLogKit::GetUploader();
  if (uploader && uploader->UploadOfflineLog(file) && QXLogKit::IsOfflineDeleteAfterUploaded()) {
    std::filesystem::remove(file);
  }
}

}  // namespace

void QXOfflineLogger::Log(const LogRequest& request) {
  QXLogBackground::Run([request] {
    if (QXLogKit::IsDebuggable()) QXLogKit::LogForBusiness("offline log --> " + request.ToString());
    const std::string body = ToQXText(request.QXBodyPairs().ToJson());
    if (const size_t size = Utf16Length(body); size > MAX_BODY_SIZE) {
      return QXLogKit::LogException(Error("offline log body is too large, drop it, body size is {}", size));
    }
    WriteOfflineLog(body, GetHeaders(request));
  });
}

void QXOfflineLogger::OnAppExit() {
  const int64_t now = Time::Wall();
  if (now - m_PreviousForceUploadTimeMillis < kUploadPauseMillis) {
    return QXLogKit::Log("appExit, but within five minutes");
  }
  m_PreviousForceUploadTimeMillis = now;
  TriggerOfflineLogUpload();
  QXLogKit::Log("forceUploadFile ...");
}

void QXOfflineLogger::TriggerOfflineLogUpload() {
  QXLogBackground::Run([] {
    for (const Path& file : StoredFiles()) QXLogKit::Guarded([&] { UploadFile(file); });
  });
}

QXOfflineLogger::Headers QXOfflineLogger::GetHeaders(const LogRequest& request) {
  const auto orNull = [](const std::string& text) { return text.empty() ? "null" : text; };
  const QXPairs& extra = request.QXExtraPairs();
  return {request.Business(), orNull(request.GetSecondLBusiness()), orNull(request.GetThirdLBusiness()),
          extra.IsValid() ? ToQXText(extra.ToJson()) : "null"};
}

void QXOfflineLogger::WriteOfflineLog(std::string_view bodyJson, const Headers& headers) {
  QXLogKit::Guarded([&] {
    const Path path = Directory() / NewFileName();
    ReplaceFile(path, fmt::format("{}\n{}\n", fmt::join(headers, "|"), bodyJson));
    QXLogKit::Log("offline log written to: " + path.string());
  });
}

void QXOfflineLogSetter::Init(const QXLogConfig& config) {
  const bool enabled = config.offlineConfig && config.offlineConfig->GlobalEnable();
  QXLogKit::Log(enabled ? "offline log initialized" : "offline disabled, will not to init logfile");
}

void QXOfflineLogSetter::UpdateCommonInfo() { QXLogKit::Log("common info updated"); }

}  // namespace Engine
