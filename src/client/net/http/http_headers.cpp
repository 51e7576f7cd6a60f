/*
 * Holds two layers of named providers and merges them into one header map whenever the framework
 * asks for its default headers. Setters turn fixed values into providers and store them through
 * Put. BuildSnapshot evaluates the defaults first and the overrides second, so a later entry
 * replaces or removes an earlier one. Bootstrap installs BuildSnapshot as the framework's source
 * during static initialization, and the reflection block at the end offers the same operations to
 * scripts.
 */
#include "client/net/http/http_headers.h"

#include "framework/base/log.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay::HttpHeaders {

using namespace Runtime;
using Framework::HeaderMap;
namespace Log = Framework::Log;

namespace {

using Text = std::optional<std::string>;
// A fixed value is held as a provider of it.
using Layer = std::map<std::string, Provider>;

// The snapshot is kept here because BuildSnapshot hands out a pointer to it, which has to outlive
// the call.
struct Tables {
  Layer defaults;
  Layer overrides;
  HeaderMap snapshot;
};

Tables& All() { return Immortal<Tables>(); }

// A missing value becomes a null provider, which Put treats as a removal. An empty string is still
// a value: it stays in the layer and suppresses the header.
Provider Fixed(Text value) {
  if (!value) return nullptr;
  return [value = std::move(value)] { return value; };
}

void Put(Layer& layer, const std::string& name, Provider provider) {
  if (name.empty()) {
    Log::Warning("HttpHeaders: key is empty, ignored.");
  } else if (provider) {
    layer[name] = std::move(provider);
  } else {
    layer.erase(name);
  }
}

// A provider that throws counts as having no value, so one failing header does not stop the others
// from being built.
Text SafeInvoke(const std::string& name, const Provider& provider) {
  try {
    return provider();
  } catch (const std::exception& error) {
    Log::Warning("HttpHeaders dynamic provider for '{}' threw: {}", name, error.what());
    return std::nullopt;
  }
}

// No iterator is held across a provider, which may change the layer.
void Merge(const Layer& layer, HeaderMap& snapshot) {
  for (auto entry = layer.begin(); entry != layer.end();) {
    // The name is copied because the provider may remove the entry it came from.
    const std::string name = entry->first;
    if (Text value = SafeInvoke(name, entry->second); value && !value->empty()) {
      snapshot[name] = std::move(*value);
    } else {
      // An override without a usable value also takes away the default. With default A="1" and
      // override A="", the first merge stores A and the second erases it.
      snapshot.erase(name);
    }
    // The next entry is found by name, so insertions and removals made by the provider do no harm.
    // A name added further on is still visited in this pass.
    entry = layer.upper_bound(name);
  }
}

// Source selects which overload of the setter is bound. A missing name from a script becomes an
// empty one, which Put ignores with a warning.
template <class Source, void (*Setter)(const std::string&, Source)>
void SetFromScript(const Text& name, Source source) {
  Setter(name.value_or(""), std::move(source));
}

// The initializer exists for its side effect: the comma expression calls Bootstrap and then yields
// true.
const bool kBootstrapped = (Bootstrap(), true);

}  // namespace

void SetDefault(const std::string& name, Text value) { SetDefault(name, Fixed(std::move(value))); }
void SetDefault(const std::string& name, Provider provider) { Put(All().defaults, name, std::move(provider)); }
bool RemoveDefault(const std::string& name) { return All().defaults.erase(name) > 0; }

void Set(const std::string& name, Text value) { Set(name, Fixed(std::move(value))); }
void Set(const std::string& name, Provider provider) { Put(All().overrides, name, std::move(provider)); }
bool Remove(const std::string& name) { return All().overrides.erase(name) > 0; }
void Clear() { All().overrides.clear(); }

void ClearAll() {
  Clear();
  All().defaults.clear();
}

// The first layer that has the name decides. An override whose provider gives nothing returns
// nothing, without falling back to the default.
Text Get(const std::string& name) {
  for (const Layer* layer : {&All().overrides, &All().defaults}) {
    if (const auto found = layer->find(name); found != layer->end()) return SafeInvoke(name, found->second);
  }
  return std::nullopt;
}

std::optional<HeaderMap> FromLuaTable(const Runtime::Lua::Table& table) {
  if (!table) return std::nullopt;
  HeaderMap headers;
  for (const auto& [key, value] : table.Entries()) {
    const std::string* name = key.If<std::string>();
    // Entries with a non-string key are skipped, as are empty names and empty texts. From {A="x",
    // B="", [1]="y"} only A remains.
    if (std::string text = value.ToString(); name && !name->empty() && !text.empty()) headers[*name] = std::move(text);
  }
  return headers.empty() ? std::nullopt : std::optional(std::move(headers));
}

const HeaderMap* BuildSnapshot() {
  HeaderMap& snapshot = All().snapshot;
  snapshot.clear();
  Merge(All().defaults, snapshot);
  Merge(All().overrides, snapshot);
  return snapshot.empty() ? nullptr : &snapshot;
}

void Bootstrap() { Framework::KilnWebRequestAgentHelper::DefaultHeadersProvider() = &BuildSnapshot; }

REFLECT_STATICS("GamePlay.HttpHeaders", type) {
  // Both overloads share one script name, and the argument's type tells a fixed value from a
  // provider.
  type.Static("SetDefault", &SetFromScript<Text, SetDefault>);
  type.Static("SetDefault", &SetFromScript<Provider, SetDefault>);
  type.Static("RemoveDefault", [](const Text& name) { return name && RemoveDefault(*name); });
  type.Static("Set", &SetFromScript<Text, Set>);
  type.Static("Set", &SetFromScript<Provider, Set>);
  type.Static("Remove", [](const Text& name) { return name && Remove(*name); });
  type.Static("Clear", &Clear);
  type.Static("ClearAll", &ClearAll);
  // A missing name is looked up as an empty one, which Put never stores, so the result is nothing.
  type.Static("Get", [](const Text& name) { return Get(name.value_or("")); });
  type.Static("FromLuaTable", &FromLuaTable);
}

}  // namespace GamePlay::HttpHeaders
