#pragma once

#include <string>
#include <unordered_map>

#include "runtime/core/callback.h"
#include "runtime/core/maths/color.h"
#include "runtime/motion/tweener.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class Image;
class Sprite;
class Texture;
}  // namespace Runtime

namespace Engine {

class UIPadBackgroundAdapter;
class UISafeAreaAdapter;

// The image widget that scripts put pictures on: an atlas sprite, named by atlas and sprite or by one icon path
// "atlas/sprite.ext"; a picture of the assets, a local file or the web; a sprite or texture handed in; or a capture of
// the screen. Only the latest request may touch the image or call back. It holds at most one counted reference on a
// whole image, which it gives back before its next load and when it goes.
class UIIcon final : public Runtime::Behaviour {
 public:
  using Done = Runtime::Callback<void(bool)>;

  static constexpr int MaxPathCacheSize = 512;

  void SetHideOnAwake(bool hide) { m_HideOnAwake = hide; }
  void LoadIcon(const std::string& iconPath, bool nativeSize = false, Done callback = {});
  void LoadSprite(const std::string& spriteName, const std::string& atlasName, bool nativeSize = false,
                  Done callback = {});
  void LoadImage(const std::string& imagePath, bool nativeSize = false, Done callback = {});
  void LoadUrl(const std::string& url, bool nativeSize = false, bool forceUpdate = false, Done callback = {});

  Runtime::Handle<Runtime::Image> GetImage();
  void SetColor(Runtime::Color color);
  void SetColor(float r, float g, float b, float a);
  // Whatever the parser makes of the text; a bad one gives transparent black.
  void SetColorText(std::string_view html);
  Runtime::Color GetColor();
  void SetAlpha(float alpha);
  void SetGray(bool gray);
  bool SetSprite(Runtime::Handle<Runtime::Sprite> sprite, bool nativeSize = false);
  void SetTexture(Runtime::Handle<Runtime::Texture> texture, bool nativeSize = false);
  void ReleaseCapture();
  Runtime::TweenerPtr TweenColor(Runtime::Color color, float duration);
  void CaptureScreenshot(Runtime::Action callback = {});
  void SaveScreenshot();
  void SaveToGallery(Done callback = {});
  void SetCanScaleAndDrag(bool on);

  // Atlas and sprite names, when the path has a "/" after its first character.
  static std::optional<std::pair<std::string, std::string>> ParseIconPath(const std::string& iconPath);
  static int PathCacheCount();

 protected:
  void Awake() override { Initialize(); }
  void OnDestroy() override;

 private:
  REFLECTED(UIIcon);

  // What the image shows last asked for; the same-path shortcuts hold only for that.
  enum class Source { None, Icon, Sprite, Image, Given };

  void Initialize();
  int StartRequest(Done callback);
  Runtime::Callback<bool()> IsCurrent(int serial);
  void Complete(int serial, bool success);
  void ReleaseImageRef();
  void ReleaseOwnedSprite();
  // For SetSprite, SetTexture and captures: a load that they supersede had hidden the image.
  void SupersedeLoad();
  Runtime::Handle<Runtime::Texture> ShownTexture();

  Runtime::Handle<Runtime::Image> m_Image;
  std::string m_IconPath;
  std::string m_AtlasPath;
  std::string m_ImagePath;
  bool m_HideOnAwake = false;
  bool m_PadAdaption = false;
  bool m_AdjustY = false;
  float m_TargetY = 0;
  Done m_Callback;
  int m_LoadSerial = 0;
  Runtime::Handle<UISafeAreaAdapter> m_SafeArea;
  bool m_SafeAreaTried = false;
  Runtime::Handle<Runtime::Sprite> m_OwnedSprite;
  bool m_HasImageRef = false;
  Runtime::Handle<UIPadBackgroundAdapter> m_PadAdapter;

  Source m_Source = Source::None;
  bool m_Loading = false;
  float m_AlphaBeforeLoad = 1;
};

// Binds the image of its object to an atlas sprite saved with the template, and loads it when the object starts.
class UIImageAtlasBinding final : public Runtime::Behaviour {
 public:
  static constexpr int kAtlasChecks = 180;

  const std::string& AtlasResourceKey() const { return m_AtlasResourceKey; }
  const std::string& SpriteName() const { return m_SpriteName; }
  void SetBinding(const std::string& atlasKey, const std::string& spriteName);
  void ApplyBindingKeys(const std::string& atlasKey, const std::string& spriteName) {
    SetBinding(atlasKey, spriteName);
  }
  void ReloadFromAtlas(Runtime::Action callback = {});

 protected:
  void Start() override;

 private:
  REFLECTED(UIImageAtlasBinding);

  Runtime::Routine LoadWhenReady();

  std::string m_AtlasResourceKey;
  std::string m_SpriteName;
  bool m_ApplyFromAtlasAtRuntime = true;
  bool m_SetNativeSize = false;
};

}  // namespace Engine
