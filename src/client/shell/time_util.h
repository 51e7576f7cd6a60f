#pragma once

#include "client/foundation/date_time.h"

// A clock of the process that is independent of the server clock, and dates as text. Stamps are Unix milliseconds.
namespace Engine::TimeUtil {

inline constexpr std::string_view TimeFormat = "yyyy-MM-dd HH:mm:ss";

// Until this is called, the clock is the device's.
void Initialize(int64_t timestamp);
int64_t Unix();
// Always the device's.
int64_t LocalUnix();

inline DateTime GetDateTime(int64_t stamp) { return DateTime::Local(stamp); }
inline DateTime GetUtcDateTime(int64_t stamp) { return DateTime::Utc(stamp); }
inline int64_t GetUnix(DateTime dateTime) { return dateTime.UnixMilliseconds(); }
inline DateTime Now() { return GetDateTime(Unix()); }
inline DateTime UtcNow() { return GetUtcDateTime(Unix()); }
// The next midnight.
inline int64_t ZeroTime() { return Now().NextMidnight(); }
inline int64_t UtcZeroTime() { return UtcNow().NextMidnight(); }

bool IsSameYear(int64_t a, int64_t b);
bool IsSameMonth(int64_t a, int64_t b);
bool IsSameYearUtc(int64_t a, int64_t b);
bool IsSameMonthUtc(int64_t a, int64_t b);
// These three go by UTC.
inline bool IsSameDay(int64_t a, int64_t b) { return a / TimeSpan::Day == b / TimeSpan::Day; }
inline bool IsSameHour(int64_t a, int64_t b) { return a / TimeSpan::Hour == b / TimeSpan::Hour; }
inline bool IsSameMinute(int64_t a, int64_t b) { return a / TimeSpan::Minute == b / TimeSpan::Minute; }

std::string GetDateString(int64_t stamp, std::string_view format = TimeFormat);
std::string GetUtcDateString(int64_t stamp, std::string_view format = TimeFormat);
inline std::string GetNowDateString(std::string_view format = TimeFormat) { return Now().ToString(format); }
inline std::string GetUtcNowDateString(std::string_view format = TimeFormat) { return UtcNow().ToString(format); }

}  // namespace Engine::TimeUtil
