#include "runtime/os/credentials.h"

#include <libsecret/secret.h>

#include <cstdlib>

#include "runtime/core/console.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/shared_library.h"

namespace Runtime::Credentials {

namespace {

// Each application has its own schema, named after its identifier, so that two never share a key.
const SecretSchema& Schema() {
  static const std::string s_Name = AppSettings::Text("identifier", "com.corvanmills.zuvihaven") + ".credentials";
  static const SecretSchema s_Schema = {s_Name.c_str(), SECRET_SCHEMA_NONE, {{"key", SECRET_SCHEMA_ATTRIBUTE_STRING}}};
  return s_Schema;
}

// The functions called of the secret service's library. It is opened at the first use, as it brings a dozen others with
// it, which a machine without a session bus would load at every start for nothing.
struct SecretLibrary {
  decltype(&secret_password_store_sync) store;
  decltype(&secret_password_lookup_sync) lookUp;
  decltype(&secret_password_clear_sync) clear;
  decltype(&secret_password_free) free;
  decltype(&g_error_free) freeError;
};

const SecretLibrary& Secrets() {
  static const SecretLibrary s_Secrets = [] {
    static const SharedLibrary s_Library("libsecret-1.so.0");
    return SecretLibrary{
        .store = s_Library.Find<decltype(&secret_password_store_sync)>("secret_password_store_sync"),
        .lookUp = s_Library.Find<decltype(&secret_password_lookup_sync)>("secret_password_lookup_sync"),
        .clear = s_Library.Find<decltype(&secret_password_clear_sync)>("secret_password_clear_sync"),
        .free = s_Library.Find<decltype(&secret_password_free)>("secret_password_free"),
        .freeError = s_Library.Find<decltype(&g_error_free)>("g_error_free")};
  }();
  return s_Secrets;
}

// Without a session bus the library would try to start one.
bool HasService() { return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr; }

bool Succeeded(GError* error, std::string_view doing) {
  if (!error) return true;
  Console::Warning(fmt::format("The secret service could not {}: {}", doing, error->message));
  Secrets().freeError(error);
  return false;
}

}  // namespace

bool Store(std::string_view key, std::string_view secret) {
  if (!HasService()) return false;
  GError* error = nullptr;
  const std::string label = "Zuvi " + std::string(key);
  const std::string keyText(key), secretText(secret);
  const gboolean stored = Secrets().store(&Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secretText.c_str(),
                                          nullptr, &error, "key", keyText.c_str(), nullptr);
  return Succeeded(error, "keep a secret") && stored;
}

std::optional<std::string> Find(std::string_view key) {
  if (!HasService()) return std::nullopt;
  GError* error = nullptr;
  const std::string keyText(key);
  gchar* found = Secrets().lookUp(&Schema(), nullptr, &error, "key", keyText.c_str(), nullptr);
  if (!Succeeded(error, "find a secret") || !found) return std::nullopt;
  std::string secret = found;
  Secrets().free(found);
  return secret;
}

bool Remove(std::string_view key) {
  if (!HasService()) return false;
  GError* error = nullptr;
  const std::string keyText(key);
  const gboolean removed = Secrets().clear(&Schema(), nullptr, &error, "key", keyText.c_str(), nullptr);
  return Succeeded(error, "forget a secret") && removed;
}

}  // namespace Runtime::Credentials
