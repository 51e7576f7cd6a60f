/*
 * Subscribes to one named event on entering, changes to ProcedureMain when it comes, and
 * unsubscribes on leaving.
 */
#include "client/shell/procedures/procedure_login.h"

#include "client/foundation/game_enums.h"
#include "client/shell/event_ext.h"
#include "client/shell/procedures/procedure_main.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;

namespace {
constexpr char kLoginSucceed[] = "LoginSucceed";
}  // namespace

// Entering and leaving both build the handler here, from the same object and method, so that the
// one removed matches the one added.
Framework::EventHandler ProcedureLogin::LoginSucceed() { return {this, &ProcedureLogin::OnLoginSucceed}; }

void ProcedureLogin::OnEnter(Framework::Fsm& owner) {
  m_Owner = &owner;
  EventExt::Subscribe(kLoginSucceed, LoginSucceed());
  ReportEnter(EnumName(ProcedureType::Login));
}

void ProcedureLogin::OnLoginSucceed(const Value&, const std::shared_ptr<Framework::EventArgs>&) {
  if (m_Owner) m_Owner->ChangeState<ProcedureMain>();
}

void ProcedureLogin::OnLeave(Framework::Fsm&, bool) {
  EventExt::SafeUnsubscribe(kLoginSucceed, LoginSucceed());
  ReportLeave(EnumName(ProcedureType::Login));
}

REFLECT(ProcedureLogin, type) {}

}  // namespace GamePlay
