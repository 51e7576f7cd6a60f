#pragma once

#include <string>

#include "client/telemetry/logsdk/qx_pairs.h"

namespace Engine {

class QXOfflineLogger;
class QXRealtimeLogger;

// One record under construction. Committing hands over a copy, so the request may be changed and committed again.
class LogRequest {
 public:
  explicit LogRequest(std::string business) : m_Business(std::move(business)) {}

  LogRequest& SecondLBusiness(std::string name);
  LogRequest& ThirdLBusiness(std::string name);
  LogRequest& AddBodyItem(QXPair pair);
  LogRequest& AddExtraItem(QXPair pair);
  // Otherwise it is written to a file.
  LogRequest& Realtime(bool realtime);
  void Commit() const;

  const std::string& Business() const { return m_Business; }
  const std::string& GetSecondLBusiness() const { return m_SecondLBusiness; }
  const std::string& GetThirdLBusiness() const { return m_ThirdLBusiness; }
  const QXPairs& QXBodyPairs() const { return m_Body; }
  const QXPairs& QXExtraPairs() const { return m_Extra; }
  bool NeedRealtime() const { return m_NeedRealtime; }
  std::string ToString() const;

 private:
  std::string m_Business;
  std::string m_SecondLBusiness;
  std::string m_ThirdLBusiness;
  QXPairs m_Body;
  QXPairs m_Extra;
  bool m_NeedRealtime = false;
};

class IQXLogger {
 public:
  virtual ~IQXLogger() = default;

  virtual void Log(const LogRequest& request) = 0;
};

// Told when the application comes to the foreground, and when it leaves.
class IAppEventListener {
 public:
  virtual ~IAppEventListener() = default;

  virtual void OnAppEnter() = 0;
  virtual void OnAppExit() = 0;
};

// Checks each committed request and passes it to the logger of its path. It and the loggers belong to the process.
class LogRequestManager final : public IAppEventListener {
 public:
  static LogRequestManager& GetInstance();

  // A request that is refused is dropped with a printed warning.
  void Commit(const LogRequest& request);
  void CheckInit() const;
  bool CheckBusinessValid(const std::string& business) const;
  bool CheckValidRequest(const LogRequest& request) const { return request.QXBodyPairs().IsValid(); }

  QXRealtimeLogger& GetRealtimeLogger() const;
  QXOfflineLogger& GetOfflineLogger() const;
  void OnAppEnter() override { TellEnabledLoggers(&IAppEventListener::OnAppEnter); }
  void OnAppExit() override { TellEnabledLoggers(&IAppEventListener::OnAppExit); }
  // Throws the next realtime batch away.
  void TestConsumeRealtimeLog() const;

 private:
  void TellEnabledLoggers(void (IAppEventListener::*news)()) const;
};

}  // namespace Engine
