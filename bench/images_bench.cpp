/*
 * Checks that images shown and released do not pile up in memory, and what loading a picture from
 * the disk cache costs beside decoding its file. Both benchmarks use Pictures, which sets up an
 * application with the image components and one Image that each load targets. Show starts a load
 * and steps frames until its callback has run, so loads follow one another and never overlap.
 */
#include "bench/bench.h"
#include "client/foundation/utils/paths.h"
#include "client/services/images/atlas_component.h"
#include "client/services/images/custom_file_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/os/files.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/graphics/image.h"
#include "tests/support/test_app.h"

using namespace Runtime;

namespace {

constexpr int kImages = 2000;
constexpr int kEarly = 200;
constexpr int kSide = 128;

// The same seed and side give the same pixels. The casts wrap at 256: with seed 0, x = 40 gives a
// red of 280 - 256 = 24.
Bytes Picture(int seed, int side) {
  Bitmap pixels(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      pixels.SetPixel(x, y,
                      {static_cast<uint8_t>(x * 7 + seed), static_cast<uint8_t>(y * 3 + seed * 5),
                       static_cast<uint8_t>(seed * 11 + x * y)});
    }
  }
  return pixels.EncodePng();
}

struct Pictures {
  // Until the image shows it.
  void Show(const std::function<void(Engine::AtlasComponent::ResultCallback)>& load) {
    bool done = false;
    // The argument is ignored, so the wait ends whatever the result. Capturing `done` by reference
    // works because Show does not return before the callback has run.
    load([&](bool) { done = true; });
    app.StepUntil([&] { return done; });
  }

  // Comes first because the objects below are made in this application; they are also destroyed
  // before it.
  Testing::TestApp app{{.files = {{"app.json", R"({"mode": "editor"})"}}}};
  Handle<Framework::ResourceComponent> resources =
      GameObject::Make("Framework")->AddComponent<Framework::ResourceComponent>();
  Handle<Engine::CustomFileComponent> files = GameObject::Make("File")->AddComponent<Engine::CustomFileComponent>();
  Handle<Engine::AtlasComponent> atlas = GameObject::Make("Atlas")->AddComponent<Engine::AtlasComponent>();
  Handle<Image> image = GameObject::MakeRect("image")->AddComponent<Image>();
};

}  // namespace

BENCH(LoadedImages) {
  Pictures pictures;
  const Path folder = pictures.app.Folder() / "pictures";
  for (int i = 0; i < kImages; ++i) ReplaceFile(folder / fmt::format("{}.png", i), Picture(i, kSide));
  double early = 0;
  for (int i = 0; i < kImages; ++i) {
    const std::string path = (folder / fmt::format("{}.png", i)).string();
    pictures.Show([&](auto done) { pictures.atlas->LoadImage(path, pictures.image, false, {}, done); });
    pictures.atlas->ReleaseImage(path);
    // By now more images have passed than the 64 that may be held at the end, so a bounded cache
    // has filled and only unbounded growth raises the second reading.
    if (i + 1 == kEarly) {
      pictures.app.Step(2);
      early = static_cast<double>(Bench::ResidentBytes());
    }
  }
  pictures.app.Step(2);
  const auto late = static_cast<double>(Bench::ResidentBytes());
  Bench::Report("whole images held after 2,000 were shown and released", pictures.atlas->LoadedImages().Count(), 64);
  // At four bytes a pixel an image takes 64 KiB, so keeping the 1,800 later ones would add about
  // 112 MiB.
  Bench::Report("memory after 2,000 images / after 200", late / early, 1.1);
}

BENCH(ImageCache) {
  Pictures pictures;
  const std::string url = "http://pictures.invalid/portrait.png";
  const Bytes file = Picture(3, 1024);
  // With the file already at its cache path, the load needs no network; a host under ".invalid"
  // never resolves.
  ReplaceFile(Engine::Utils::GetImageCachePath(url), file);
  double cached = HUGE_VAL;
  double decoding = HUGE_VAL;
  for (int round = 0; round < 5; ++round) {
    cached = std::min(cached, Bench::ThreadSeconds([&] {
                        pictures.Show([&](auto done) {
                          pictures.atlas->LoadImageByUrl(url, pictures.image, false, false, {}, done);
                        });
                        pictures.atlas->ReleaseImage(url);
                        // Without this the next round could find the picture in memory and skip
                        // the file.
                        pictures.atlas->ClearImageCache();
                        pictures.app.Step();
                      }));
    decoding = std::min(decoding, Bench::ThreadSeconds([&] { Bitmap::Decode(file); }));
  }
  Bench::Report("a picture from the disk cache onto an image / decoding its file once", cached / decoding, 1.3);
}
