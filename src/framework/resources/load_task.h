#pragma once

#include <string>

#include "runtime/reflect/value.h"
#include "runtime/scene/task.h"

namespace Framework {

// A load of the resource component as a task: the asset, or an Error with the component's message. Without a
// resource component it fails at once.
Runtime::Task<Runtime::Value> LoadAssetTask(std::string assetName);

}  // namespace Framework
