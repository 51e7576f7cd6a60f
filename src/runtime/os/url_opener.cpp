#include "runtime/os/url_opener.h"

#include <fmt/format.h>
#include <re2/re2.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <system_error>
#include <thread>

#include "runtime/core/console.h"
#include "runtime/core/text.h"
#include "runtime/os/app_settings.h"

namespace Runtime {
namespace {

// The scheme also keeps the opener from reading it as an option or as a path.
bool IsAbsoluteUrl(const std::string& url) {
  return RE2::FullMatch(url, R"([A-Za-z][A-Za-z0-9+.\-]*:[^\x00-\x1f\x7f]+)");
}

}  // namespace

bool OpenUrl(const std::string& url) {
  // The warnings leave the URL out: one for signing in carries secrets.
  if (!IsAbsoluteUrl(url)) {
    Console::Warning("Cannot open a URL that has no scheme, or has control characters.");
    return false;
  }
  if (const std::string scheme = ToLowerAscii(url.substr(0, url.find(':'))); scheme != "http" && scheme != "https") {
    Console::Warning(fmt::format("Only web addresses are opened, and a '{}:' URL is none.", scheme));
    return false;
  }
  std::string opener = AppSettings::Text("urlOpener", "xdg-open");
  std::string argument = url;
  char* const arguments[] = {opener.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (const int error = posix_spawnp(&child, opener.c_str(), nullptr, nullptr, arguments, environ)) {
    Console::Warning(fmt::format("Cannot open a URL with '{}': {}", opener, std::generic_category().message(error)));
    return false;
  }
  // An opener may stay for as long as the browser does.
  std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  return true;
}

}  // namespace Runtime
