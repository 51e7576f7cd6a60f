/*
 * Draws debug buttons for as long as the component is enabled and passes each click to the story
 * engine. Starting the engine has to come before playing the script, which relies on the engine's
 * services.
 */
#include "client/story/screens/test_fab.h"

#include "client/shell/game_main.h"
#include "client/story/fablet_component.h"
#include "framework/fablet/engine.h"
#include "framework/fablet/script_player.h"
#include "runtime/reflect/reflect.h"
#include "runtime/toolkit/text/gui.h"

namespace GamePlay {

using namespace Runtime;
using Fablet::Engine;

void TestFab::Start() {
  // Runs only if no story session is registered yet, so an existing one is not set up again.
  if (!GameMain::Fablet) GameMain::InitBuiltinComponents();
}

void TestFab::OnEnable() { Gui::OnPass().Add({this, &TestFab::OnGui}); }
void TestFab::OnDisable() { Gui::OnPass().Remove({this, &TestFab::OnGui}); }

// Called on each GUI pass; a button is drawn and tested by the same call.
void TestFab::OnGui() {
  if (Gui::Button("YYYYYY")) FabletInitialize();
  if (Gui::Button("OnDestroy")) Engine::Destroy();
  if (Gui::Button("Scripts")) FabletScripts();
}

// Its errors are left to the console, as nobody waits for them.
void TestFab::FabletInitialize() { InitializeFabletAsync(); }
void TestFab::FabletScripts() { FabletScriptsAsync(); }

Task<> TestFab::InitializeFabletAsync() { co_await Engine::InitializeAsync(); }

Task<> TestFab::FabletScriptsAsync() {
  // The results are unused: these calls throw when a service is missing, which stops the method
  // before it tries to play anything.
  Engine::GetServiceOrErr<Fablet::ScriptManager>();
  Engine::GetServiceOrErr<Fablet::ScriptPlayer>();
  if (GameMain::Fablet) GameMain::Fablet->PlayScripts(0, kScript, {}, {}, true, {});
  co_return;
}

REFLECT(TestFab, type) {
  type.Method("FabletInitialize", &TestFab::FabletInitialize);
  type.Method("FabletScripts", &TestFab::FabletScripts);
}

}  // namespace GamePlay
