#pragma once

#include <string>

#include "runtime/core/callback.h"
#include "runtime/core/text.h"
#include "runtime/reflect/value.h"

// How the resource component answers a load. Every callback comes on the main thread, after the call that asked for it.
namespace Framework {

class AssetBundle;

enum class LoadResourceStatus { Success, NotExist, NotReady, DependencyError, TypeError, AssetError };

// Name, asset, real seconds taken and user data. The asset is an Object, or for LoadAllAssets an array of them.
using LoadAssetSuccessCallback =
    Runtime::Callback<void(const std::string&, const Runtime::Value&, float, const Runtime::Value&)>;
// Name, status, error message and user data. Without one, a failure is logged as an error.
using LoadAssetFailureCallback =
    Runtime::Callback<void(const std::string&, LoadResourceStatus, const std::string&, const Runtime::Value&)>;

struct LoadAssetCallbacks {
  LoadAssetSuccessCallback onSuccess;
  LoadAssetFailureCallback onFailure;
};

using LoadBinarySuccessCallback =
    Runtime::Callback<void(const std::string&, const Runtime::Bytes&, float, const Runtime::Value&)>;

struct LoadBinaryCallbacks {
  LoadBinarySuccessCallback onSuccess;
  LoadAssetFailureCallback onFailure;
};

// Name, bundle and user data. The bundle is false when it could not be loaded, and the reason has been logged.
using LoadResourceSuccessCallback =
    Runtime::Callback<void(const std::string&, Runtime::Handle<AssetBundle>, const Runtime::Value&)>;

}  // namespace Framework
