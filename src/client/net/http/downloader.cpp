/*
 * Fetches a bundle over HTTP, either with a callback after writing the file or as a coroutine that
 * also opens the bundle from the received bytes. Both paths restrict the origins before the
 * request goes out, log a failed request through LogFailure and write through Store, which refuses
 * a blank target path.
 */
#include "client/net/http/downloader.h"

#include "client/net/http/http_util.h"
#include "framework/base/log.h"
#include "framework/resources/asset_bundle.h"
#include "runtime/core/error.h"

namespace Engine {

using namespace Runtime;
using Framework::AssetBundle;

namespace {

void LogFailure(int errorCode, const std::string& error) {
  Framework::Log::Error("Download failed, errorCode:{} error:{}", errorCode, error);
}

void Store(const std::string& targetPath, std::string_view bytes) {
  if (IsBlank(targetPath)) throw Error("The download has no target path.");
  ReplaceFile(targetPath, bytes);
}

// A bundle holds scripts, so it comes over https or from this device, whatever redirects the server answers.
void KeepToTrustedOrigins(HttpRequest& request) { request.Request.origins = Http::Origins::Trusted; }

// The job is taken by value, so the coroutine keeps its own copy of both paths across the await,
// even if the Downloader that started it is gone.
Task<Handle<AssetBundle>> DownloadAndLoad(Downloader job) {
  HttpUtil::Outcome outcome = co_await HttpUtil::HttpGetAsync(job.assetBundlePath, &KeepToTrustedOrigins);
  if (outcome.errorCode != HttpResultCode::Success) {
    LogFailure(outcome.errorCode, outcome.error);
    co_return nullptr;
  }
  // The file is written before the next line moves the bytes away. An existing target stays
  // untouched, yet the bundle still comes from the new bytes, so the two can differ.
  if (!std::filesystem::is_regular_file(job.targetPath)) Store(job.targetPath, *outcome.bytes);
  co_return Create<AssetBundle>(Archive::OpenZipBytes(std::move(*outcome.bytes), job.assetBundlePath));
}

}  // namespace

void Downloader::StartDownload(Callback<void(Code)> callback) const {
  // Its folder is there however the download ends. One that cannot be made fails the write.
  if (!IsBlank(targetPath)) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(targetPath).parent_path(), ignored);
  }
  // The target and callback are captured by value, because the outcome may arrive after this
  // Downloader has been destroyed.
  const auto onOutcome = [target = targetPath, callback = std::move(callback)](
                             int errorCode, const std::string& error, const std::optional<Bytes>& bytes,
                             const std::string&, const Http::Response&) {
    // The bytes are read only on success. Store runs before the callback, so the file is in place
    // by the time Success is reported.
    const bool received = errorCode == HttpResultCode::Success;
    received ? Store(target, *bytes) : LogFailure(errorCode, error);
    callback(received ? Code::Success : Code::Fail);
  };
  const auto request = HttpUtil::HttpGet(assetBundlePath, onOutcome);
  // The timeout and the origins must be set before Send.
  request->Request.timeout = RequestTimeout;
  KeepToTrustedOrigins(*request);
  request->Send();
}

Task<Handle<AssetBundle>> Downloader::DownloadAsync() const { return DownloadAndLoad(*this); }

}  // namespace Engine
