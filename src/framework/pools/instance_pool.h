#pragma once

#include <string>

#include "framework/pools/object_pool.h"
#include "runtime/reflect/value.h"

namespace Framework {

// An idle instance of a template that has just been loaded, or else a new one, under `parent`. It takes over the load's
// count on the asset, which a new instance keeps until the pool releases it. Throws when the asset is no template.
Runtime::Handle<Runtime::GameObject> SpawnInstance(ObjectPool& pool, const std::string& assetName,
                                                   const Runtime::Value& asset,
                                                   Runtime::Handle<Runtime::Transform> parent);

}  // namespace Framework
