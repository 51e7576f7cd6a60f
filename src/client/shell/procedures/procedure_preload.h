#pragma once

#include <string_view>

#include "client/shell/procedures/game_procedure.h"
#include "runtime/scene/routine.h"

namespace GamePlay {

// Turns a client with its resources in place into one that can log in, in a fixed order: the scripts, the core
// systems, audio, the data tables with the shared atlases and assets, the device tier's profile and the story engine.
// Each step shows on the login screen as a loading stage. Scripts that cannot be loaded, or a step that fails, stop
// the chain with the network-error panel, whose retry restarts.
class ProcedurePreload : public GameProcedure {
 public:
  static constexpr char Name[] = "Preload";

 protected:
  // What a shorter chain leaves out, and where the chain goes once it is done.
  virtual bool LoadsDeviceTierAndStories() const { return true; }
  virtual void EnterNext(Framework::Fsm& owner);

 private:
  REFLECTED(ProcedurePreload);

  void OnEnter(Framework::Fsm& owner) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

  static Runtime::Routine Chain(Runtime::Handle<ProcedurePreload> self);
  static Runtime::Routine Steps(Runtime::Handle<ProcedurePreload> self);
  // Until the step's callback has set the flag, or the chain has failed.
  static Runtime::Routine Await(Runtime::Handle<ProcedurePreload> self, bool ProcedurePreload::* flag);
  static Runtime::Routine AwaitAssetLoads(Runtime::Handle<ProcedurePreload> self);
  void StartScripts();
  void StartCoreSystems();
  void StartDataTables();
  void PreloadSharedAssets();
  void StartDeviceTier();
  void StartStoryEngine();
  void OnScriptsFailed();
  void Halt(std::string_view reason);
  void Finish();

  Runtime::Handle<Framework::Fsm> m_Owner;
  Runtime::RoutineHandle m_LoadingCoroutine;
  bool m_ScriptsReady = false;
  bool m_DictionaryReady = false;
  bool m_DataTablesReady = false;
  bool m_DeviceTierReady = false;
  bool m_StoryEngineReady = false;
  bool m_Failed = false;
};

}  // namespace GamePlay
