#pragma once

#include "client/shell/procedures/game_procedure.h"
#include "framework/events/event_component.h"

namespace GamePlay {

// Waits on the login screen until the scripts report, by the named event "LoginSucceed", that the player is in.
class ProcedureLogin : public GameProcedure {
 protected:
  void OnEnter(Framework::Fsm& owner) override;
  void OnLeave(Framework::Fsm& owner, bool isShutdown) override;

 private:
  void OnLoginSucceed(const Runtime::Value& sender, const std::shared_ptr<Framework::EventArgs>& arguments);
  Framework::EventHandler LoginSucceed();

  Runtime::Handle<Framework::Fsm> m_Owner;
};

}  // namespace GamePlay
