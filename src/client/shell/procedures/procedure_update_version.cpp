/*
 * Takes the four numbers that wait in the state machine's data, hands them to the resource
 * component with a pair of callbacks, and waits. Success only raises a flag, which the next update
 * reads to move on to the resource check. Failure leaves the flag down, so the procedure stays
 * where it is behind the error panel. The callbacks are built in OnInit, which has to run before
 * OnEnter passes them on.
 */
#include "client/shell/procedures/procedure_update_version.h"

#include "client/services/localisation/loc.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/game_main.h"
#include "client/shell/procedures/procedure_check_resources.h"
#include "framework/base/log.h"
#include "framework/resources/resource_component.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

void ProcedureUpdateVersion::OnInit(Framework::Fsm& owner) {
  GameProcedure::OnInit(owner);
  m_UpdateVersionListCallbacks = {{this, &ProcedureUpdateVersion::OnUpdateVersionListSuccess},
                                  {this, &ProcedureUpdateVersion::OnUpdateVersionListFailure}};
}

void ProcedureUpdateVersion::OnEnter(Framework::Fsm& owner) {
  GameProcedure::OnEnter(owner);
  Log::Info("Updating version list...");
  // Lowered before the request goes out, so that a success from an earlier visit cannot end this
  // one at once.
  m_UpdateVersionComplete = false;
  // The order here is the order of the arguments to UpdateVersionList below, so the two must
  // change together.
  const char* const keys[] = {VersionListLength, VersionListHashCode, VersionListCompressedLength,
                              VersionListCompressedHashCode};
  int values[std::size(keys)];
  for (size_t index = 0; index < std::size(keys); ++index) values[index] = owner.GetData<int>(keys[index]);
  GameMain::Resource->UpdateVersionList(values[0], values[1], values[2], values[3], m_UpdateVersionListCallbacks);
  // Removed only once all four are read; entering again needs them set anew.
  for (const char* key : keys) owner.RemoveData(key);
  ReportEnter(Name);
}

void ProcedureUpdateVersion::OnUpdateVersionListSuccess(const std::string&, const std::string&) {
  m_UpdateVersionComplete = true;
}

void ProcedureUpdateVersion::OnUpdateVersionListFailure(const std::string&, const std::string& errorMessage) {
  Log::Warning("Update version list failure, error message is '{}'.", errorMessage);
  GameMain::Builtin->ShowNetworkError(Engine::Loc::GetString("connectionerror4"), &GameMain::Restart);
}

void ProcedureUpdateVersion::OnUpdate(Framework::Fsm& owner, float seconds, float realSeconds) {
  GameProcedure::OnUpdate(owner, seconds, realSeconds);
  if (m_UpdateVersionComplete) owner.ChangeState<ProcedureCheckResources>();
}

void ProcedureUpdateVersion::OnLeave(Framework::Fsm& owner, bool isShutdown) {
  GameProcedure::OnLeave(owner, isShutdown);
  ReportLeave(Name);
}

REFLECT(ProcedureUpdateVersion, type) { type.Constant("Name", std::string(ProcedureUpdateVersion::Name)); }

}  // namespace GamePlay
