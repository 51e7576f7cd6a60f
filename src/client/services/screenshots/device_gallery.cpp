/*
 * Saves PNG bytes as files under the gallery folder. The name is settled at once and held in a set
 * until the worker has finished, because the file itself may not exist yet and a second save in
 * the meantime would pick the same name.
 */
#include "client/services/screenshots/device_gallery.h"

#include <set>

#include "runtime/core/scoped.h"
#include "runtime/core/threads.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/files.h"
#include "runtime/scene/application.h"

namespace Engine::DeviceGallery {

using namespace Runtime;

std::string Folder() {
  const std::string folder = AppSettings::Text("gallery");
  return folder.empty() ? (Application::PersistentPath() / "Gallery").string() : folder;
}

namespace {

// The names of the pictures still being written, which count as taken.
std::set<Path>& Writing() { return Immortal<std::set<Path>>(); }

Path FreeName(const Path& path) {
  Path free = path;
  // Built from `path` each time, so after "a.png" and "a (2).png" comes "a (3).png", not a pile of
  // suffixes.
  for (int copy = 2; Writing().contains(free) || std::filesystem::exists(free); ++copy) {
    free = path.parent_path() / fmt::format("{} ({}){}", path.stem().string(), copy, path.extension().string());
  }
  return free;
}

}  // namespace

void SaveImageToGallery(Bytes png, const std::string& albumName, const std::string& fileName,
                        Callback<void(bool, std::string)> callback) {
  if (!StaysInsideFolder(albumName + "/" + fileName)) {
    // Posted rather than called, so that a refusal is also heard later, like a finished save.
    MainThread::Post([callback] { callback(false, {}); });
    return;
  }
  const Path path = FreeName(Path(Folder()) / albumName / fileName);
  Writing().insert(path);
  Workers::Compute(
      [path, png = std::move(png)] {
        ReplaceFile(path, png);
        return path.string();
      },
      [path, callback](Outcome<std::string> outcome) {
        // Released after a failure too, or the name would stay taken.
        Writing().erase(path);
        callback(outcome.value.has_value(), outcome.value.value_or(""));
      });
}

}  // namespace Engine::DeviceGallery
