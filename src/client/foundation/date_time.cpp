/*
 * Formats time spans and calendar moments, and splits moments into date and time of day. A
 * DateTime keeps Unix milliseconds in UTC plus an offset, which Local fills from the device's
 * zone; the calendar parts are computed from their sum. Both ToString methods share Expand, which
 * walks the pattern, and WriteClockPart, which writes the letters that mean the same in both.
 */
#include "client/foundation/date_time.h"

#include <chrono>
#include <ctime>

#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"

namespace Engine {

using namespace Runtime;

namespace {

// The start of 1 January of the year 1 in UTC; the next constant is the last millisecond of the
// year 9999.
constexpr int64_t kFirstMoment = -62'135'596'800'000;
constexpr int64_t kLastMoment = 253'402'300'799'999;

int64_t ZoneOffsetAt(int64_t unixMilliseconds) {
  const std::time_t seconds = unixMilliseconds / TimeSpan::Second;
  std::tm local{};
  // localtime_r need not read the zone settings itself, so this makes a changed zone count.
  tzset();
  localtime_r(&seconds, &local);
  // tm_gmtoff is in seconds east of UTC: two hours ahead is 7,200, which becomes 7,200,000
  // milliseconds.
  return local.tm_gmtoff * TimeSpan::Second;
}

std::chrono::year_month_day DateOf(int64_t milliseconds) {
  using namespace std::chrono;
  // Rounds down, not towards zero, so -1 falls on 31 December 1969 and not on 1 January 1970.
  return floor<days>(sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(milliseconds)));
}

std::string Padded(int64_t number, size_t width) { return fmt::format("{:0{}}", number, width); }

// What spans and dates write alike.
std::string WriteClockPart(TimeSpan time, char letter, size_t width) {
  if (letter == 'm') return Padded(time.Minutes(), width);
  if (letter == 's') return Padded(time.Seconds(), width);
  // Any other character stands for itself, as often as it occurred, which is how ':' and '-' get
  // through unquoted.
  if (letter != 'f') return std::string(width, letter);
  std::string digits = Padded(time.Milliseconds(), 3);
  // Cuts or extends without rounding: 45 ms is "045", which gives "04" for "ff" and "04500" for
  // "fffff".
  digits.resize(width, '0');
  return digits;
}

// Hands each run of one character to write(character, length), unless it is quoted or escaped.
template <class Write>
std::string Expand(std::string_view pattern, const Write& write) {
  std::string text;
  for (size_t at = 0; at < pattern.size();) {
    const char letter = pattern[at];
    if (letter == '\\') {
      // A backslash at the very end adds nothing, since substr accepts a start equal to the size.
      text += pattern.substr(at + 1, 1);
      at += 2;
    } else if (letter == '\'' || letter == '"') {
      // Without a closing quote, the rest of the pattern is taken literally and the loop ends.
      const size_t end = std::min(pattern.find(letter, at + 1), pattern.size());
      text += pattern.substr(at + 1, end - at - 1);
      at = end + 1;
    } else {
      const size_t end = std::min(pattern.find_first_not_of(letter, at), pattern.size());
      text += write(letter, end - at);
      at = end;
    }
  }
  return text;
}

}  // namespace

// The smallest int64_t has no positive counterpart, so it is raised by one before abs.
TimeSpan TimeSpan::Duration() const { return {std::abs(std::max(TotalMilliseconds, -INT64_MAX))}; }

// The sign is dropped: -90,000 ms and 90,000 ms both give "01:30" for "mm:ss".
std::string TimeSpan::ToString(std::string_view pattern) const {
  return Expand(pattern, [span = Duration()](char letter, size_t width) {
    if (letter == 'd') return Padded(span.Days(), width);
    if (letter == 'h') return Padded(span.Hours(), width);
    return WriteClockPart(span, letter, width);
  });
}

DateTime DateTime::Utc(int64_t unixMilliseconds) {
  // The limits apply to the UTC value, before any offset is added.
  if (unixMilliseconds < kFirstMoment || unixMilliseconds > kLastMoment) {
    throw Error("The time stamp {} lies outside the years 1 to 9999.", unixMilliseconds);
  }
  DateTime moment;
  moment.m_Unix = unixMilliseconds;
  return moment;
}

DateTime DateTime::Local(int64_t unixMilliseconds) {
  DateTime moment = Utc(unixMilliseconds);
  // The offset is that of the given moment, not of today, so summer time is respected. It stays
  // fixed in the object afterwards.
  moment.m_Offset = ZoneOffsetAt(unixMilliseconds);
  moment.m_IsLocal = true;
  return moment;
}

int DateTime::Year() const { return int(DateOf(m_Unix + m_Offset).year()); }
int DateTime::Month() const { return static_cast<int>(unsigned(DateOf(m_Unix + m_Offset).month())); }
int DateTime::Day() const { return static_cast<int>(unsigned(DateOf(m_Unix + m_Offset).day())); }

// The remainder of a negative number is negative, so a day is added and the remainder taken again:
// -1 becomes 86,399,999, the last millisecond of the day.
TimeSpan DateTime::TimeOfDay() const { return {((m_Unix + m_Offset) % TimeSpan::Day + TimeSpan::Day) % TimeSpan::Day}; }

int64_t DateTime::NextMidnight() const {
  // At midnight exactly, this is the midnight a day later. If a local day starts at an offset of
  // one hour and ends at two, the correction below subtracts an hour, as that day has only 23. The
  // zone is asked one millisecond earlier, still within the ending day.
  const int64_t midnight = m_Unix - TimeOfDay().TotalMilliseconds + TimeSpan::Day;
  // The clocks may be put forward or back before then.
  return m_IsLocal ? midnight + m_Offset - ZoneOffsetAt(midnight - 1) : midnight;
}

std::string DateTime::ToString(std::string_view pattern) const {
  return Expand(pattern, [this, time = TimeOfDay()](char letter, size_t width) {
    // One or two letters give the year within its century: 2005 is "5" for "y", "05" for "yy" and
    // "2005" for "yyyy".
    if (letter == 'y') return Padded(width <= 2 ? Year() % 100 : Year(), width);
    if (letter == 'M') return Padded(Month(), width);
    if (letter == 'd') return Padded(Day(), width);
    if (letter == 'H') return Padded(time.Hours(), width);
    // Maps to a 12-hour clock without a zero: 0 and 12 give 12, 13 gives 1.
    if (letter == 'h') return Padded((time.Hours() + 11) % 12 + 1, width);
    return WriteClockPart(time, letter, width);
  });
}

REFLECT(TimeSpan, type) {
  type.Factory([](int64_t milliseconds) { return TimeSpan{milliseconds}; });
  type.ReadOnly("TotalMilliseconds", &TimeSpan::TotalMilliseconds);
  // Divides by a floating-point number to keep the fraction: 1,500 ms is 1.5.
  type.Property("TotalSeconds", [](const TimeSpan& self) { return self.TotalMilliseconds / 1000.0; });
  type.Property("Days", &TimeSpan::Days);
  type.Property("Hours", &TimeSpan::Hours);
  type.Property("Minutes", &TimeSpan::Minutes);
  type.Property("Seconds", &TimeSpan::Seconds);
  type.Property("Milliseconds", &TimeSpan::Milliseconds);
  type.Method("ToString", &TimeSpan::ToString);
}

REFLECT(DateTime, type) {
  type.Property("Year", &DateTime::Year);
  type.Property("Month", &DateTime::Month);
  type.Property("Day", &DateTime::Day);
  // Like the other parts, this includes the offset, so a local moment reports local hours.
  type.Property("Hour", [](const DateTime& self) { return self.TimeOfDay().Hours(); });
  type.Property("Minute", [](const DateTime& self) { return self.TimeOfDay().Minutes(); });
  type.Property("Second", [](const DateTime& self) { return self.TimeOfDay().Seconds(); });
  type.Property("TimeOfDay", &DateTime::TimeOfDay);
  type.Method("ToString", &DateTime::ToString);
}

}  // namespace Engine
