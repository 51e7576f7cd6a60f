#pragma once

#include <string>

namespace Runtime {

// Hands a web address to the program that the setting "urlOpener" names, as its one argument and without a shell.
// Addresses come from servers and bundles, so only http and https are opened: anything else, like a program that cannot
// be started, answers false after a warning.
bool OpenUrl(const std::string& url);

}  // namespace Runtime
