#pragma once

#include <string_view>

#include "framework/procedures/procedure_component.h"

namespace GamePlay {

// What the game's procedures share: each tells the scripts when it is entered and left, by its name, once the Lua
// manager is there. On a first start it is made during the preload, so the earlier procedures tell nobody.
class GameProcedure : public Framework::ProcedureBase {
 protected:
  static void ReportEnter(std::string_view name);
  static void ReportLeave(std::string_view name);
};

}  // namespace GamePlay
