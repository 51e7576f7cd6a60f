/*
 * Sends the client's version and platform to the web API and, from the answer, picks the next step
 * of the start. Entering subscribes to the web events and starts a routine that waits for the
 * network, then sends the request; the two event handlers take the answer whose id matches
 * m_RequestId. A good answer sets flags, and OnUpdate makes the change of state from them, with
 * the version list's lengths and hashes put in the procedure data first. A failure leads to a
 * retry, and a forced update to a dialog that leaves the flags unset.
 */
#include "client/shell/procedures/procedure_check_version.h"

#include <nlohmann/json.hpp>

#include "client/net/network_readiness.h"
#include "client/platform/platform_component.h"
#include "client/platform/sdk/sdk_component.h"
#include "client/services/localisation/loc.h"
#include "client/shell/builtin_data_component.h"
#include "client/shell/component_manager.h"
#include "client/shell/game_main.h"
#include "client/shell/global_data_component.h"
#include "client/shell/procedures/procedure_check_resources.h"
#include "client/shell/procedures/procedure_update_version.h"
#include "framework/base/base_component.h"
#include "framework/base/log.h"
#include "framework/base/version.h"
#include "framework/events/event_component.h"
#include "framework/resources/resource_component.h"
#include "framework/web/web_request_component.h"
#include "runtime/core/json.h"
#include "runtime/os/url_opener.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;
using Engine::Loc;
namespace Log = Framework::Log;

std::string BuildUpdatePrefixUri(const std::optional<std::string>& cdnUrl, const std::string& platformName) {
  if (!cdnUrl || cdnUrl->empty()) {
    Log::Error("BuildUpdatePrefixUri: CdnUrl is null or empty");
    return "";
  }
  if (platformName.empty()) {
    Log::Error("BuildUpdatePrefixUri: Platform name is null or empty");
    return "";
  }
  const size_t end = cdnUrl->find_last_not_of('/');
  // Slashes at the end are cut before the join: "host/base//" with platform "Android" gives
  // "host/base/assets/Android". An address of slashes alone is cut to nothing, which leaves
  // "/assets/Android".
  return cdnUrl->substr(0, end == std::string::npos ? 0 : end + 1) + "/assets/" + platformName;
}

void ProcedureCheckVersion::OnEnter(Framework::Fsm& owner) {
  GameProcedure::OnEnter(owner);
  Log::Info("Checking version...");
  // Results of an earlier visit are cleared first, since OnUpdate acts on the flags in whatever
  // frame it next runs.
  m_VersionInfo = nullptr;
  m_CheckVersionComplete = m_NeedUpdateVersion = false;
  GameMain::Event->Subscribe(this, &ProcedureCheckVersion::OnWebRequestSuccess);
  GameMain::Event->Subscribe(this, &ProcedureCheckVersion::OnWebRequestFailure);
  m_WaitNetworkCoroutine = GameMain::Base->StartRoutine(CheckRoutine(this));
  ReportEnter(Name);
}

Routine ProcedureCheckVersion::CheckRoutine(Handle<ProcedureCheckVersion> self) {
  // A time-out sends the request all the same.
  co_await NetworkReadiness::WaitUntilReachable(NetworkReadiness::DefaultTimeoutSeconds,
                                                NetworkReadiness::DefaultPollIntervalSeconds);
  // The wait may outlast the procedure, so the handle is tested before it is used again.
  if (!self) co_return;
  self->m_WaitNetworkCoroutine = nullptr;
  self->SendCheckVersionRequest();
}

void ProcedureCheckVersion::SendCheckVersionRequest() {
  const Json body = {{"version", GameMain::AppVersion()}, {"platform", GameMain::Platform->GetName()}};
  const std::string address = "https://" + GameMain::Builtin->GetWebDomain() + VersionPath;
  // Each sending overwrites the id, so after a retry an answer to the earlier request no longer
  // matches and is dropped.
  m_RequestId =
      GameMain::WebRequest->AddWebRequest(address, Bytes(WriteJson(body)), Framework::WebRequestContentType::Json);
}

void ProcedureCheckVersion::OnWebRequestSuccess(const Framework::WebRequestSuccessEventArgs& event) {
  if (event.serialId != m_RequestId) return;
  const auto session = GameMain::GlobalData.Get();
  if (!session->OnGotVersionInfo(std::string_view(event.responseBytes))) {
    Log::Error("Failed fetch version info");
    // Without a way on, the splash would stay for ever.
    return ShowRetry(Loc::GetString("connectionerror4"));
  }
  // Read only after OnGotVersionInfo has accepted the answer; OnUpdate and the forced-update
  // dialog work from this pointer.
  m_VersionInfo = session->ServerVersionInfo;
  GameMain::Resource->SetUpdatePrefixUri(BuildUpdatePrefixUri(session->CdnUrl, GameMain::Platform->GetName()));
  Log::Info("Latest game version code is '{}', local game version is '{} ({})'.", m_VersionInfo->VersionCode,
            Framework::Version::GameVersion(), Framework::Version::InternalGameVersion());
  // Leaves m_CheckVersionComplete false, so OnUpdate keeps the procedure here whatever the player
  // picks.
  if (m_VersionInfo->ForceUpdate) return ShowForceUpdateDialog();

  m_CheckVersionComplete = true;
  m_NeedUpdateVersion =
      GameMain::Resource->CheckVersionList(m_VersionInfo->VersionCode) == Framework::CheckVersionListResult::NeedUpdate;
}

void ProcedureCheckVersion::OnWebRequestFailure(const Framework::WebRequestFailureEventArgs& event) {
  if (event.serialId != m_RequestId) return;
  std::string message = Loc::GetString("connectionerror4");
  // "timed out", for one, is shown in brackets on a line of its own under the translated text; an
  // empty message adds nothing.
  if (!event.errorMessage.empty()) message += "\n(" + event.errorMessage + ")";
  ShowRetry(message);
  Log::Warning("Check version failure, error message is '{}'.", event.errorMessage);
}

void ProcedureCheckVersion::ShowRetry(const std::string& message) {
  GameMain::Builtin->ShowNetworkError(message, {this, &ProcedureCheckVersion::SendCheckVersionRequest});
}

void ProcedureCheckVersion::ShowForceUpdateDialog() {
  Log::Info("Force updating triggered.");
  GameMain::Builtin->ShowDialogUI(Loc::GetString("itemtips9"), Loc::GetString("tip_force_update"),
                                  Loc::GetString("button_2"), Loc::GetString("button_5"),
                                  {this, &ProcedureCheckVersion::OnForceUpdateDialog});
}

// The road does not go on after a forced update.
void ProcedureCheckVersion::OnForceUpdateDialog(int button) const {
  // Button 3 is for the store and button 2 quits. Without a store address button 3 just closes the
  // dialog.
  if (button == 3 && m_VersionInfo && !m_VersionInfo->AndroidStoreUrl.empty()) OpenUrl(m_VersionInfo->AndroidStoreUrl);
  if (button == 2 && GameMain::Platform) GameMain::Platform->Quit();
  // Quit may already have taken the components down, hence the test.
  if (GameMain::Builtin) GameMain::Builtin->CloseDialogUI();
}

void ProcedureCheckVersion::OnUpdate(Framework::Fsm& owner, float seconds, float realSeconds) {
  GameProcedure::OnUpdate(owner, seconds, realSeconds);
  if (!m_CheckVersionComplete) return;
  if (!m_NeedUpdateVersion) return owner.ChangeState<ProcedureCheckResources>();

  // m_VersionInfo is set here, because the complete flag is raised only after it was assigned. The
  // data goes in before the change of state, so that the next procedure can find it on entering.
  owner.SetData<int>(ProcedureUpdateVersion::VersionListLength, m_VersionInfo->VersionListLength);
  owner.SetData<int>(ProcedureUpdateVersion::VersionListHashCode, m_VersionInfo->VersionListHashCode);
  owner.SetData<int>(ProcedureUpdateVersion::VersionListCompressedLength, m_VersionInfo->VersionListCompressedLength);
  owner.SetData<int>(ProcedureUpdateVersion::VersionListCompressedHashCode,
                     m_VersionInfo->VersionListCompressedHashCode);
  owner.ChangeState<ProcedureUpdateVersion>();
}

void ProcedureCheckVersion::OnLeave(Framework::Fsm& owner, bool isShutdown) {
  // Ends the wait for the network, so that no request goes out for a procedure that was left.
  std::exchange(m_WaitNetworkCoroutine, nullptr).Stop();
  if (GameMain::Event) {
    GameMain::Event->Unsubscribe(this, &ProcedureCheckVersion::OnWebRequestSuccess);
    GameMain::Event->Unsubscribe(this, &ProcedureCheckVersion::OnWebRequestFailure);
  }
  GameProcedure::OnLeave(owner, isShutdown);
  ReportLeave(Name);
  // Not on a component that is going: quitting from the forced-update dialog shuts everything down.
  if (isShutdown) return;
  // On the updatable road the SDK starts here; ProcedureLaunch starts it itself in the editor and
  // package modes, which do not come through this procedure.
  if (const auto sdk = Engine::ComponentManager::GetComponent<Engine::SDKComponent>()) (void)sdk->InitSDK();
}

REFLECT(ProcedureCheckVersion, type) {
  type.Constant("Name", std::string(ProcedureCheckVersion::Name));
  type.Method("SendCheckVersionRequest", &ProcedureCheckVersion::SendCheckVersionRequest);
}

}  // namespace GamePlay
