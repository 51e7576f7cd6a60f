/*
 * Turns saved type names into a running state machine. The first module update creates one state
 * per available name, hands them to the FsmComponent as one machine and enters the entrance
 * procedure. Until then the getters find no machine and answer null.
 */
#include "framework/procedures/procedure_component.h"

#include "framework/base/entry.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

namespace {

const Type& ProcedureNamed(const std::string& name) {
  const Type* type = Type::Find(name);
  // Besides being known, the type must be creatable and derive from ProcedureBase, so a plain
  // FsmState is refused as well.
  if (!type || !type->create || !type->IsA(TypeOf<ProcedureBase>())) throw Error("There is no procedure '{}'.", name);
  return *type;
}

}  // namespace

Handle<ProcedureBase> ProcedureComponent::CurrentProcedure() const {
  return m_Machine ? m_Machine->CurrentState().As<ProcedureBase>() : nullptr;
}

Handle<ProcedureBase> ProcedureComponent::GetProcedure(const Type& type) const {
  return m_Machine ? m_Machine->GetState(type).As<ProcedureBase>() : nullptr;
}

void ProcedureComponent::OnModuleUpdate(float, float) {
  // The flag is set before anything can throw, so a wrong name raises its error once and not in
  // each frame. With no names listed, m_Machine stays null.
  if (std::exchange(m_Launched, true) || m_AvailableProcedureTypeNames.empty()) return;
  std::vector<Handle<FsmState>> procedures;
  for (const auto& name : m_AvailableProcedureTypeNames) {
    procedures.push_back(ProcedureNamed(name).create().As<FsmState>());
  }
  m_Machine = Entry::Require<FsmComponent>()->CreateFsm("Procedures", std::move(procedures));
  if (!IsShutDown()) m_Machine->ChangeState(ProcedureNamed(m_EntranceProcedureTypeName));
}

void ProcedureComponent::BeforeShutdown() {
  // Runs a second time through OnShutdown, and not at all on a machine that was never made.
  if (m_Machine) m_Machine->Stop();
}

REFLECT(ProcedureBase, type) {}

REFLECT(ProcedureComponent, type) {
  type.Saved("m_AvailableProcedureTypeNames", &ProcedureComponent::m_AvailableProcedureTypeNames);
  type.Saved("m_EntranceProcedureTypeName", &ProcedureComponent::m_EntranceProcedureTypeName);
  type.Property("CurrentProcedure", &ProcedureComponent::CurrentProcedure);
  type.Property("CurrentProcedureTime", &ProcedureComponent::CurrentProcedureTime);
  type.Method("GetProcedure", &ProcedureComponent::GetProcedure);
}

}  // namespace Framework
