#pragma once

#include <string>

#include "runtime/scene/task.h"

namespace Fablet {

// Text of a script that the reader sees. Its translation is found by its script and its id (the line number) in the
// selected locale's document of that script; without one, the text as written shows.
struct LocalizableText {
  std::string scriptPath;
  std::string id;
  std::string source;

  static LocalizableText FromPlain(std::string text) { return {{}, {}, std::move(text)}; }

  bool IsEmpty() const { return source.empty(); }
  // Translated when the translation is loaded.
  std::string ToString() const;
  // Loads this text's translation for the selected locale and holds it for `holder` until that lets go.
  Runtime::Task<> LoadAsync(const void* holder) const;
  void Release(const void* holder) const;

  bool operator==(const LocalizableText&) const = default;
};

}  // namespace Fablet
