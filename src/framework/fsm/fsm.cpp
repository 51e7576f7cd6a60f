/*
 * Runs state machines whose hooks may themselves change the state or stop the machine. The
 * component creates each machine and passes updates on to it; ChangeState leaves the old state and
 * enters the next. Two flags order the nested calls: m_Leaving while OnLeave runs, and m_Stopped
 * for good after Stop.
 */
#include "framework/fsm/fsm.h"

#include <algorithm>

#include "runtime/core/console.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"

namespace Framework {

using namespace Runtime;

Handle<FsmState> Fsm::GetState(const Type& type) const {
  const auto found = std::ranges::find_if(m_States, [&](const auto& each) { return each && &TypeOf(*each) == &type; });
  return found == m_States.end() ? nullptr : *found;
}

void Fsm::ChangeState(const Type& type) {
  if (m_Stopped) return;
  const auto next = GetState(type);
  if (!next) throw Error("The state machine '{}' has no state {}.", Name(), type.ShortName());
  m_Next = next;
  // Called from OnLeave, this has only replaced m_Next, and the outer call enters it. If A is
  // leaving for B and asks for C, then C is entered and B never is.
  if (m_Leaving) return;

  Leave(false);
  // OnLeave may have stopped the machine, and then no state is entered.
  if (m_Stopped) return;
  m_Current = m_Next;
  m_StateTime = 0;
  Guarded([this] { m_Current->OnEnter(*this); });
}

void Fsm::Stop() {
  if (std::exchange(m_Stopped, true)) return;
  // From within OnLeave, the leaving under way finishes the job, but the data is dropped at once.
  if (!m_Leaving) Leave(true);
  for (auto& [name, variable] : std::exchange(m_Data, {})) ReferencePool::Release(std::move(variable));
}

bool Fsm::RemoveData(const std::string& name) {
  auto entry = m_Data.extract(name);
  if (entry) ReferencePool::Release(std::move(entry.mapped()));
  // The node still counts as filled after its variable has been moved out, so this tells whether
  // the name was there.
  return bool(entry);
}

void Fsm::SetVariable(const std::string& name, std::shared_ptr<Variable> variable) {
  // Checked before m_Data[name] can create an entry without a variable, which GetVariable would
  // dereference.
  if (!variable) throw Error("The data '{}' needs a variable.", name);
  auto previous = std::exchange(m_Data[name], variable);
  // Setting the same variable again must not release it, as it is still in use.
  if (previous != variable) ReferencePool::Release(std::move(previous));
}

void Fsm::Init(std::vector<Handle<FsmState>> states) {
  for (const auto& state : states) {
    const Type& type = TypeOf(*state);
    if (GetState(type)) throw Error("The state machine '{}' has the state {} twice.", Name(), type.ShortName());
    m_States.push_back(state);
  }
  // A second pass, so that an OnInit can already find or enter any of the states, and a duplicate
  // throws before any hook has run.
  for (const auto& state : states) Guarded([&] { state->OnInit(*this); });
}

void Fsm::Update(float seconds, float realSeconds) {
  if (!m_Current) return;
  m_StateTime += seconds;
  Guarded([&] { m_Current->OnUpdate(*this, seconds, realSeconds); });
}

void Fsm::Leave(bool isShutdown) {
  const ScopedValue leaving(m_Leaving, true);
  if (m_Current) Guarded([&] { m_Current->OnLeave(*this, isShutdown); });
  m_Current = nullptr;
}

const Variable& Fsm::GetVariable(const std::string& name) const {
  const auto found = m_Data.find(name);
  if (found == m_Data.end()) throw Error("The state machine '{}' has no data '{}'.", Name(), name);
  return *found->second;
}

void Fsm::Dismantle(Teardown& teardown) {
  // Stopped first, so that the current state gets its OnLeave before the states are handed to the
  // teardown.
  Stop();
  for (const auto& state : m_States) {
    if (state) teardown.Add(*state);
  }
}

Handle<Fsm> FsmComponent::CreateFsm(std::string name, std::vector<Handle<FsmState>> states) {
  if (GetFsm(name)) throw Error("There already is a state machine '{}'.", name);
  const auto machine = Create<Fsm>();
  machine->SetName(std::move(name));
  // The machine joins the list only after this, so GetFsm does not find it during OnInit.
  machine->Init(std::move(states));
  std::erase_if(m_Machines, [](const auto& each) { return !each; });
  return m_Machines.emplace_back(machine);
}

Handle<Fsm> FsmComponent::GetFsm(const std::string& name) const {
  const auto found = std::ranges::find_if(m_Machines, [&](const auto& each) { return each && each->Name() == name; });
  return found == m_Machines.end() ? nullptr : *found;
}

void FsmComponent::OnModuleUpdate(float seconds, float realSeconds) {
  // A copy, because a hook may create a machine and so change the list. The new one gets its first
  // update next time.
  for (const auto& machine : std::vector(m_Machines)) {
    if (machine) machine->Update(seconds, realSeconds);
  }
}

void FsmComponent::OnShutdown() {
  // The list is emptied first, so GetFsm finds nothing while the last OnLeave hooks run.
  for (const auto& machine : std::exchange(m_Machines, {})) {
    if (machine) machine->Stop();
  }
}

REFLECT(FsmState, type) {}

REFLECT(Fsm, type) {
  type.Property("IsRunning", &Fsm::IsRunning);
  type.Property("CurrentState", &Fsm::CurrentState);
  type.Property("CurrentStateTime", &Fsm::CurrentStateTime);
  type.Method("GetState", &Fsm::GetState);
  type.Method("HasData", &Fsm::HasData);
  type.Method("RemoveData", &Fsm::RemoveData);
}

REFLECT(FsmComponent, type) { type.Method("GetFsm", &FsmComponent::GetFsm); }

}  // namespace Framework
