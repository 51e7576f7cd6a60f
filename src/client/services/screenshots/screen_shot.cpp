/*
 * Takes pictures of a camera or of the screen and hands them over as a file path, a sprite or a
 * texture, and saves textures to files or to the gallery. The public capture calls only fill in an
 * order; Start runs it as a routine on the base component, which waits for the end of the frame,
 * takes the pixels, resizes them if needed and calls the callback for that delivery. Saving is
 * separate and immediate: it reads a texture's pixels, encodes them as PNG and writes them, with
 * the gallery finishing on a worker.
 */
#include "client/services/screenshots/screen_shot.h"

#include "client/foundation/date_time.h"
#include "client/foundation/utils/paths.h"
#include "client/services/cameras/camera_manager.h"
#include "client/services/screenshots/device_gallery.h"
#include "client/shell/component_manager.h"
#include "framework/base/base_component.h"
#include "framework/base/log.h"
#include "runtime/core/numbers.h"
#include "runtime/core/scoped.h"
#include "runtime/os/files.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/blit.h"
#include "runtime/render/camera.h"
#include "runtime/render/render_pipeline.h"
#include "runtime/render/render_texture.h"
#include "runtime/scene/routine.h"
#include "runtime/scene/time.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

constexpr int kDepthBits = 24;
// Pictures for files are opaque; those handed over keep their alpha.
constexpr PixelFormat kFileFormat = PixelFormat::Rgb24;
// Also the format that PixelsOf reads back when it has to draw a texture into a temporary one.
constexpr PixelFormat kHandedFormat = PixelFormat::Rgba32;

enum class Delivery { File, Sprite, Texture };

// One capture: what of, how large, and to whom.
struct Order {
  // When true, the camera below is ignored and the finished screen is read instead.
  bool ofScreen = false;
  Handle<Camera> camera;
  int width = 0;
  int height = 0;
  ResizeMode resizeMode = ResizeMode::Stretch;
  Delivery delivery = Delivery::Texture;
  // ToFile, ToSprite and ToTexture each fill in the one callback that belongs to their delivery;
  // the other two stay at their defaults.
  ScreenShot::PathCallback onPath;
  ScreenShot::SpriteCallback onSprite;
  ScreenShot::TextureCallback onTexture;
};

std::string LocalTime(std::string_view pattern) { return DateTime::Local(Time::Wall()).ToString(pattern); }

// Through a temporary texture of the target's size, from the part of the source that `scale` and `offset` pick.
Bitmap Scaled(Texture& source, Vector2Int size, PixelFormat format, Vector2 scale = Vector2::One(),
              Vector2 offset = {}) {
  const auto target = RenderTexture::GetTemporary(size.x, size.y);
  // Declared before the drawing, so the temporary texture goes back even if the drawing or the
  // reading throws.
  const ScopeExit release([&] { RenderTexture::ReleaseTemporary(target); });
  Blit(source, *target, scale, offset);
  return target->ReadPixels(format);
}

// Uploads the bitmap to a texture so that the scaling is done by drawing, then places the result
// by the rectangle from Fit. The result has exactly `size` and keeps the source's format.
Bitmap Resize(const Bitmap& source, Vector2Int size, ResizeMode mode) {
  const auto texture = Create<ImageTexture>(source);
  // The upload is needed only inside this function. The result is a bitmap of its own, so the
  // texture can go at once.
  const ScopeExit destroy([&] { DestroyImmediate(texture); });
  const Vector2Int from{source.Width(), source.Height()};
  const PixelRect fit = ScreenShot::Fit(from, size, mode);
  switch (mode) {
    case ResizeMode::Stretch:
      return Scaled(*texture, size, source.Format());
    case ResizeMode::KeepAspectRatio: {
      Bitmap letterbox(size.x, size.y, source.Format());
      // Opaque black, which shows as bars wherever the scaled picture does not reach.
      letterbox.Fill({0, 0, 0, 255});
      // The picture is first scaled to the fitted size and then pasted unscaled. A 1920x1080
      // source in an 800x600 target becomes 800x450 and lands at y = 75, with a bar of 75 rows
      // above and below.
      letterbox.Paste(Scaled(*texture, {fit.width, fit.height}, source.Format()), fit.x, fit.y);
      return letterbox;
    }
    case ResizeMode::Crop: {
      const Vector2 whole = from.ToFloat();
      // Here the rectangle lies in the source, and dividing by the source's size turns it into
      // fractions. For 1920x1080 into 800x600 it is 1440 wide from x = 240, so the scale is 0.75
      // by 1 and the offset 0.125 by 0.
      return Scaled(*texture, size, source.Format(), Vector2(fit.width, fit.height) / whole,
                    Vector2(fit.x, fit.y) / whole);
    }
  }
  // Reached only with a value outside the three modes; the picture then keeps its own size.
  return source;
}

// The camera draws once more, into a texture of the screen's size; its own target is put back whatever happens.
std::optional<Bitmap> CaptureCamera(Handle<Camera> camera, PixelFormat format) {
  if (!camera) {
    Log::Error("CaptureTexture: camera is null.");
    return std::nullopt;
  }
  const Handle<RenderTexture> own = camera->TargetTexture();
  const auto target = Create<RenderTexture>(Screen::Width(), Screen::Height(), kDepthBits);
  // Runs after the pixels below have been read into the return value. The camera is given its own
  // target back before the temporary one is destroyed, so it is not left pointing at a destroyed
  // texture; it is checked again because drawing may have ended its life.
  const ScopeExit restore([&] {
    if (camera) camera->SetTargetTexture(own);
    DestroyImmediate(target);
  });
  camera->SetTargetTexture(target);
  camera->Render();
  return target->ReadPixels(format);
}

// Gives no picture when the source gives none, which Deliver passes on as an empty path or a null
// object.
std::optional<Bitmap> Take(const Order& order, PixelFormat format) {
  std::optional<Bitmap> picture =
      order.ofScreen ? RenderPipeline::ReadScreen(format) : CaptureCamera(order.camera, format);
  if (!picture) return std::nullopt;
  const Vector2Int size{order.width, order.height};
  // A picture that already has the wanted size skips the upload, the drawing and the reading back,
  // and its pixels stay untouched. The resize mode then makes no difference.
  if (size == Vector2Int{picture->Width(), picture->Height()}) return picture;
  return Resize(*picture, size, order.resizeMode);
}

void Deliver(const Order& order) {
  switch (order.delivery) {
    case Delivery::File: {
      const auto picture = Take(order, kFileFormat);
      if (!picture) return order.onPath({});
      const auto texture = Create<ImageTexture>(*picture);
      // This texture exists only to be saved, unlike those of the other two deliveries, which are
      // handed to the callback and not destroyed here.
      const ScopeExit destroy([&] { Destroy(texture); });
      std::string path;
      // A failed write is logged and answered with an empty path, so that the caller still hears
      // back. The successful answer is given after the block, so an exception from the callback
      // itself is not taken for a failed save and answered twice.
      try {
        path = ScreenShot::SaveScreenshot(texture);
      } catch (const std::exception& error) {
        Log::Error("ScreenShot: {}", error.what());
        return order.onPath({});
      }
      return order.onPath(path);
    }
    case Delivery::Sprite: {
      const auto picture = Take(order, kHandedFormat);
      // The sprite is built on a texture of its own, made for this one capture.
      return order.onSprite(picture ? Create<Sprite>(*Create<ImageTexture>(*picture)) : nullptr);
    }
    case Delivery::Texture: {
      const auto picture = Take(order, kHandedFormat);
      return order.onTexture(picture ? Create<ImageTexture>(*picture) : nullptr);
    }
  }
}

// Takes the order by value, because the routine outlives the call to Start and needs its own copy
// of the callbacks and the camera handle across the wait.
Routine CaptureAtEndOfFrame(Order order) {
  // Waits until the frame has been drawn, so that a screen capture reads a finished picture and
  // not a partly drawn one.
  co_await Wait::EndOfFrame();
  Deliver(order);
}

void Start(Order order) {
  const auto base = ComponentManager::GetBaseComponent();
  // The routine needs a living component to run on. Without one nothing is captured, and the
  // failure is answered at once instead of at the end of the frame.
  if (!base) {
    Log::Error("ScreenShot: there is no base component to capture on.");
    order.onPath({});
    order.onSprite(nullptr);
    order.onTexture(nullptr);
    return;
  }
  base->StartRoutine(CaptureAtEndOfFrame(std::move(order)));
}

// Fields that are not named keep their defaults, so the delivery and its callback still have to be
// set by one of the three functions below.
Order OfCamera(Handle<Camera> camera, int width, int height, ResizeMode mode) {
  return {.camera = camera, .width = width, .height = height, .resizeMode = mode};
}
// The main camera is looked up when the capture is asked for, not at the end of the frame. If it
// is gone by then, CaptureCamera logs that and gives no picture.
Order OfMainCamera(int width, int height, ResizeMode mode) {
  return OfCamera(CameraManager::Instance()->GetMainCamera(), width, height, mode);
}
Order OfScreen(int width, int height, ResizeMode mode) {
  return {.ofScreen = true, .width = width, .height = height, .resizeMode = mode};
}

// Sets the delivery together with its callback, since Deliver picks the callback by the delivery
// alone. The same holds for the two functions after it.
void ToFile(Order order, ScreenShot::PathCallback callback) {
  order.delivery = Delivery::File;
  order.onPath = std::move(callback);
  Start(std::move(order));
}
void ToSprite(Order order, ScreenShot::SpriteCallback callback) {
  order.delivery = Delivery::Sprite;
  order.onSprite = std::move(callback);
  Start(std::move(order));
}
void ToTexture(Order order, ScreenShot::TextureCallback callback) {
  order.delivery = Delivery::Texture;
  order.onTexture = std::move(callback);
  Start(std::move(order));
}

// A taken name gets "_1", "_2" ... before its ending.
Path FreeName(const Path& path) {
  Path free = path;
  // The suffix is added to the original stem each time: with "shot.png" and "shot_1.png" taken,
  // the result is "shot_2.png". The name is only looked up, not reserved.
  for (int copy = 1; std::filesystem::exists(free); ++copy) {
    free = path.parent_path() / fmt::format("{}_{}{}", path.stem().string(), copy, path.extension().string());
  }
  return free;
}

}  // namespace

// Stretch fills the asked size exactly, so a size whose proportions differ from the screen's
// distorts the picture.
void ScreenShot::Capture(int width, int height, PathCallback callback) {
  ToFile(OfMainCamera(width, height, ResizeMode::Stretch), std::move(callback));
}
void ScreenShot::Capture(Camera camera, int width, int height, PathCallback callback) {
  ToFile(OfCamera(camera, width, height, ResizeMode::Stretch), std::move(callback));
}
// The size is read now but the picture is taken at the end of the frame. If the screen changes
// size in between, the picture is stretched to the earlier size.
void ScreenShot::CaptureScreen(PathCallback callback) {
  ToFile(OfScreen(Screen::Width(), Screen::Height(), ResizeMode::Stretch), std::move(callback));
}
void ScreenShot::CaptureScreen(int width, int height, ResizeMode resizeMode, PathCallback callback) {
  ToFile(OfScreen(width, height, resizeMode), std::move(callback));
}

void ScreenShot::CaptureAsSprite(int width, int height, SpriteCallback callback) {
  ToSprite(OfMainCamera(width, height, ResizeMode::Stretch), std::move(callback));
}
void ScreenShot::CaptureAsSprite(Camera camera, int width, int height, SpriteCallback callback) {
  ToSprite(OfCamera(camera, width, height, ResizeMode::Stretch), std::move(callback));
}
void ScreenShot::CaptureScreenAsSprite(SpriteCallback callback) {
  ToSprite(OfScreen(Screen::Width(), Screen::Height(), ResizeMode::Stretch), std::move(callback));
}
// With KeepAspectRatio the bars are opaque black here too, although the handed picture has an
// alpha channel.
void ScreenShot::CaptureScreenAsSprite(int width, int height, ResizeMode resizeMode, SpriteCallback callback) {
  ToSprite(OfScreen(width, height, resizeMode), std::move(callback));
}

void ScreenShot::CaptureAsTexture(int width, int height, TextureCallback callback) {
  ToTexture(OfMainCamera(width, height, ResizeMode::Stretch), std::move(callback));
}
// Differs from the overload above only in letting the caller choose how a difference in
// proportions is handled; a camera is drawn at the screen's size in either case and resized
// afterwards.
void ScreenShot::CaptureAsTexture(int width, int height, ResizeMode resizeMode, TextureCallback callback) {
  ToTexture(OfMainCamera(width, height, resizeMode), std::move(callback));
}
void ScreenShot::CaptureAsTexture(Camera camera, int width, int height, TextureCallback callback) {
  ToTexture(OfCamera(camera, width, height, ResizeMode::Stretch), std::move(callback));
}
void ScreenShot::CaptureAsTexture(Camera camera, int width, int height, ResizeMode resizeMode,
                                  TextureCallback callback) {
  ToTexture(OfCamera(camera, width, height, resizeMode), std::move(callback));
}
void ScreenShot::CaptureScreenAsTexture(TextureCallback callback) {
  ToTexture(OfScreen(Screen::Width(), Screen::Height(), ResizeMode::Stretch), std::move(callback));
}
void ScreenShot::CaptureScreenAsTexture(int width, int height, ResizeMode resizeMode, TextureCallback callback) {
  ToTexture(OfScreen(width, height, resizeMode), std::move(callback));
}

// Works out where the picture goes, without touching pixels. For Stretch and KeepAspectRatio the
// rectangle lies in the target, for Crop it lies in the source, so callers must use it
// accordingly. Neither height may be 0, as the proportions are quotients by them.
PixelRect ScreenShot::Fit(Vector2Int source, Vector2Int target, ResizeMode mode) {
  const float aspect = static_cast<float>(source.x) / static_cast<float>(source.y);
  const float wanted = static_cast<float>(target.x) / static_cast<float>(target.y);
  if (mode == ResizeMode::KeepAspectRatio) {
    // A source wider than the target takes the full width, and the height follows: 1920x1080 into
    // 800x600 gives 800 / 1.778 = 450 rows, centred at y = 75.
    if (aspect > wanted) {
      const int height = RoundToInt(static_cast<float>(target.x) / aspect);
      return {0, (target.y - height) / 2, target.x, height};
    }
    // Otherwise the height is filled: 600x800 into 800x600 gives a width of 0.75 * 600 = 450,
    // centred at x = 175.
    const int width = RoundToInt(aspect * static_cast<float>(target.y));
    return {(target.x - width) / 2, 0, width, target.y};
  }
  if (mode == ResizeMode::Crop) {
    // The reverse of the case above: a source that is too wide loses columns at both sides.
    // 1920x1080 for 800x600 keeps 1.333 * 1080 = 1440 columns from x = 240.
    if (aspect > wanted) {
      const int width = RoundToInt(wanted * static_cast<float>(source.y));
      return {(source.x - width) / 2, 0, width, source.y};
    }
    // A source that is too tall loses rows: 1080x1920 for a square keeps 1080 rows from y = 420.
    const int height = RoundToInt(static_cast<float>(source.x) / wanted);
    return {0, (source.y - height) / 2, source.x, height};
  }
  return {0, 0, target.x, target.y};
}

// Chooses the shortest way to the pixels: an image texture hands over its own, a render texture in
// Rgba32 is read directly, and other textures are first drawn into a temporary one at the same
// size. A null texture gives nothing.
std::optional<Bitmap> ScreenShot::PixelsOf(Handle<Texture> texture) {
  if (!texture) return std::nullopt;
  if (const auto image = texture.As<ImageTexture>()) return image->Pixels();
  // Other target formats fall through to the drawing below, which turns them into Rgba32.
  if (const auto target = texture.As<RenderTexture>(); target && target->Format() == TargetFormat::Rgba32) {
    return target->ReadPixels();
  }
  const Vector2Int size{texture->Width(), texture->Height()};
  return Scaled(*texture, size, PixelFormat::Rgba32);
}

std::string ScreenShot::SaveScreenshot(Handle<Texture> texture) {
  // The time goes down to the second only, so two pictures within one second would share a name;
  // FreeName then tells them apart.
  const Path named = Path(Utils::GetScreenshotPath()) / fmt::format("{}_{}.png", Prefix, LocalTime("yyyyMMdd_HHmmss"));
  const std::string path = FreeName(named).string();
  SaveScreenshot(texture, path);
  return path;
}

// Writes to exactly the path given, without looking for a free name.
void ScreenShot::SaveScreenshot(Handle<Texture> texture, const std::string& path) {
  const auto pixels = PixelsOf(texture);
  if (pixels) SaveScreenshot(pixels->EncodePng(), path);
}

// The other two overloads end here. The path is prepared before the write, and a file already at
// that path is replaced.
void ScreenShot::SaveScreenshot(const Bytes& bytes, const std::string& path) {
  Utils::EnsureFilePath(path);
  ReplaceFile(path, bytes);
}

// A null texture is answered within this call, before the shared path below; otherwise the answer
// comes once the gallery has finished.
void ScreenShot::SaveToGallery(Handle<Texture> texture, Callback<void(bool)> callback) {
  if (!texture) {
    Log::Warning("SaveToGallery: texture is null");
    return callback(false);
  }
  SaveTextureToGallery(texture, GalleryAlbum, std::move(callback));
}

void ScreenShot::SaveTextureToGallery(Handle<Texture> texture, const std::string& albumName,
                                      Callback<void(bool)> callback) {
  // The pixels are read and encoded before this call returns, so the texture may be changed or
  // destroyed while the worker is still writing.
  const auto pixels = PixelsOf(texture);
  if (!pixels) {
    Log::Warning("SaveTextureToGallery: texture is null");
    return callback(false);
  }
  // Names repeat within one second here as well; the gallery resolves that by numbering the
  // copies.
  const std::string fileName = "Screenshot_" + LocalTime("yyyyMMddHHmmss") + ".png";
  // The callback is copied into the lambda, because this function has returned by the time the
  // gallery answers. The path it reports is dropped and only the success is passed on.
  DeviceGallery::SaveImageToGallery(pixels->EncodePng(), albumName, fileName, [callback](bool saved, std::string) {
    if (!saved) Log::Warning("Failed to save image");
    callback(saved);
  });
}

// Makes the modes known by name, since several of the functions reflected below take one as a
// parameter.
REFLECT_ENUM(ResizeMode, Stretch, KeepAspectRatio, Crop)

REFLECT(ScreenShot, type) {
  using Self = ScreenShot;
  using Mode = ResizeMode;
  using Camera = Self::Camera;
  using PathCallback = Self::PathCallback;
  using SpriteCallback = Self::SpriteCallback;
  using TextureCallback = Self::TextureCallback;
  type.Constant("Prefix", std::string(Self::Prefix));
  // A name with several overloads has no single address, so each one is picked by its parameter
  // types. A new overload needs a line of its own here to be reachable by reflection.
  type.Static("Capture", Overloaded<int, int, PathCallback>(&Self::Capture));
  type.Static("Capture", Overloaded<Camera, int, int, PathCallback>(&Self::Capture));
  type.Static("CaptureScreen", Overloaded<PathCallback>(&Self::CaptureScreen));
  type.Static("CaptureScreen", Overloaded<int, int, Mode, PathCallback>(&Self::CaptureScreen));
  type.Static("CaptureAsSprite", Overloaded<int, int, SpriteCallback>(&Self::CaptureAsSprite));
  type.Static("CaptureAsSprite", Overloaded<Camera, int, int, SpriteCallback>(&Self::CaptureAsSprite));
  type.Static("CaptureScreenAsSprite", Overloaded<SpriteCallback>(&Self::CaptureScreenAsSprite));
  type.Static("CaptureScreenAsSprite", Overloaded<int, int, Mode, SpriteCallback>(&Self::CaptureScreenAsSprite));
  type.Static("CaptureAsTexture", Overloaded<int, int, TextureCallback>(&Self::CaptureAsTexture));
  type.Static("CaptureAsTexture", Overloaded<int, int, Mode, TextureCallback>(&Self::CaptureAsTexture));
  type.Static("CaptureAsTexture", Overloaded<Camera, int, int, TextureCallback>(&Self::CaptureAsTexture));
  type.Static("CaptureAsTexture", Overloaded<Camera, int, int, Mode, TextureCallback>(&Self::CaptureAsTexture));
  type.Static("CaptureScreenAsTexture", Overloaded<TextureCallback>(&Self::CaptureScreenAsTexture));
  type.Static("CaptureScreenAsTexture", Overloaded<int, int, Mode, TextureCallback>(&Self::CaptureScreenAsTexture));
  type.Static("SaveScreenshot", Overloaded<Handle<Texture>>(&Self::SaveScreenshot));
  type.Static("SaveScreenshot", Overloaded<Handle<Texture>, const std::string&>(&Self::SaveScreenshot));
  type.Static("SaveScreenshot", Overloaded<const Bytes&, const std::string&>(&Self::SaveScreenshot));
  type.Static("SaveToGallery", &Self::SaveToGallery);
  type.Static("SaveTextureToGallery", &Self::SaveTextureToGallery);
}

}  // namespace Engine
