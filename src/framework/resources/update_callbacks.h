#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/callback.h"

// How the steps of an update answer. Every callback comes on the main thread, after the call that asked for it.
namespace Framework {

enum class CheckVersionListResult { Updated, NeedUpdate };

struct UpdateVersionListCallbacks {
  Runtime::Callback<void(const std::string& downloadPath, const std::string& downloadUri)> onSuccess;
  Runtime::Callback<void(const std::string& downloadUri, const std::string& errorMessage)> onFailure;
};

// A bundle has one place on the device, so `movedCount` is 0.
using CheckResourcesCompleteCallback = Runtime::Callback<void(int movedCount, int removedCount, int updateCount,
                                                              int64_t totalLength, int64_t totalCompressedLength)>;

// The bundles that an update was about, which is all of them.
struct ResourceGroup {
  int totalCount = 0;
  int readyCount = 0;
};

using UpdateResourcesCompleteCallback = Runtime::Callback<void(ResourceGroup group, bool result)>;

// What the four events of an update say of a bundle.
struct ResourceUpdateReport {
  enum class Kind { Start, Changed, Success, Failure };

  Kind kind = Kind::Start;
  std::string name;
  std::string downloadPath;
  std::string downloadUri;
  int currentLength = 0;
  int length = 0;
  int compressedLength = 0;
  int retryCount = 0;
  int totalRetryCount = 0;
  std::string errorMessage;
};

}  // namespace Framework
