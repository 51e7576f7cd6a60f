#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Spans and points of time as the scripts see them: values, to the millisecond.
namespace Engine {

struct TimeSpan {
  static constexpr int64_t Second = 1000;
  static constexpr int64_t Minute = 60 * Second;
  static constexpr int64_t Hour = 60 * Minute;
  static constexpr int64_t Day = 24 * Hour;

  // The parts of a negative span are negative.
  int64_t Days() const { return TotalMilliseconds / Day; }
  int Hours() const { return static_cast<int>(TotalMilliseconds % Day / Hour); }
  int Minutes() const { return static_cast<int>(TotalMilliseconds % Hour / Minute); }
  int Seconds() const { return static_cast<int>(TotalMilliseconds % Minute / Second); }
  int Milliseconds() const { return static_cast<int>(TotalMilliseconds % Second); }
  // Without its sign.
  TimeSpan Duration() const;

  // Runs of d, h, m, s and f stand for the parts, unsigned. Text in quotes or after a backslash is copied, and so is
  // every other character.
  std::string ToString(std::string_view pattern) const;

  int64_t TotalMilliseconds = 0;
};

// A moment of the years 1 to 9999, read on the clock of UTC or on that of the device's zone.
class DateTime {
 public:
  // Both throw for a moment outside those years.
  static DateTime Utc(int64_t unixMilliseconds);
  static DateTime Local(int64_t unixMilliseconds);

  int64_t UnixMilliseconds() const { return m_Unix; }
  int Year() const;
  int Month() const;
  int Day() const;
  TimeSpan TimeOfDay() const;
  // The moment at which the next day begins on the same clock.
  int64_t NextMidnight() const;

  // As for a span, with y, M, d, H, h (1 to 12), m, s and f.
  std::string ToString(std::string_view pattern) const;

 private:
  int64_t m_Unix = 0;
  int64_t m_Offset = 0;  // of its clock from UTC
  bool m_IsLocal = false;
};

}  // namespace Engine
