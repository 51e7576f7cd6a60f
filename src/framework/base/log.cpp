/*
 * Routes each line to the installed helper, or to the console when there is none. Calls from C++
 * and through the reflected statics meet in Write, which takes the helper under a mutex but calls
 * it with the lock released, so a helper may itself log.
 */
#include "framework/base/log.h"

#include <mutex>

#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

namespace {

struct InstalledHelper {
  std::mutex mutex;
  std::shared_ptr<ILogHelper> helper;
};

std::shared_ptr<ILogHelper> CurrentHelper() {
  auto& installed = Immortal<InstalledHelper>();
  const std::scoped_lock lock(installed.mutex);
  // The returned copy shares ownership, so the helper survives the caller's line even if SetHelper
  // replaces it meanwhile.
  return installed.helper;
}

template <LogLevel Level>
void WriteAt(std::string_view message) {
  Log::Write(Level, message);
}

}  // namespace

void Log::SetHelper(std::shared_ptr<ILogHelper> helper) {
  // Comes before the swap, so that no other thread can log through a helper that is not
  // initialized yet.
  if (helper) helper->Initialize();
  auto& installed = Immortal<InstalledHelper>();
  const std::scoped_lock lock(installed.mutex);
  // The old helper ends up in the parameter, which outlives the lock, so its destructor does not
  // run while the mutex is held.
  installed.helper.swap(helper);
}

void Log::Write(LogLevel level, std::string_view message) {
  const auto helper = CurrentHelper();
  helper ? helper->Log(level, message) : Print(level, message);
}

void Log::Print(LogLevel level, std::string_view message) {
  switch (level) {
    case LogLevel::Debug:
      return Console::Log(fmt::format("<color=#888888>{}</color>", message));
    case LogLevel::Info:
      return Console::Log(message);
    case LogLevel::Warning:
      return Console::Warning(message);
    case LogLevel::Error:
      return Console::Error(message);
    case LogLevel::Fatal:
      throw Runtime::Error(std::string(message));
  }
}

REFLECT_ENUM(LogLevel, Debug, Info, Warning, Error, Fatal)

REFLECT_STATICS("Framework.Log", type) {
  type.Static("Debug", &WriteAt<LogLevel::Debug>);
  type.Static("Info", &WriteAt<LogLevel::Info>);
  type.Static("Warning", &WriteAt<LogLevel::Warning>);
  type.Static("Error", &WriteAt<LogLevel::Error>);
  type.Static("Fatal", &WriteAt<LogLevel::Fatal>);
}

}  // namespace Framework
