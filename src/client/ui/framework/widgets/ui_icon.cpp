/*
 * Puts one picture at a time on a toolkit image and tracks which request it belongs to. A new load
 * releases what the widget holds, records its source, takes a serial from StartRequest and gives
 * the atlas component a callback that ends in Complete, which drops answers whose serial has
 * passed. LoadIcon splits its path and goes through LoadSprite; given sprites, textures and
 * captures raise the same serial to overtake a load. The path fields double as release keys, so a
 * reference must go back before its path is overwritten. The atlas binding works apart from this,
 * polling until the atlas component exists.
 */
#include "client/ui/framework/widgets/ui_icon.h"

#include "client/foundation/kiln_extensions.h"
#include "client/services/images/atlas_component.h"
#include "client/services/screenshots/screen_shot.h"
#include "client/shell/component_manager.h"
#include "client/ui/framework/binding/widget_type.h"
#include "client/ui/framework/widgets/scale_and_drag.h"
#include "client/ui/framework/widgets/ui_pad_background_adapter.h"
#include "client/ui/framework/widgets/ui_safe_area_adapter.h"
#include "framework/base/log.h"
#include "runtime/motion/shortcuts/ui_tweens.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/routine.h"
#include "runtime/toolkit/graphics/image.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;

namespace {

using ParsedPath = std::pair<std::string, std::string>;

// Only paths that parsed, and never more than the limit; nothing is evicted.
std::unordered_map<std::string, ParsedPath>& PathCache() {
  static std::unordered_map<std::string, ParsedPath> s_PathCache = [] {
    std::unordered_map<std::string, ParsedPath> cache;
    cache.reserve(64);
    return cache;
  }();
  return s_PathCache;
}

// Reads the whole colour and writes it back, so that red, green and blue survive a change of
// alpha.
void ApplyAlpha(Image& image, float alpha) {
  Color color = image.GetColor();
  color.a = alpha;
  image.SetColor(color);
}

}  // namespace

// ---- Icon paths ----

std::optional<ParsedPath> UIIcon::ParseIconPath(const std::string& iconPath) {
  // A hit returns a copy, so the caller's pair doesn't depend on the cache.
  if (const auto cached = PathCache().find(iconPath); cached != PathCache().end()) return cached->second;
  const size_t slash = iconPath.rfind('/');
  // The last slash divides atlas from sprite, so an atlas name may itself hold slashes. "/btn.png"
  // has its slash at 0 and would leave the atlas name empty, so it is refused.
  if (slash == std::string::npos || slash < 1) return std::nullopt;
  // The search starts after the slash, so dots in folder names don't count, and it stops at the
  // first dot: "ui/common/btn.v2.png" gives atlas "ui/common" and sprite "btn". Without a dot the
  // rest of the path is the sprite name.
  const size_t dot = iconPath.find('.', slash + 1);
  ParsedPath parsed{iconPath.substr(0, slash),
                    iconPath.substr(slash + 1, dot == std::string::npos ? std::string::npos : dot - slash - 1)};
  // Once the cache is full, a new path still parses correctly but is parsed again at each call.
  if (PathCache().size() < MaxPathCacheSize) PathCache().emplace(iconPath, parsed);
  return parsed;
}

int UIIcon::PathCacheCount() { return static_cast<int>(PathCache().size()); }

// ---- Requests ----

void UIIcon::Initialize() {
  // Called at the head of most methods, so that they work before Awake has run. Hiding belongs to
  // the one call that finds the image; later calls return here and can't hide a picture already
  // shown.
  if (m_Image) return;
  m_Image = GetComponent<Image>();
  if (m_Image && m_HideOnAwake) m_Image->SetEnabled(false);
}

// Lets the atlas component ask whether a request still counts. The serial is captured by value, so
// the answer turns false as soon as m_LoadSerial moves on.
Callback<bool()> UIIcon::IsCurrent(int serial) {
  return {this, [this, serial] { return serial == m_LoadSerial; }};
}

// The atlas component hides the image until the answer; that alpha is noted here for whoever supersedes the load.
int UIIcon::StartRequest(Done callback) {
  // Raising the serial makes the answers of earlier requests stale.
  const int serial = ++m_LoadSerial;
  // The callback of a load still in flight is overwritten here without being called.
  m_Callback = std::move(callback);
  m_Loading = true;
  if (m_Image) m_AlphaBeforeLoad = m_Image->GetColor().a;
  return serial;
}

// The common end of loads and of SetSprite. It settles all state first and calls back last,
// because the callback may start the next load on this same widget.
void UIIcon::Complete(int serial, bool success) {
  // A stale answer must stop before m_Callback is touched, since that already belongs to the newer
  // request.
  if (serial != m_LoadSerial) return;
  m_Loading = false;
  // Taken out before the call. Cleared afterwards instead, it would wipe the callback of a load
  // started from inside this one.
  const Done callback = std::exchange(m_Callback, {});
  // Stays false without an image, even when the source itself loaded.
  bool result = false;
  if (m_Image && success) {
    if (m_HideOnAwake) m_Image->SetEnabled(true);
    // The safe area adapter is looked up once, at the first success; if there is none, later
    // pictures don't search again.
    if (!std::exchange(m_SafeAreaTried, true)) m_SafeArea = GetComponent<UISafeAreaAdapter>();
    if (m_SafeArea) m_SafeArea->ApplySafeArea(true);
    if (m_PadAdaption) {
      // The pad adapter is added when the object has none. One that was there before is told to
      // drop its width fill first, as it may have been worked out for the previous picture.
      if (!m_PadAdapter) m_PadAdapter = GetComponent<UIPadBackgroundAdapter>();
      if (!m_PadAdapter) {
        m_PadAdapter = GetGameObject()->AddComponent<UIPadBackgroundAdapter>();
      } else {
        m_PadAdapter->InvalidateWidthFill();
      }
      // Set ahead of the request below, so that the fill is asked for with the target already in
      // place.
      if (m_AdjustY) m_PadAdapter->SetTargetY(m_TargetY);
      m_PadAdapter->RequestApplyWidthFill(true);
    }
    result = true;
  }
  // A source that failed is forgotten, so that asking for it again loads it again. The image path stays, for the
  // reference that a picture given since may have left held.
  if (!success) m_Source = Source::None;
  callback(result);
}

void UIIcon::LoadIcon(const std::string& iconPath, bool nativeSize, Done callback) {
  // An empty path touches neither the picture shown nor a load in flight.
  if (iconPath.empty()) return callback(false);
  Initialize();
  // Asking again for the icon last asked for, shown or still loading, answers true at once and
  // starts nothing.
  if (iconPath == m_IconPath && m_Source == Source::Icon) return callback(true);
  const auto parsed = ParseIconPath(iconPath);
  if (!parsed) {
    Log::Warning("Icon path '{}' format is incorrect", iconPath);
    return callback(false);
  }
  // The value StartRequest will give if LoadSprite starts exactly one request. With m_LoadSerial
  // at 4 this is 5; a callback that starts another load inside the call brings it to 6, and the
  // check below then leaves the newer request's records alone.
  const int serial = m_LoadSerial + 1;
  LoadSprite(parsed->second, parsed->first, nativeSize, std::move(callback));
  // Unless an answer inside the call failed, which forgot the path, or started another load.
  if (m_LoadSerial == serial && m_Source == Source::Sprite) {
    // LoadSprite recorded the bare sprite name under Source::Sprite. Both are replaced by the full
    // path and Source::Icon, so that the shortcut above matches next time.
    m_Source = Source::Icon;
    m_IconPath = iconPath;
  }
}

void UIIcon::LoadSprite(const std::string& spriteName, const std::string& atlasName, bool nativeSize, Done callback) {
  Initialize();
  // For this source m_IconPath holds the sprite name, not a path, which is why the source is
  // compared too.
  if (spriteName == m_IconPath && atlasName == m_AtlasPath && m_Source == Source::Sprite) return callback(true);
  m_IconPath = spriteName;
  m_AtlasPath = atlasName;
  // Must come before m_ImagePath is cleared below: with an empty path ReleaseImageRef returns
  // early, and the reference would stay held.
  ReleaseImageRef();
  ReleaseOwnedSprite();
  m_ImagePath.clear();
  m_Source = Source::Sprite;
  const int serial = StartRequest(std::move(callback));
  const auto atlas = ComponentManager::GetAtlasComponent();
  // Going through Complete, rather than just returning, answers the callback with false and
  // forgets the source, so that the next call tries again.
  if (!atlas) return Complete(serial, false);
  atlas->LoadSprite(atlasName, spriteName, m_Image, nativeSize, {},
                    {this, [this, serial](bool success) { Complete(serial, success); }}, IsCurrent(serial));
}

void UIIcon::LoadImage(const std::string& imagePath, bool nativeSize, Done callback) {
  if (imagePath.empty()) return callback(false);
  Initialize();
  // Stricter than the sprite shortcut: the image must also carry a sprite. If the picture was
  // taken off, the same path loads again.
  if (imagePath == m_ImagePath && m_Source == Source::Image && m_Image && m_Image->GetSprite()) {
    return callback(true);
  }
  // Gives back the previous picture while m_ImagePath still names it.
  ReleaseImageRef();
  ReleaseOwnedSprite();
  // Recorded first: a cached picture answers inside the call, and its callback may start the next load.
  m_ImagePath = imagePath;
  m_Source = Source::Image;
  const int serial = StartRequest(std::move(callback));
  const auto atlas = ComponentManager::GetAtlasComponent();
  if (!atlas) return Complete(serial, false);
  atlas->LoadImage(imagePath, m_Image, nativeSize, {},
                   {this,
                    [this, serial](bool success) {
                      // Noted before Complete, because the callback run there may start a load,
                      // whose ReleaseImageRef has to see this reference.
                      if (success) m_HasImageRef = true;
                      Complete(serial, success);
                    }},
                   IsCurrent(serial));
}

// Shares m_ImagePath and Source::Image with LoadImage, so the address serves as the key when the
// reference is given back. The order of steps is the same for the same reasons.
void UIIcon::LoadUrl(const std::string& url, bool nativeSize, bool forceUpdate, Done callback) {
  if (url.empty()) return callback(false);
  Initialize();
  if (url == m_ImagePath && m_Source == Source::Image && m_Image && m_Image->GetSprite()) return callback(true);
  ReleaseImageRef();
  ReleaseOwnedSprite();
  m_ImagePath = url;
  m_Source = Source::Image;
  const int serial = StartRequest(std::move(callback));
  const auto atlas = ComponentManager::GetAtlasComponent();
  if (!atlas) return Complete(serial, false);
  atlas->LoadImageByUrl(url, m_Image, nativeSize, forceUpdate, {},
                        {this,
                         [this, serial](bool success) {
                           if (success) m_HasImageRef = true;
                           Complete(serial, success);
                         }},
                        IsCurrent(serial));
}

// Does nothing when no reference is held, so it can be called ahead of any load. The flag falls
// even when the atlas component is gone, which keeps one reference from being released twice.
void UIIcon::ReleaseImageRef() {
  if (!m_HasImageRef || m_ImagePath.empty()) return;
  if (const auto atlas = ComponentManager::GetAtlasComponent()) atlas->ReleaseImage(m_ImagePath);
  m_HasImageRef = false;
}

// Destroys the sprite made from a texture or a capture. It is taken off the image first, if still
// shown there, so that the image isn't left with a destroyed sprite; a different sprite put on
// since stays.
void UIIcon::ReleaseOwnedSprite() {
  if (!m_OwnedSprite) return;
  if (m_Image && m_Image->GetSprite() == m_OwnedSprite) m_Image->SetSprite(nullptr);
  Destroy(std::exchange(m_OwnedSprite, nullptr));
}

void UIIcon::SupersedeLoad() {
  // Acts just when a load was in flight, and clears that mark in the same step.
  if (!std::exchange(m_Loading, false) || !m_Image) return;
  // A load begun while an earlier one still hid the image noted an alpha of 0. Putting that back
  // would leave the new picture invisible, so 1 is used instead.
  ApplyAlpha(*m_Image, m_AlphaBeforeLoad > 0 ? m_AlphaBeforeLoad : 1);
}

// ---- Given pictures ----

bool UIIcon::SetSprite(Handle<Sprite> sprite, bool nativeSize) {
  // Returns whether a sprite was given. A null one clears the image, and Complete then resets the
  // source to None. The sprite stays the caller's: it isn't put in m_OwnedSprite and so isn't
  // destroyed here.
  Initialize();
  if (!m_Image) return false;
  const int serial = ++m_LoadSerial;
  SupersedeLoad();
  ReleaseOwnedSprite();
  m_Source = Source::Given;
  m_Image->SetSprite(sprite);
  if (nativeSize && sprite) m_Image->SetNativeSize();
  const bool given = bool(sprite);
  // If a load was overtaken, its callback is still in m_Callback and is answered here with whether
  // a sprite was given.
  Complete(serial, given);
  return given;
}

void UIIcon::SetTexture(Handle<Texture> texture, bool nativeSize) {
  Initialize();
  if (!m_Image) return;
  ++m_LoadSerial;
  SupersedeLoad();
  ReleaseOwnedSprite();
  m_Source = Source::Given;
  if (!texture) return m_Image->SetSprite(nullptr);
  // This sprite is created here and belongs to the widget, which destroys it at the next change of
  // picture or when it goes. The texture itself is not destroyed with it by this class.
  m_OwnedSprite = Create<Sprite>(*texture);
  m_Image->SetSprite(m_OwnedSprite);
  if (nativeSize) m_Image->SetNativeSize();
}

// Frees a sprite made by SetTexture as well, since both kinds share m_OwnedSprite.
void UIIcon::ReleaseCapture() {
  Initialize();
  ReleaseOwnedSprite();
}

void UIIcon::CaptureScreenshot(Action callback) {
  Initialize();
  // The capture may answer later, so the serial moves in the answer and not at the request. A
  // capture that yields no sprite leaves a load in flight running, though the owned sprite is
  // released and the callback called either way.
  ScreenShot::CaptureScreenAsSprite({this, [this, callback](Handle<Sprite> sprite) {
                                       ReleaseOwnedSprite();
                                       if (sprite && m_Image) {
                                         ++m_LoadSerial;
                                         SupersedeLoad();
                                         m_Source = Source::Given;
                                         m_OwnedSprite = sprite;
                                         m_Image->SetSprite(sprite);
                                       }
                                       callback();
                                     }});
}

// Null when there is no image or it shows nothing; both save methods pass that on as it is.
Handle<Texture> UIIcon::ShownTexture() {
  const auto sprite = m_Image ? m_Image->GetSprite() : nullptr;
  return sprite ? sprite->GetTexture() : nullptr;
}

void UIIcon::SaveScreenshot() { ScreenShot::SaveScreenshot(ShownTexture()); }

void UIIcon::SaveToGallery(Done callback) { ScreenShot::SaveToGallery(ShownTexture(), std::move(callback)); }

// ---- The image itself ----

Handle<Image> UIIcon::GetImage() {
  Initialize();
  return m_Image;
}

void UIIcon::SetColor(Color color) {
  Initialize();
  if (m_Image) m_Image->SetColor(color);
}

void UIIcon::SetColor(float r, float g, float b, float a) { SetColor(Color{r, g, b, a}); }

void UIIcon::SetColorText(std::string_view html) { SetColor(Color::Parse(html).value_or(Color::Clear())); }

Color UIIcon::GetColor() {
  Initialize();
  // White stands in when the object has no image.
  return m_Image ? m_Image->GetColor() : Color::White();
}

void UIIcon::SetAlpha(float alpha) {
  Initialize();
  if (m_Image) ApplyAlpha(*m_Image, alpha);
}

void UIIcon::SetGray(bool gray) {
  Initialize();
  if (m_Image) KilnExtensions::SetGray(*m_Image, gray);
}

TweenerPtr UIIcon::TweenColor(Color color, float duration) {
  // The qualified name is needed: inside the class, TweenColor alone would find this member and
  // hide the free function. Without an image the caller gets a null tweener.
  return m_Image ? Runtime::TweenColor(*m_Image, color, duration) : nullptr;
}

void UIIcon::SetCanScaleAndDrag(bool on) {
  if (!m_Image) return;
  // The panel is fetched for switching off too, so that its transform can be reset once dragging
  // is disabled.
  const auto panel = KilnExtensions::AddMissingComponent<ScaleAndDrag>(*m_Image->GetGameObject());
  panel->SetEnabled(on);
  panel->SetDragEnabled(on);
  if (!on) panel->ResetTransform();
}

// Every request in flight goes stale, and the reference goes back.
void UIIcon::OnDestroy() {
  ++m_LoadSerial;
  m_Callback = nullptr;
  ReleaseImageRef();
  ReleaseOwnedSprite();
}

// ---- The atlas binding ----

void UIImageAtlasBinding::SetBinding(const std::string& atlasKey, const std::string& spriteName) {
  // Records the names and loads nothing; Start or ReloadFromAtlas reads them later.
  m_AtlasResourceKey = atlasKey;
  m_SpriteName = spriteName;
}

void UIImageAtlasBinding::Start() {
  if (!m_ApplyFromAtlasAtRuntime || m_AtlasResourceKey.empty() || m_SpriteName.empty() || !GetComponent<Image>()) {
    return;
  }
  StartRoutine(LoadWhenReady());
}

// The template's sprite stays visible until the bound one replaces it.
Routine UIImageAtlasBinding::LoadWhenReady() {
  // The first check runs at once and the other 179 each wait a frame, about three seconds at 60
  // frames a second. A missing image is waited for in the same way as a missing component.
  for (int check = 0; check < kAtlasChecks; ++check) {
    if (check > 0) co_await Wait::NextFrame();
    const auto atlas = ComponentManager::GetAtlasComponent();
    const auto image = GetComponent<Image>();
    if (!atlas || !image) continue;
    // Read before the load, which hides the image through its alpha, and written back right after
    // it.
    const float alpha = image->GetColor().a;
    atlas->LoadSprite(m_AtlasResourceKey, m_SpriteName, image, m_SetNativeSize);
    ApplyAlpha(*image, alpha);
    co_return;
  }
  Log::Warning("[UIImageAtlasBinding] AtlasComponent not ready, skip load: {}", GetGameObject()->Name());
}

void UIImageAtlasBinding::ReloadFromAtlas(Action callback) {
  const auto image = GetComponent<Image>();
  // With nothing to load, the callback still runs at once, so a caller that waits for it goes on.
  if (!image || m_AtlasResourceKey.empty() || m_SpriteName.empty()) return callback();
  const auto atlas = ComponentManager::GetAtlasComponent();
  if (!atlas) {
    Log::Warning("[UIImageAtlasBinding] AtlasComponent missing: {}", GetGameObject()->Name());
    return callback();
  }
  atlas->LoadSprite(m_AtlasResourceKey, m_SpriteName, image, m_SetNativeSize, std::move(callback));
}

ZUVI_WIDGET_KIND(UIWidgetType::Icon, UIIcon)

REFLECT(UIIcon, type) {
  using Self = UIIcon;
  // Names are registered as text, so renaming a member in C++ doesn't change them.
  type.Saved("m_Image", &Self::m_Image);
  type.Saved("m_HideOnAwake", &Self::m_HideOnAwake);
  type.Saved("m_PadAdaption", &Self::m_PadAdaption);
  type.Saved("m_AdjustY", &Self::m_AdjustY);
  type.Saved("m_TargetY", &Self::m_TargetY);
  type.Method("SetHideOnAwake", &Self::SetHideOnAwake);
  // A pointer to a method carries no default arguments, so the trailing defaults of the header are
  // repeated here and must be kept in step with it.
  type.Method("LoadIcon", &Self::LoadIcon, Defaults(false, nullptr));
  type.Method("LoadSprite", &Self::LoadSprite, Defaults(false, nullptr));
  type.Method("LoadImage", &Self::LoadImage, Defaults(false, nullptr));
  type.Method("LoadUrl", &Self::LoadUrl, Defaults(false, false, nullptr));
  type.Method("GetImage", &Self::GetImage);
  // Three registrations share one name: four floats, a Color, and a text that goes to
  // SetColorText. Overloaded picks which C++ overload is meant.
  type.Method("SetColor", Overloaded<float, float, float, float>(&Self::SetColor));
  type.Method("SetColor", Overloaded<Color>(&Self::SetColor));
  type.Method("SetColor", &Self::SetColorText);
  type.Method("GetColor", &Self::GetColor);
  type.Method("SetAlpha", &Self::SetAlpha);
  type.Method("SetGray", &Self::SetGray);
  type.Method("SetSprite", &Self::SetSprite, Defaults(false));
  type.Method("SetTexture", &Self::SetTexture, Defaults(false));
  type.Method("ReleaseCapture", &Self::ReleaseCapture);
  type.Method("TweenColor", &Self::TweenColor);
  type.Method("CaptureScreenshot", &Self::CaptureScreenshot, Defaults(nullptr));
  type.Method("SaveScreenshot", &Self::SaveScreenshot);
  type.Method("SaveToGallery", &Self::SaveToGallery, Defaults(nullptr));
  type.Method("SetCanScaleAndDrag", &Self::SetCanScaleAndDrag);
}

REFLECT(UIImageAtlasBinding, type) {
  using Self = UIImageAtlasBinding;
  type.Saved("m_AtlasResourceKey", &Self::m_AtlasResourceKey);
  type.Saved("m_SpriteName", &Self::m_SpriteName);
  type.Saved("m_ApplyFromAtlasAtRuntime", &Self::m_ApplyFromAtlasAtRuntime);
  type.Saved("m_SetNativeSize", &Self::m_SetNativeSize);
  type.Property("AtlasResourceKey", &Self::AtlasResourceKey);
  type.Property("SpriteName", &Self::SpriteName);
  type.Method("SetBinding", &Self::SetBinding);
  // A second name for SetBinding, with the same effect.
  type.Method("ApplyBindingKeys", &Self::ApplyBindingKeys);
  type.Method("ReloadFromAtlas", &Self::ReloadFromAtlas, Defaults(nullptr));
}

}  // namespace Engine
