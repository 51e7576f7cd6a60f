// The framework's log for the scripts. Its debug level is switched off.

#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

namespace Log = Framework::Log;

REFLECT_STATICS("GamePlay.LuaLog", type) {
  // Takes the text and drops it, so a script may call Debug like the other levels.
  type.Static("Debug", [](std::string_view) {});
  type.Static("Info", [](std::string_view text) { Log::Info(text); });
  type.Static("Warning", [](std::string_view text) { Log::Warning(text); });
  type.Static("Error", [](std::string_view text) { Log::Error(text); });
  type.Static("Fatal", [](std::string_view text) { Log::Fatal(text); });
  type.Static("IsDebugEnabled", [] { return false; });
  // These answer a constant true, matching the levels that do write. A script can ask first and
  // spare itself the building of a text that Debug would drop.
  for (const char* name : {"IsInfoEnabled", "IsWarningEnabled", "IsErrorEnabled", "IsFatalEnabled"}) {
    type.Static(name, [] { return true; });
  }
}

}  // namespace GamePlay
