/*
 * Runs two separate paths for errors. Console errors wait in a queue of keys, with their data in a
 * map, until Update sends a batch to the log component. Script errors arrive through a handler set
 * on the Lua environment and go to the ErrorReporter, whose queue Update also drains, and straight
 * to LuaErrorHandler. That handler is set either by the attempts begun in Start or by the event
 * for a new environment, whichever comes first.
 */
#include "client/telemetry/error_report_component.h"

#include <nlohmann/json.hpp>

#include "client/scripting/lua_component.h"
#include "client/shell/component_manager.h"
#include "client/telemetry/qx_log_component.h"
#include "framework/base/log.h"
#include "runtime/os/device.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;
using Runtime::Lua::Environment;
namespace Log = Framework::Log;

namespace {

constexpr int kRegisterAttempts = 50;
constexpr float kRegisterPause = 0.1f;

std::string GenerateErrorFingerprint(std::string_view errorType, std::string_view message) {
  // "Error" with "Bad index\nat row 7" gives "Error:Bad index". A message that opens with a line
  // break is kept whole: its first line is empty, and unrelated errors would share one key.
  return fmt::format("{}:{}", errorType, message.starts_with('\n') ? message : message.substr(0, message.find('\n')));
}

std::string GetDeviceInfo() {
  const MachineFacts& machine = Device::Machine();
  return fmt::format("Device: {}, OS: {}, Memory: {}MB, GPU: {}", machine.model, machine.operatingSystem,
                     machine.memoryMegabytes, Device::Graphics().name);
}

}  // namespace

void ErrorReportComponent::SetErrorReporter(ErrorReporter::ReportCallback callback) {
  m_ErrorReporter.SetErrorReportCallback(std::move(callback));
}

void ErrorReportComponent::Awake() {
  FrameworkComponent::Awake();
  Console::OnMessage().Add({this, &ErrorReportComponent::OnKilnLog});
  // A start-up that downloads makes its environment long after the attempts to register have run out.
  LuaComponent::OnEnvironmentCreated().Add({this, &ErrorReportComponent::InstallLuaErrorHandler});
}

void ErrorReportComponent::Update() {
  if (!m_EnableErrorReport) return;
  // Drained on each update, while the batches below wait for their interval. After a quiet spell
  // the interval has already passed, so a new console error goes out on the next update.
  m_ErrorReporter.ProcessErrorQueue();
  if (!m_ReportQueue.empty() && Time::Real() - m_LastReportTime >= m_ReportInterval) ReportErrorsBatch();
}

void ErrorReportComponent::OnDestroy() {
  Console::OnMessage().Remove({this, &ErrorReportComponent::OnKilnLog});
  LuaComponent::OnEnvironmentCreated().Remove({this, &ErrorReportComponent::InstallLuaErrorHandler});
  // The environment can outlive this component and would then call a handler whose object is gone.
  // The weak pointer covers the other case, an environment that went first.
  if (const auto environment = m_LuaEnv.lock()) environment->SetErrorHandler(nullptr);
}

void ErrorReportComponent::OnKilnLog(const std::string& message, const std::string& stackTrace, LogKind kind) {
  // The kind is tested before the switch, so the warning below is turned away here if it comes
  // back through the console.
  if (kind != LogKind::Error && kind != LogKind::Exception) return;
  if (!m_EnableErrorReport) return Log::Warning("[ErrorReportComponent] Error reporting is disabled");
  AddErrorToQueue(kind == LogKind::Error ? "Error" : "Exception", message, stackTrace);
}

void ErrorReportComponent::AddErrorToQueue(const std::string& errorType, const std::string& errorMessage,
                                           const std::string& stackTrace) {
  const std::string key = GenerateErrorFingerprint(errorType, errorMessage);
  if (!m_AggregationMap.contains(key)) {
    // A full queue drops its oldest error unsent to make room. The test for an empty queue matters
    // when the limit is zero or less: there would be no front to take.
    if (!m_ReportQueue.empty() && std::ssize(m_ReportQueue) >= m_MaxQueueSize) TakeOldestError();
    m_ReportQueue.push_back(key);
    m_AggregationMap[key] = {errorType, errorMessage, stackTrace};
  }
  // A repeat changes only the time and the count; the message and stack trace stay those of the
  // first occurrence, and so does its place in the queue.
  ErrorReportData& data = m_AggregationMap[key];
  data.timestamp = Time::Wall();
  ++data.aggregatedCount;
}

ErrorReportComponent::ErrorReportData ErrorReportComponent::TakeOldestError() {
  // Each key in the queue has exactly one entry in the map, and both go together here. The key is
  // used before the pop, which destroys it. The queue must not be empty.
  auto oldest = m_AggregationMap.extract(m_ReportQueue.front());
  m_ReportQueue.pop_front();
  return std::move(oldest.mapped());
}

void ErrorReportComponent::ReportErrorsBatch() {
  m_LastReportTime = Time::Real();
  // The batch is taken out before anything is sent, so an error raised by sending waits for a
  // later batch. With 23 errors and the default settings, batches of 10, 10 and 3 go out about
  // five seconds apart.
  std::vector<ErrorReportData> batch;
  while (!m_ReportQueue.empty() && std::ssize(batch) < m_BatchSize) batch.push_back(TakeOldestError());
  std::ranges::for_each(batch, SendErrorReport);
}

void ErrorReportComponent::SendErrorReport(const ErrorReportData& data) try {
  const auto logging = ComponentManager::GetComponent<QXLogComponent>();
  // The error has already left the queue, so without a log component it is lost, as it is when
  // sending throws.
  if (!logging) return;
  const Runtime::Json log = {{"errorType", data.errorType},
                             {"errorMessage", data.errorMessage},
                             {"stackTrace", data.stackTrace},
                             {"deviceInfo", GetDeviceInfo()},
                             {"appVersion", Application::Version()},
                             {"timestamp", data.timestamp},
                             {"aggregatedCount", data.aggregatedCount}};
  logging->ReportLog(QXLogConstants::BUSINESS_VAKU_GAME, "zuvihaven", "error_report", log, true);
} catch (const std::exception& error) {
  // A warning rather than an error, which OnKilnLog would queue as a new report.
  Log::Warning("ErrorReportComponent: Failed to report error data: {}", error.what());
}

Routine ErrorReportComponent::RegisterLuaErrorHandler() {
  // The first attempt comes without a pause, so 50 attempts span about 49 * 0.1 = 4.9 seconds.
  for (int attempt = 1; attempt <= kRegisterAttempts; ++attempt) {
    if (attempt > 1) co_await Wait::Seconds(kRegisterPause);
    TryRegisterLuaErrorHandler(attempt);
    // A live environment is the sign of success, even when the event installed the handler between
    // two attempts.
    if (!m_LuaEnv.expired()) co_return;
  }
  Log::Warning("ErrorReportComponent: Failed to register Lua error handler after max retries");
}

void ErrorReportComponent::TryRegisterLuaErrorHandler(int attempt) try {
  const auto lua = ComponentManager::GetLuaComponent();
  if (lua && lua->IsLuaEnvReady()) InstallLuaErrorHandler(*lua->GetLuaEnv());
} catch (const std::exception& error) {
  Log::Warning("ErrorReportComponent: Failed to register Lua error handler (attempt {}): {}", attempt, error.what());
}

void ErrorReportComponent::InstallLuaErrorHandler(Environment& environment) {
  environment.SetErrorHandler({this, &ErrorReportComponent::OnLuaError});
  // Held weakly, so this component does not keep a closed environment alive. A newer environment
  // replaces the older one here.
  m_LuaEnv = environment.weak_from_this();
}

void ErrorReportComponent::OnLuaError(Environment&, const std::string& errorMsg) {
  if (!m_EnableErrorReport) return;
  // Recorded before the handler runs, so the error is counted even if the handler throws.
  m_ErrorReporter.ReportError(errorMsg);
  try {
    LuaErrorHandler(errorMsg);
  } catch (const std::exception& error) {
    // The environment does not call its hook from inside it.
    m_ErrorReporter.ReportError(error.what());
    // The environment still learns of the failure; here it has only been recorded.
    throw;
  }
}

REFLECT(ErrorReportComponent, type) {
  type.Saved("m_EnableErrorReport", &ErrorReportComponent::m_EnableErrorReport);
  type.Saved("m_BatchSize", &ErrorReportComponent::m_BatchSize);
  type.Saved("m_ReportInterval", &ErrorReportComponent::m_ReportInterval);
  type.Saved("m_MaxQueueSize", &ErrorReportComponent::m_MaxQueueSize);
  type.Field("LuaErrorHandler", &ErrorReportComponent::LuaErrorHandler);
  type.Method("SetErrorReporter", &ErrorReportComponent::SetErrorReporter);
  type.Method("SetLuaErrorHandler", &ErrorReportComponent::SetLuaErrorHandler);
}

}  // namespace Engine
