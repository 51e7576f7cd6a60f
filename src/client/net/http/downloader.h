#pragma once

#include <string>

#include "runtime/scene/task.h"

namespace Framework {
class AssetBundle;
}

namespace Engine {

// Fetches one bundle into a file. A download goes on without it, and a failed one leaves the file as it was.
struct Downloader {
  enum class Code { None, Downloading, Success, Fail, NotFound };

  static constexpr float RequestTimeout = 500;

  // Replaces the target. The callback is told Success or Fail.
  void StartDownload(Runtime::Callback<void(Code)> callback) const;
  // Keeps a target that exists, and loads the bundle from what was received. False when the download failed.
  Runtime::Task<Runtime::Handle<Framework::AssetBundle>> DownloadAsync() const;

  std::string assetBundlePath;  // a URL
  std::string targetPath;
};

}  // namespace Engine
