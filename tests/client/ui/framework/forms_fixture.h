#pragma once

#include "client/foundation/game_enums.h"
#include "client/ui/framework/forms/lua_ui_form.h"
#include "client/ui/framework/forms/zuvi_ui_manager.h"
#include "framework/procedures/procedure_component.h"
#include "tests/client/lua_host.h"

namespace Runtime {
class Camera;
}

namespace Testing {

// Stand-ins for the procedures of the start-up road: the form manager knows them by their class names.
struct ProcedureMain final : Framework::ProcedureBase {};
struct ProcedureBattle final : Framework::ProcedureBase {};

// The Lua host with a UI component, its groups and the form manager, in the Main procedure. Forms are templates under
// "Prefab/UI/"; `Page` is a Lua form module that notes every hook in the diary with its serial id.
class FormsTest : public testing::Test {
 protected:
  explicit FormsTest(Assets assets = {});

  // The popup blur, with its layer and its camera.
  void AddPopupBlur();
  // Also steps until nothing loads any more.
  std::string Settle();
  // The full asset name of a template under "Prefab/UI/".
  static std::string Form(std::string_view name);
  void Enter(const Runtime::Type& procedure);
  template <class Procedure>
  void Enter() {
    Enter(Runtime::TypeOf<Procedure>());
  }
  std::vector<int> Stack(GamePlay::ProcedureType type) const;
  Runtime::Handle<Engine::LuaUIForm> Logic(int serialId) const;
  // Until it has opened, or failed to.
  int OpenAndSettle(std::string_view name, const std::string& group = "Normal");

  LuaHost host;
  Runtime::Handle<GamePlay::ZuviUIManager> ui;
  // The popup blur's layer, and its camera, which draws while the blur is on.
  Runtime::Handle<Runtime::GameObject> popupRoot;
  Runtime::Handle<Runtime::Camera> popupCamera;
};

}  // namespace Testing
