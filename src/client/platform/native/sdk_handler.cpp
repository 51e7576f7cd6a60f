#include "client/platform/native/native_handler.h"
#include "client/scripting/lua_component.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "framework/base/log.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;
using GamePlay::GameMain;
namespace Log = Framework::Log;

// Hands the host layer's push events to the scripts' push manager.
class SdkHandler final : public NativeHandler {
  std::vector<NativeActionAttribute> Actions() override {
    return {
        {"doTest", DoTest},
        {"localize", DoLocalize},
        {"pushRegisterToken", OnPushRegisterToken},
        {"pushNotification", OnPushNotification},
        {"pushAuthChanged", OnPushAuthChanged},
    };
  }

  static int DoTest(const NativeCallParam&) { return 0; }
  static int DoLocalize(const NativeCallParam&) { return 0; }

  static int OnPushRegisterToken(const NativeCallParam& param) {
    const std::string token = param.Data().value_or("");
    const Value loggedIn = GameMain::GlobalData ? Value(GameMain::GlobalData->IsLoggedIn) : Value();
    Log::Info("[Push] SdkHandler pushRegisterToken len={} loggedIn={}", Utf16Length(token), loggedIn.ToString());
    if (GameMain::Lua) GameMain::Lua->OnPushRegisterToken(token);
    return 0;
  }

  static int OnPushNotification(const NativeCallParam& param) {
    const std::string json = param.Data().value_or("");
    Log::Info("[Push] SdkHandler pushNotification jsonLen={}", Utf16Length(json));
    if (GameMain::Lua) GameMain::Lua->OnPushNotification(json);
    return 0;
  }

  static int OnPushAuthChanged(const NativeCallParam& param) {
    const std::string json = param.Data().value_or("");
    Log::Info("[Push] SdkHandler pushAuthChanged payload={}", json);
    if (GameMain::Lua) GameMain::Lua->OnPushAuthChanged(json);
    return 0;
  }
};

REFLECT(SdkHandler, type) { NativeHandler::Declare<SdkHandler>("kiln"); }

}  // namespace Engine
