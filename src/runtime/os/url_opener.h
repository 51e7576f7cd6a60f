#pragma once

#include <string>

namespace Runtime {

// Hands a URL to the program that the setting "urlOpener" names, as its one argument and without a shell. Answers
// false, after a warning, when it is no absolute URL or the program cannot be started.
bool OpenUrl(const std::string& url);

}  // namespace Runtime
