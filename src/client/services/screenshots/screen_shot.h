#pragma once

#include <string>

#include "runtime/core/callback.h"
#include "runtime/render/bitmap.h"
#include "runtime/render/sprite.h"

namespace Runtime {
class Camera;
}

namespace Engine {

enum class ResizeMode { Stretch, KeepAspectRatio, Crop };

// Captures what a camera or the whole screen shows, at the end of the frame, resized, and hands it over as a texture,
// a sprite or a PNG file; and keeps pictures in the device's gallery. What it hands over belongs to the receiver.
// Every capture calls back once: with nothing when there was nothing to capture or the file could not be written.
class ScreenShot {
 public:
  static constexpr char Prefix[] = "CameraScreenshot";
  static constexpr char GalleryAlbum[] = "Screenshots";

  using Camera = Runtime::Handle<Runtime::Camera>;
  using PathCallback = Runtime::Callback<void(std::string)>;
  using SpriteCallback = Runtime::Callback<void(Runtime::Handle<Runtime::Sprite>)>;
  using TextureCallback = Runtime::Callback<void(Runtime::Handle<Runtime::Texture>)>;

  // Of the main camera, or of the one given, into a PNG file of the screenshot folder.
  static void Capture(int width, int height, PathCallback callback);
  static void Capture(Camera camera, int width, int height, PathCallback callback);
  static void CaptureScreen(PathCallback callback);
  static void CaptureScreen(int width, int height, ResizeMode resizeMode, PathCallback callback);

  static void CaptureAsSprite(int width, int height, SpriteCallback callback);
  static void CaptureAsSprite(Camera camera, int width, int height, SpriteCallback callback);
  static void CaptureScreenAsSprite(SpriteCallback callback);
  static void CaptureScreenAsSprite(int width, int height, ResizeMode resizeMode, SpriteCallback callback);

  static void CaptureAsTexture(int width, int height, TextureCallback callback);
  static void CaptureAsTexture(int width, int height, ResizeMode resizeMode, TextureCallback callback);
  static void CaptureAsTexture(Camera camera, int width, int height, TextureCallback callback);
  static void CaptureAsTexture(Camera camera, int width, int height, ResizeMode resizeMode, TextureCallback callback);
  static void CaptureScreenAsTexture(TextureCallback callback);
  static void CaptureScreenAsTexture(int width, int height, ResizeMode resizeMode, TextureCallback callback);

  // Under the time to the second, with "_1", "_2" ... added when that name is taken. The path is answered even when
  // there is no texture, and then nothing is written.
  static std::string SaveScreenshot(Runtime::Handle<Runtime::Texture> texture);
  // Replaces what is there. Throws when the file cannot be written.
  static void SaveScreenshot(Runtime::Handle<Runtime::Texture> texture, const std::string& path);
  static void SaveScreenshot(const Runtime::Bytes& bytes, const std::string& path);
  static void SaveToGallery(Runtime::Handle<Runtime::Texture> texture, Runtime::Callback<void(bool)> callback);
  static void SaveTextureToGallery(Runtime::Handle<Runtime::Texture> texture, const std::string& albumName,
                                   Runtime::Callback<void(bool)> callback);

  // The picture of a texture, of whatever kind; empty for none.
  static std::optional<Runtime::Bitmap> PixelsOf(Runtime::Handle<Runtime::Texture> texture);
  // The sizes and places of a resize, from the source's size to the target's: (x, y, width, height) of the picture
  // in the target for KeepAspectRatio, of the part of the source that is kept for Crop.
  static Runtime::PixelRect Fit(Runtime::Vector2Int source, Runtime::Vector2Int target, ResizeMode mode);
};

}  // namespace Engine
