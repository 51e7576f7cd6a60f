#include "runtime/os/preferences.h"

#include <nlohmann/json.hpp>

#include "runtime/core/console.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/application.h"
#include "runtime/scene/loop_hook.h"

namespace Runtime {
namespace {

using OpenPreferences = std::optional<KeyValueFile>;

const LoopHook kSaveAtExit(Phase::Shutdown, [] {
  if (auto& preferences = Immortal<OpenPreferences>()) preferences->Save();
});

}  // namespace

KeyValueFile::KeyValueFile(Path path) : m_Path(std::move(path)) {
  try {
    if (const auto text = ReadFileIfPresent(m_Path)) m_Entries = FromJson<Entries>(JsonNode::Parse(*text, m_Path));
  } catch (const Error& damage) {
    // What cannot even be moved is not written over either.
    m_Writable = Guarded([&] {
      Console::Warning(fmt::format("{} It has been set aside as '{}'.", damage.what(), SetAside(m_Path).string()));
    });
  }
}

std::optional<std::string> KeyValueFile::Find(std::string_view key) const {
  const auto entry = m_Entries.find(key);
  return entry == m_Entries.end() ? std::nullopt : std::optional(entry->second);
}

void KeyValueFile::Set(std::string key, std::string value) {
  m_Changed |= Find(key) != value;
  m_Entries[std::move(key)] = std::move(value);
}

bool KeyValueFile::Remove(std::string_view key) {
  const bool removed = m_Entries.erase(std::string(key)) > 0;
  m_Changed |= removed;
  return removed;
}

void KeyValueFile::Clear() { m_Changed |= !std::exchange(m_Entries, {}).empty(); }

bool KeyValueFile::Save() {
  if (m_Changed && m_Writable)
    m_Changed = !Guarded([this] { ReplaceFile(m_Path, WriteJson(Json(m_Entries), 2) + "\n"); });
  return !m_Changed;
}

KeyValueFile& Preferences() {
  auto& preferences = Immortal<OpenPreferences>();
  return preferences ? *preferences : preferences.emplace(Application::PersistentPath() / "preferences.json");
}

REFLECT_STATICS("Runtime.Preferences", type) {
  type.Static("Find", [](std::string_view key) { return Preferences().Find(key); });
  type.Static("Set", [](std::string key, std::string value) { Preferences().Set(std::move(key), std::move(value)); });
  type.Static("Remove", [](std::string_view key) { return Preferences().Remove(key); });
  type.Static("Save", [] { return Preferences().Save(); });
}

}  // namespace Runtime
