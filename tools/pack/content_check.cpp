#include "tools/pack/content_check.h"

#include "runtime/assets/archive.h"
#include "runtime/assets/asset_store.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/lua/environment.h"
#include "runtime/os/app_settings.h"

using namespace Runtime;

namespace Pack {
namespace {

constexpr std::string_view kAssetFolder = "Assets/";
constexpr std::string_view kScriptEnding = ".lua.txt";

}  // namespace

void CheckContent(const Path& folder) {
  const auto content = Archive::OpenFolder(folder);
  // Sorting layers, among others, are named by the application's settings.
  if (const auto settings = content->Read("app.json")) AppSettings::Load(JsonNode::Parse(*settings, "app.json"));
  const auto lua = Lua::Environment::Open();
  AssetStore store(content);
  for (const std::string& path : content->List(kAssetFolder)) {
    if (Contains(path, "/.") || path.ends_with(".meta")) continue;
    if (path.ends_with(kScriptEnding)) {
      // Lua's message says where it stopped, in a chunk named after the file.
      lua->Load(WithoutByteOrderMark(*content->Read(path)), "@" + path);
      continue;
    }
    try {
      store.Acquire(path);
      store.Release(path);
    } catch (const std::exception& error) {
      // A document's own errors begin with its name.
      const std::string message = error.what();
      throw Error(Contains(message, path) ? message : fmt::format("{}: {}", path, message));
    }
  }
}

}  // namespace Pack
