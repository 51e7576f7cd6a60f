#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "client/foundation/date_time.h"
#include "framework/base/framework_component.h"

namespace GamePlay {

// The server's clock, which every successful reply sets, with countdown texts and actions that wait for a time on it.
// It lives in the start scene. A stamp is Unix milliseconds, and a day is one of UTC unless a name says otherwise.
class TimeComponent final : public Framework::FrameworkComponent {
 public:
  enum class ETimeFormatType { T0, T1, T2, T3, T4, T5, T6, T7 };

  void SetServerStamp(int64_t stamp);
  // As the server's clock read `stamp` when the device's wall clock read `wall`.
  void SetServerStampAt(int64_t stamp, int64_t wall);
  void SetServerTimeZone(int offset) { m_ServerTimeZone = offset; }
  // The device's time until the first SetServerStamp.
  int64_t GetServerStamp() const;
  // Never negative.
  float GetServerRemainderTimeS(int64_t stamp) const;
  float GetServerPassTimeS(int64_t startStamp) const;
  int64_t GetTodayBeginServerStamp() const;
  int64_t GetTodayLeftSecond() const;

  Engine::DateTime GetDateTime(int64_t stamp) const { return Engine::DateTime::Utc(stamp); }
  Engine::DateTime GetDateTimeBySeconds(int seconds) const { return GetDateTime(seconds * Engine::TimeSpan::Second); }
  Engine::DateTime UnixTimeStampToUTCDateTime(double stamp) const;
  std::string FormatDateTime(int seconds, std::string_view pattern) const;

  // These answer seconds. Those without a stamp go by the device's clock.
  uint64_t GetTimeStamp(Engine::DateTime dateTime) const;
  int64_t GetLocalTimestamp() const { return UnixTimestampUTC(); }
  int64_t UnixTimestampUTC() const;
  int64_t DayStartTimestampUTC(std::optional<int64_t> stamp = {}) const;
  int64_t NextDayStartTimestampUTC(std::optional<int64_t> stamp = {}) const;
  int DurationToNextDayUTC() const;
  int DurationToNextDayLocal() const;
  bool IsSameDay(int64_t stamp, std::optional<int64_t> other = {}) const;

  std::string FormatTimeSpan(int64_t milliseconds, std::string_view pattern) const;
  std::string FormatTimeSpan(Engine::TimeSpan span, ETimeFormatType type = ETimeFormatType::T0) const;
  // The text becomes the argument of the localised `formatKey`, unless that is empty.
  std::string FormatTime(const std::string& formatKey, int64_t milliseconds, ETimeFormatType type) const;
  // The distance to the target as text, and as a span that is negative once the target has passed.
  std::tuple<std::string, Engine::TimeSpan> FormatTime(int64_t targetStamp, ETimeFormatType type) const;
  std::tuple<std::string, Engine::TimeSpan> FormatTimeTo(const std::string& formatKey, int64_t targetStamp,
                                                         ETimeFormatType type) const;
  // That distance in whole days.
  int64_t FormatTime(int64_t targetStamp) const { return SpanTo(targetStamp).Duration().Days(); }

  // Replaces an action of the same time and name. Each frame runs the actions of one time, the earliest that is due.
  void AddTodoEvent(int64_t eventTime, std::string eventName, Runtime::Action eventAction);
  void ClearTodoActions() { m_TodoActions.clear(); }
  // Scripts call this; the map keeps itself in order.
  void RefreshTodoEarliestTime() const {}

 private:
  struct Todo {
    std::string name;
    Runtime::Action action;
  };

  void Update() override;
  Engine::TimeSpan SpanTo(int64_t targetStamp) const;

  int64_t m_AheadOfDevice = 0;
  int m_ServerTimeZone = 0;
  std::map<int64_t, std::vector<Todo>> m_TodoActions;
};

}  // namespace GamePlay
