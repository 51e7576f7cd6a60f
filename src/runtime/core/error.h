#pragma once

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace Runtime {

// The base of everything that Zuvi throws. `throw Error("No form '{}'.", name)` formats its message; a lone text is
// taken as it stands.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}

  template <class First, class... Rest>
  Error(fmt::format_string<First, Rest...> format, First&& first, Rest&&... rest)
      : std::runtime_error(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...)) {}

  // Where it happened, for errors that know.
  virtual std::string StackTrace() const { return {}; }
};

}  // namespace Runtime
