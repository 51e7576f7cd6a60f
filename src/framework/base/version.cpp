/*
 * Answers version queries from one process-wide helper, or from fallbacks while none is set. The
 * pointer is read and replaced without a lock, unlike the log's, so both belong on the same
 * thread.
 */
#include "framework/base/version.h"

#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"

namespace Framework {

using namespace Runtime;

namespace {

auto& Helper() { return Immortal<std::shared_ptr<IVersionHelper>>(); }

}  // namespace

// Passing null removes the helper, and the fallbacks answer again.
void Version::SetHelper(std::shared_ptr<IVersionHelper> helper) { Helper() = std::move(helper); }

std::string Version::GameVersion() { return Helper() ? Helper()->GameVersion() : Application::Version(); }

int Version::InternalGameVersion() { return Helper() ? Helper()->InternalGameVersion() : 0; }

REFLECT_STATICS("Framework.Version", type) {
  type.StaticProperty("GameVersion", &Version::GameVersion);
  type.StaticProperty("InternalGameVersion", &Version::InternalGameVersion);
}

}  // namespace Framework
