#pragma once

#include <map>
#include <string>
#include <vector>

#include "framework/base/framework_component.h"
#include "framework/fsm/variable.h"
#include "runtime/core/error.h"

namespace Framework {

class Fsm;

// One state of a machine, which owns it. Any hook may change the state or shut the framework down.
class FsmState : public Runtime::Object {
 protected:
  virtual void OnInit(Fsm&) {}
  // This state is already the current one.
  virtual void OnEnter(Fsm&) {}
  virtual void OnUpdate(Fsm&, float /*seconds*/, float /*realSeconds*/) {}
  // This state is still the current one.
  virtual void OnLeave(Fsm&, bool /*isShutdown*/) {}

 private:
  friend Fsm;
};

// A finite-state machine with at most one state of each class, and data that its states share. Made and updated by the
// FsmComponent. An error in a state's hook goes to the console, and the change is carried through.
class Fsm final : public Runtime::Object {
 public:
  bool IsRunning() const { return bool(m_Current); }
  Runtime::Handle<FsmState> CurrentState() const { return m_Current; }
  // Scaled seconds since it was entered.
  float CurrentStateTime() const { return m_StateTime; }
  // Of exactly that class, or false.
  Runtime::Handle<FsmState> GetState(const Runtime::Type& type) const;

  // Leaves the current state, if any, and enters that one before it returns. From OnLeave it redirects the change that
  // is under way. After Stop it does nothing.
  void ChangeState(const Runtime::Type& type);
  template <class State>
  void ChangeState() {
    ChangeState(Runtime::TypeOf<State>());
  }
  // Leaves the current state for good, and drops the data.
  void Stop();

  bool HasData(const std::string& name) const { return m_Data.contains(name); }
  bool RemoveData(const std::string& name);
  void SetVariable(const std::string& name, std::shared_ptr<Variable> variable);
  // The type is always spelled out: SetData<int64_t>("Length", length).
  template <class T>
  void SetData(const std::string& name, std::type_identity_t<T> value) {
    auto variable = ReferencePool::Acquire<VariableOf<T>>();
    variable->value = std::move(value);
    SetVariable(name, std::move(variable));
  }
  // Throws when it is absent or of another type.
  template <class T>
  T GetData(const std::string& name) const {
    const auto* variable = dynamic_cast<const VariableOf<T>*>(&GetVariable(name));
    if (!variable) throw Runtime::Error("The data '{}' is of another type.", name);
    return variable->value;
  }

 private:
  friend class FsmComponent;

  void Init(std::vector<Runtime::Handle<FsmState>> states);
  void Update(float seconds, float realSeconds);
  void Leave(bool isShutdown);
  const Variable& GetVariable(const std::string& name) const;
  void Dismantle(Teardown& teardown) override;

  std::vector<Runtime::Handle<FsmState>> m_States;
  Runtime::Handle<FsmState> m_Current;
  Runtime::Handle<FsmState> m_Next;
  std::map<std::string, std::shared_ptr<Variable>> m_Data;
  float m_StateTime = 0;
  bool m_Leaving = false;
  bool m_Stopped = false;
};

// Updates the state machines, and stops them when it shuts down. Destroying a machine stops it too.
class FsmComponent final : public FrameworkComponent {
 public:
  int Priority() const override { return ModulePriority::kStateMachines; }

  // It has no current state until its first change. Throws when the name is taken, or two states are of one class.
  Runtime::Handle<Fsm> CreateFsm(std::string name, std::vector<Runtime::Handle<FsmState>> states);
  Runtime::Handle<Fsm> GetFsm(const std::string& name) const;

 private:
  void OnModuleUpdate(float seconds, float realSeconds) override;
  void OnShutdown() override;

  std::vector<Runtime::Handle<Fsm>> m_Machines;
};

}  // namespace Framework
