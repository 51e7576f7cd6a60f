#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "client/telemetry/error_reporter.h"
#include "framework/base/framework_component.h"
#include "runtime/core/console.h"

namespace Runtime::Lua {
class Environment;
}

namespace Engine {

// Catches the game's errors. Those of the console are merged by their first line and sent to the log service in
// batches; those of the scripts go back to the scripts, each at once to one callback and thinned out to another.
class ErrorReportComponent final : public Framework::FrameworkComponent {
 public:
  void SetErrorReporter(ErrorReporter::ReportCallback callback);
  void SetLuaErrorHandler(ErrorReporter::ReportCallback callback) { LuaErrorHandler = std::move(callback); }

  ErrorReporter::ReportCallback LuaErrorHandler;

 private:
  REFLECTED(ErrorReportComponent);

  struct ErrorReportData {
    std::string errorType;
    std::string errorMessage;
    std::string stackTrace;
    int64_t timestamp = 0;  // of the latest occurrence
    int aggregatedCount = 0;
  };

  void Awake() override;
  void Start() override { StartRoutine(RegisterLuaErrorHandler()); }
  void Update() override;
  void OnDestroy() override;

  void OnKilnLog(const std::string& message, const std::string& stackTrace, Runtime::LogKind kind);
  void AddErrorToQueue(const std::string& errorType, const std::string& errorMessage, const std::string& stackTrace);
  ErrorReportData TakeOldestError();
  void ReportErrorsBatch();
  static void SendErrorReport(const ErrorReportData& data);

  Runtime::Routine RegisterLuaErrorHandler();
  void TryRegisterLuaErrorHandler(int attempt);
  void InstallLuaErrorHandler(Runtime::Lua::Environment& environment);
  void OnLuaError(Runtime::Lua::Environment& environment, const std::string& errorMsg);

  bool m_EnableErrorReport = true;
  int m_BatchSize = 10;
  float m_ReportInterval = 5;
  int m_MaxQueueSize = 500;

  std::deque<std::string> m_ReportQueue;  // the keys of the map, oldest first
  std::map<std::string, ErrorReportData> m_AggregationMap;
  double m_LastReportTime = 0;

  std::weak_ptr<Runtime::Lua::Environment> m_LuaEnv;  // the one that has our handler
  ErrorReporter m_ErrorReporter;
};

}  // namespace Engine
