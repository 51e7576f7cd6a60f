/*
 * Turns the `trustedCertificate` setting into PEM text: empty or inline text is returned as it
 * stands, other text is read as a path.
 */
#include "runtime/net/trust.h"

#include "runtime/core/console.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/files.h"

namespace Runtime {

std::string TrustedCertificate() {
  std::string setting = AppSettings::Text("trustedCertificate");
  if (setting.empty() || setting.starts_with("-----BEGIN")) return setting;
  std::string certificate;
  Guarded([&] { certificate = ReadFile(setting); });
  return certificate;
}

}  // namespace Runtime
