#pragma once

#include <fmt/format.h>

#include <memory>
#include <string_view>

namespace Framework {

enum class LogLevel { Debug, Info, Warning, Error, Fatal };

// Where the log's lines go. Log is called on the thread that wrote the line.
class ILogHelper {
 public:
  virtual ~ILogHelper() = default;

  // On the main thread, as the helper is installed.
  virtual void Initialize() {}
  virtual void Log(LogLevel level, std::string_view message) = 0;
};

// The log of the framework and the client, for any thread. `Log::Info("Opened '{}'.", name)` formats its message; a
// lone text is taken as it stands.
namespace Log {

// The helper belongs to the process and outlives a restart. Without one, lines are printed.
void SetHelper(std::shared_ptr<ILogHelper> helper);
void Write(LogLevel level, std::string_view message);
// Writes to the console, Debug in grey. A Fatal line is thrown as an Error instead.
void Print(LogLevel level, std::string_view message);

template <LogLevel Level>
struct Writer {
  void operator()(std::string_view message) const { Write(Level, message); }

  template <class First, class... Rest>
  void operator()(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest) const {
    Write(Level, fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
  }
};

inline constexpr Writer<LogLevel::Debug> Debug;
inline constexpr Writer<LogLevel::Info> Info;
inline constexpr Writer<LogLevel::Warning> Warning;
inline constexpr Writer<LogLevel::Error> Error;
inline constexpr Writer<LogLevel::Fatal> Fatal;

}  // namespace Log
}  // namespace Framework
