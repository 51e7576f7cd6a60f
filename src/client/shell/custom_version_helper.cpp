/*
 * Answers the framework's version query with the application's version, logging it each time, and
 * registers the class as a helper so that it can be found by name.
 */
#include "client/shell/custom_version_helper.h"

#include "client/shell/game_main.h"
#include "framework/base/helper.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

std::string CustomVersionHelper::GameVersion() const {
  std::string version = GameMain::AppVersion();
  Framework::Log::Info("CustomVersionHelper > GameVersion: {}", version);
  return version;
}

REFLECT(CustomVersionHelper, type) { Framework::OfferAsHelper(type); }

}  // namespace GamePlay
