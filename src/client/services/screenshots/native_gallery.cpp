/*
 * Saves PNG bytes into an album folder from a worker, which also looks for a free name just before
 * it writes. Names that lead out of the gallery are refused before any work is queued.
 */
#include "client/services/screenshots/native_gallery.h"

#include "runtime/core/threads.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/files.h"
#include "runtime/scene/application.h"

namespace Engine::NativeGallery {

using namespace Runtime;

std::string Folder() {
  const std::string folder = AppSettings::Text("gallery");
  return folder.empty() ? (Application::PersistentPath() / "Gallery").string() : folder;
}

namespace {

Path FreeName(const Path& path) {
  Path free = path;
  // The count starts at 2 because the plain name is the first copy: "a.png", then "a (2).png".
  for (int copy = 2; std::filesystem::exists(free); ++copy) {
    free = path.parent_path() / fmt::format("{} ({}){}", path.stem().string(), copy, path.extension().string());
  }
  return free;
}

}  // namespace

void SaveImageToGallery(Bytes png, const std::string& albumName, const std::string& fileName,
                        Callback<void(bool, std::string)> callback) {
  if (!StaysInsideFolder(albumName + "/" + fileName)) {
    MainThread::Post([callback] { callback(false, {}); });
    return;
  }
  const Path path = Path(Folder()) / albumName / fileName;
  Workers::Compute(
      [path, png = std::move(png)] {
        // The name is settled here, so the path reported is the one written, which may differ from
        // the one asked for.
        const Path free = FreeName(path);
        ReplaceFile(free, png);
        return free.string();
      },
      [callback](Outcome<std::string> outcome) { callback(outcome.value.has_value(), outcome.value.value_or("")); });
}

}  // namespace Engine::NativeGallery
