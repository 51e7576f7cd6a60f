/*
 * Keeps the server's clock as an offset from the device's, and builds dates, countdown texts and
 * timed actions on it. Stamps are in milliseconds, while several results are in whole seconds. The
 * server methods and the timed actions go through GetServerStamp, so a new server stamp shifts
 * them all at once; the UTC and local day methods read the device's clock instead. Countdown texts
 * pass through FormatTimeSpan, where the format type picks the wording.
 */
#include "client/shell/time_component.h"

#include "client/shell/game_main.h"
#include "framework/localization/localization_component.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/time.h"

namespace GamePlay {

using namespace Runtime;
using Engine::DateTime;
using Engine::TimeSpan;

namespace {

// Both constants are in milliseconds, which makes this 86400.
constexpr int kSecondsInDay = TimeSpan::Day / TimeSpan::Second;
constexpr int64_t kMostDaysShown = 7;

// Milliseconds in, seconds out with their fraction: 2500 ms apart gives 2.5. A span that runs
// backwards gives 0, never a negative number.
float SecondsBetween(int64_t from, int64_t to) {
  return std::max(0.f, static_cast<float>(WrappingSubtract(to, from)) / TimeSpan::Second);
}

// The fraction of a second is dropped, so the result runs from 0 to 86399.
int SecondOfDay(DateTime moment) { return static_cast<int>(moment.TimeOfDay().TotalMilliseconds / TimeSpan::Second); }

template <class... Arguments>
std::string Localized(const std::string& key, const Arguments&... arguments) {
  return GameMain::Localization->GetString(key, {Value(arguments)...});
}

// A zero second unit is left out only after days: 2 days 0 hours reads as days alone, but 2 hours
// 0 minutes names both. Below one minute only the seconds remain.
std::string TwoLargestUnits(TimeSpan span) {
  if (span.Days() > 0 && span.Hours() == 0) return Localized("day", span.Days());
  if (span.Days() > 0) return Localized("ui_countdown_day_hour", span.Days(), span.Hours());
  if (span.Hours() > 0) return Localized("ui_countdown_hour_minute", span.Hours(), span.Minutes());
  if (span.Minutes() == 0) return Localized("ui_countdown_second", span.Seconds());
  return Localized("ui_countdown_minute_second", span.Minutes(), span.Seconds());
}

// Smaller units are cut off, not rounded: 47 hours reads as 1 day.
std::string LargestUnit(TimeSpan span) {
  if (span.Days() > 0) return Localized("day", span.Days());
  if (span.Hours() > 0) return Localized("hour", span.Hours());
  if (span.Minutes() > 0) return Localized("minute", span.Minutes());
  return Localized("ui_countdown_second", span.Seconds());
}

std::string DaysOrClock(TimeSpan span) {
  if (span.Days() <= 0) return span.ToString("hh:mm:ss");
  // A started day counts as a whole one, but a rest below one second does not: 1 day and 999 ms
  // gives 1, 1 day and 1 s gives 2.
  const bool hasRest = span.TotalMilliseconds % TimeSpan::Day >= TimeSpan::Second;
  return Localized("ui_affter", span.Days() + hasRest);
}

// Fixes the format type at compile time, so that each type can be given to scripts as a method of
// its own.
template <TimeComponent::ETimeFormatType Type>
std::string FormatAs(const TimeComponent& self, TimeSpan span) {
  return self.FormatTimeSpan(span, Type);
}

}  // namespace

// ---- The server's clock ----

void TimeComponent::SetServerStamp(int64_t stamp) { SetServerStampAt(stamp, Time::Wall()); }

// Only the difference is stored. Stamp 10000 at wall 9400 stores 600, so at wall 9900 the server's
// clock reads 10500.
void TimeComponent::SetServerStampAt(int64_t stamp, int64_t wall) { m_AheadOfDevice = WrappingSubtract(stamp, wall); }

int64_t TimeComponent::GetServerStamp() const { return WrappingAdd(Time::Wall(), m_AheadOfDevice); }

float TimeComponent::GetServerRemainderTimeS(int64_t stamp) const { return SecondsBetween(GetServerStamp(), stamp); }

float TimeComponent::GetServerPassTimeS(int64_t startStamp) const {
  return SecondsBetween(startStamp, GetServerStamp());
}

int64_t TimeComponent::GetTodayBeginServerStamp() const {
  return GetDateTime(GetServerStamp()).NextMidnight() - TimeSpan::Day;
}

// Runs from 86400 at midnight down to 1 in the last second of the day, and never reaches 0.
int64_t TimeComponent::GetTodayLeftSecond() const { return kSecondsInDay - SecondOfDay(GetDateTime(GetServerStamp())); }

// Signed: negative once the target has passed.
TimeSpan TimeComponent::SpanTo(int64_t targetStamp) const { return {WrappingSubtract(targetStamp, GetServerStamp())}; }

// ---- Dates ----

DateTime TimeComponent::UnixTimeStampToUTCDateTime(double stamp) const {
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  return GetDateTime(ToInteger<int64_t>(RoundHalfEven(stamp)));
}

std::string TimeComponent::FormatDateTime(int seconds, std::string_view pattern) const {
  return GetDateTimeBySeconds(seconds).ToString(pattern);
}

uint64_t TimeComponent::GetTimeStamp(DateTime dateTime) const {
  // Rounds to the nearest second, where UnixTimestampUTC cuts off: 1600 ms gives 2 here and 1
  // there.
  return ToInteger<uint64_t>(RoundHalfEven(static_cast<double>(dateTime.UnixMilliseconds()) / TimeSpan::Second));
}

int64_t TimeComponent::UnixTimestampUTC() const { return Time::Wall() / TimeSpan::Second; }

// Takes milliseconds and answers in seconds, one day before the next day's start, so the two
// always agree on the day.
int64_t TimeComponent::DayStartTimestampUTC(std::optional<int64_t> stamp) const {
  return NextDayStartTimestampUTC(stamp) - kSecondsInDay;
}

int64_t TimeComponent::NextDayStartTimestampUTC(std::optional<int64_t> stamp) const {
  // Without a stamp the device's present moment is used, not the server's.
  return GetDateTime(stamp.value_or(Time::Wall())).NextMidnight() / TimeSpan::Second;
}

// Like the local variant below, it lies between 1 and 86400; the two differ only in whose midnight
// they count to.
int TimeComponent::DurationToNextDayUTC() const { return kSecondsInDay - SecondOfDay(DateTime::Utc(Time::Wall())); }

int TimeComponent::DurationToNextDayLocal() const { return kSecondsInDay - SecondOfDay(DateTime::Local(Time::Wall())); }

// Without a second stamp, the first is compared with the device's present day.
bool TimeComponent::IsSameDay(int64_t stamp, std::optional<int64_t> other) const {
  return DayStartTimestampUTC(stamp) == DayStartTimestampUTC(other);
}

// ---- Countdowns ----

std::string TimeComponent::FormatTimeSpan(int64_t milliseconds, std::string_view pattern) const {
  return TimeSpan{milliseconds}.ToString(pattern);
}

std::string TimeComponent::FormatTimeSpan(TimeSpan span, ETimeFormatType type) const {
  using enum ETimeFormatType;
  const int64_t total = span.TotalMilliseconds;
  switch (type) {
    case T1:
      // Hours are taken from the total and do not wrap at a day: 26 h 3 min 4 s gives "26:03:04".
      return fmt::format("{:02}:{:02}:{:02}", total / TimeSpan::Hour, span.Minutes(), span.Seconds());
    case T2:
      // Minutes likewise go past 59: 1 h 30 min 5 s gives "90:05".
      return fmt::format("{:02}:{:02}", total / TimeSpan::Minute, span.Seconds());
    case T3:
      // For this type and the next, the span is read as a moment, in milliseconds since the Unix
      // epoch, and shown in local time.
      return DateTime::Local(total).ToString("yyyy/MM/dd HH:mm:ss");
    case T4:
      return DateTime::Local(total).ToString("yyyy/MM/dd");
    case T5:
      return LargestUnit(span);
    case T6:
      // Capped at seven days, so ten days left still reads as 7.
      return LargestUnit({std::min(total, kMostDaysShown * TimeSpan::Day)});
    case T7:
      return DaysOrClock(span);
    default:
      // T0 comes here, as does a value outside the named types.
      return TwoLargestUnits(span);
  }
}

std::string TimeComponent::FormatTime(const std::string& formatKey, int64_t milliseconds, ETimeFormatType type) const {
  // A negative time is shown as zero.
  const std::string text = FormatTimeSpan(TimeSpan{std::max<int64_t>(milliseconds, 0)}, type);
  return formatKey.empty() ? text : Localized(formatKey, text);
}

std::tuple<std::string, TimeSpan> TimeComponent::FormatTime(int64_t targetStamp, ETimeFormatType type) const {
  return FormatTimeTo("", targetStamp, type);
}

std::tuple<std::string, TimeSpan> TimeComponent::FormatTimeTo(const std::string& formatKey, int64_t targetStamp,
                                                              ETimeFormatType type) const {
  // The clock is read once, so that the text and the returned span describe the same instant. The
  // span keeps its sign, by which the caller can tell a passed target from a coming one.
  const TimeSpan span = SpanTo(targetStamp);
  return {FormatTime(formatKey, span.Duration().TotalMilliseconds, type), span};
}

// ---- Timed actions ----

void TimeComponent::AddTodoEvent(int64_t eventTime, std::string eventName, Action eventAction) {
  // Actions are grouped by their time. The same name at the same time replaces the action and
  // keeps its place in the group; at another time it is a separate entry.
  std::vector<Todo>& todos = m_TodoActions[eventTime];
  if (const auto named = std::ranges::find(todos, eventName, &Todo::name); named != todos.end()) {
    named->action = std::move(eventAction);
  } else {
    todos.push_back({std::move(eventName), std::move(eventAction)});
  }
}

void TimeComponent::Update() {
  // The map is ordered by time, so its first key is the earliest and the only one to check. One
  // group runs per update: with times 100 and 200 both due, 200 waits for the next.
  if (m_TodoActions.empty() || m_TodoActions.begin()->first > GetServerStamp()) return;
  // Taken out of the map before it runs, so that an action may add or clear timed actions without
  // disturbing this loop. One added for the same time forms a new group for a later update.
  const auto due = m_TodoActions.extract(m_TodoActions.begin());
  for (const Todo& todo : due.mapped()) todo.action();
}

REFLECT_OPEN_ENUM(TimeComponent::ETimeFormatType, T0, T1, T2, T3, T4, T5, T6, T7)

REFLECT(TimeComponent, type) {
  using Format = TimeComponent::ETimeFormatType;
  type.Method("SetServerStamp", &TimeComponent::SetServerStamp);
  type.Method("SetServerTimeZone", &TimeComponent::SetServerTimeZone);
  type.Method("GetServerStamp", &TimeComponent::GetServerStamp);
  type.Method("GetServerRemainderTimeS", &TimeComponent::GetServerRemainderTimeS);
  type.Method("GetServerPassTimeS", &TimeComponent::GetServerPassTimeS);
  type.Method("GetTodayBeginServerStamp", &TimeComponent::GetTodayBeginServerStamp);
  type.Method("GetTodayLeftSecond", &TimeComponent::GetTodayLeftSecond);
  type.Method("GetDateTime", &TimeComponent::GetDateTime);
  type.Method("GetDateTimeBySeconds", &TimeComponent::GetDateTimeBySeconds);
  type.Method("UnixTimeStampToUTCDateTime", &TimeComponent::UnixTimeStampToUTCDateTime);
  type.Method("FormatDateTime", &TimeComponent::FormatDateTime);
  type.Method("GetTimeStamp", &TimeComponent::GetTimeStamp);
  type.Method("GetLocalTimestamp", &TimeComponent::GetLocalTimestamp);
  type.Method("UnixTimestampUTC", &TimeComponent::UnixTimestampUTC);
  type.Method("DayStartTimestampUTC", &TimeComponent::DayStartTimestampUTC);
  type.Method("NextDayStartTimestampUTC", &TimeComponent::NextDayStartTimestampUTC);
  type.Method("DurationToNextDayUTC", &TimeComponent::DurationToNextDayUTC);
  type.Method("DurationToNextDayLocal", &TimeComponent::DurationToNextDayLocal);
  type.Method("IsSameDay", &TimeComponent::IsSameDay);
  type.Method("FormatTimeTo", &TimeComponent::FormatTimeTo);
  type.Method("AddTodoEvent", &TimeComponent::AddTodoEvent);
  type.Method("ClearTodoActions", &TimeComponent::ClearTodoActions);
  type.Method("RefreshTodoEarliestTime", &TimeComponent::RefreshTodoEarliestTime);
  type.Method("FormatTimeSpan", Overloaded<int64_t, std::string_view>(&TimeComponent::FormatTimeSpan));
  // Shares its script name with the pattern overload above; without a type it gives the two
  // largest units.
  type.Method("FormatTimeSpan", Overloaded<TimeSpan, Format>(&TimeComponent::FormatTimeSpan), Defaults(Format::T0));
  type.Method("FormatTime", Overloaded<int64_t>(&TimeComponent::FormatTime));
  type.Method("FormatTime", Overloaded<int64_t, Format>(&TimeComponent::FormatTime));
  type.Method("FormatTime", Overloaded<const std::string&, int64_t, Format>(&TimeComponent::FormatTime));
  type.Method("FormatTimeSpan1", &FormatAs<Format::T1>);
  type.Method("FormatTimeSpan2", &FormatAs<Format::T2>);
  type.Method("FormatTimeSpan3", &FormatAs<Format::T3>);
  type.Method("FormatTimeSpan4", &FormatAs<Format::T4>);
  type.Method("FormatTimeSpan5", &FormatAs<Format::T5>);
  type.Method("FormatTimeSpan6", &FormatAs<Format::T6>);
  type.Method("FormatTimeSpan7", &FormatAs<Format::T7>);
}

}  // namespace GamePlay
