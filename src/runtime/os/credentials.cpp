#include "runtime/os/credentials.h"

#include <libsecret/secret.h>

#include <cstdlib>

#include "runtime/core/console.h"
#include "runtime/os/app_settings.h"

namespace Runtime::Credentials {

namespace {

// Each application has its own schema, named after its identifier, so that two never share a key.
const SecretSchema& Schema() {
  static const std::string s_Name = AppSettings::Text("identifier", "com.corvanmills.zuvihaven") + ".credentials";
  static const SecretSchema s_Schema = {s_Name.c_str(), SECRET_SCHEMA_NONE, {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}}};
  return s_Schema;
}

// Without a session bus the library would try to start one.
bool HasService() { return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr; }

bool Succeeded(GError* error, std::string_view doing) {
  if (!error) return true;
  Console::Warning(fmt::format("The secret service could not {}: {}", doing, error->message));
  g_error_free(error);
  return false;
}

}  // namespace

bool Store(std::string_view key, std::string_view secret) {
  if (!HasService()) return false;
  GError* error = nullptr;
  const std::string label = "Zuvi " + std::string(key);
  const std::string keyText(key), secretText(secret);
  const gboolean stored =
      secret_password_store_sync(&Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secretText.c_str(), nullptr,
                                 &error, "key", keyText.c_str(), nullptr);
  return Succeeded(error, "keep a secret") && stored;
}

std::optional<std::string> Find(std::string_view key) {
  if (!HasService()) return std::nullopt;
  GError* error = nullptr;
  const std::string keyText(key);
  gchar* found = secret_password_lookup_sync(&Schema(), nullptr, &error, "key", keyText.c_str(), nullptr);
  if (!Succeeded(error, "find a secret") || !found) return std::nullopt;
  std::string secret = found;
  secret_password_free(found);
  return secret;
}

bool Remove(std::string_view key) {
  if (!HasService()) return false;
  GError* error = nullptr;
  const std::string keyText(key);
  const gboolean removed = secret_password_clear_sync(&Schema(), nullptr, &error, "key", keyText.c_str(), nullptr);
  return Succeeded(error, "forget a secret") && removed;
}

}  // namespace Runtime::Credentials
