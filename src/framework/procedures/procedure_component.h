#pragma once

#include <string>
#include <vector>

#include "framework/fsm/fsm.h"

namespace Framework {

// One stage of the application's life. A procedure is described with REFLECT, and named in the start scene.
class ProcedureBase : public FsmState {};

// Runs the procedures as one machine of the FsmComponent. The entrance procedure is entered in the first framework
// update, when every component of the scene has started, and the current one is left before any module shuts down.
class ProcedureComponent final : public FrameworkComponent {
 public:
  int Priority() const override { return ModulePriority::kProcedures; }

  // False before the entrance and after a shutdown.
  Runtime::Handle<ProcedureBase> CurrentProcedure() const;
  float CurrentProcedureTime() const { return m_Machine ? m_Machine->CurrentStateTime() : 0; }
  Runtime::Handle<ProcedureBase> GetProcedure(const Runtime::Type& type) const;
  Runtime::Handle<Fsm> Machine() const { return m_Machine; }

 private:
  REFLECTED(ProcedureComponent);

  void OnModuleUpdate(float seconds, float realSeconds) override;
  void BeforeShutdown() override;
  void OnShutdown() override { BeforeShutdown(); }

  std::vector<std::string> m_AvailableProcedureTypeNames;
  std::string m_EntranceProcedureTypeName;

  Runtime::Handle<Fsm> m_Machine;
  bool m_Launched = false;
};

}  // namespace Framework
