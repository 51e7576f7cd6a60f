#include "runtime/core/secrets.h"

#include <functional>
#include <map>
#include <mutex>

#include "runtime/core/scoped.h"
#include "runtime/core/text.h"

namespace Runtime::Secrets {
namespace {

struct Registry {
  std::mutex mutex;
  // Descending, so that a secret is masked before one that is only its beginning.
  std::map<std::string, std::string, std::greater<>> masks;
};

}  // namespace

void Conceal(std::string secret, std::string mask) {
  if (secret.empty()) return;
  Registry& registry = Immortal<Registry>();
  const std::scoped_lock lock(registry.mutex);
  registry.masks.insert_or_assign(std::move(secret), std::move(mask));
}

std::string Masked(std::string_view text) {
  std::string masked(text);
  Registry& registry = Immortal<Registry>();
  const std::scoped_lock lock(registry.mutex);
  for (const auto& [secret, mask] : registry.masks) masked = ReplaceAll(masked, secret, mask);
  return masked;
}

}  // namespace Runtime::Secrets
