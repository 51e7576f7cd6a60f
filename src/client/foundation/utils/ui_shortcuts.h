#pragma once

#include <string>

#include "runtime/core/callback.h"
#include "runtime/reflect/value.h"
#include "runtime/scene/rect_transform.h"

namespace Runtime {
class CanvasGroup;
class Image;
class Label;
class Selectable;
class Sprite;
class SpriteAtlas;
class Toggle;
class Button;
}  // namespace Runtime

// One-step shortcuts for the scripts, so that a form's script needs no host object for the commonest chores. What a
// row does not check for is an error raised in the calling script.
namespace Engine::Utils::LuaShortcuts {

// Asset name, asset, seconds taken and the caller's data.
using LoadedCallback = Runtime::Callback<void(const std::string&, const Runtime::Value&, float, const Runtime::Value&)>;

void SetObjActive(Runtime::Handle<Runtime::Object> object, bool active);
float GetRectWidth(const Runtime::Transform& transform);

// Under the parent with the source's local placement, and at scale 1. Answers the clone's component.
Runtime::Handle<Runtime::Component> Instantiate(const Runtime::Component& source,
                                                Runtime::Handle<Runtime::Transform> parent);
Runtime::Handle<Runtime::GameObject> Instantiate(const Runtime::Object& source, Runtime::Vector3 position,
                                                 Runtime::Quaternion rotation,
                                                 Runtime::Handle<Runtime::Transform> parent);
// Keeps the local placement, not the world one.
void AddChild(Runtime::Handle<Runtime::Transform> parent, Runtime::Handle<Runtime::Component> child);

void SetRectTransformX(Runtime::RectTransform& rect, float x);
Runtime::Handle<Runtime::Object> GetComponent(Runtime::Transform& transform, std::string_view path,
                                              const Runtime::Type& type);

// The listeners pile up: nothing here takes one away. The button is a form's or the toolkit's own, and must be there.
void SetButtonAddListener(Runtime::Handle<Runtime::Object> button, Runtime::Action function);
void SetTogOnValueChanged(Runtime::Toggle& toggle, Runtime::Callback<void(bool)> function);

// A text widget of forms, or a bare label; anything else, nil too, is an error.
void SetText(Runtime::Handle<Runtime::Object> text, std::string content);
void SetTextWithKey(Runtime::Handle<Runtime::Object> text, const std::string& key,
                    const Runtime::Values& arguments = {});
// Later, once the atlas has loaded. Without a sprite name it logs an error and does nothing.
void SetImage(const std::string& atlasName, const std::string& spriteName, Runtime::Handle<Runtime::Image> image,
              bool setNative = false);
void GetSprite(Runtime::Handle<Runtime::SpriteAtlas> atlas, Runtime::Image& image, std::string_view name,
               bool nativeSize = false);
void SetLayer(Runtime::Handle<Runtime::GameObject> object, int layer);

// Success only: a failure is logged by the resource component and not reported.
void LoadAsset(const std::string& assetName, LoadedCallback function, Runtime::Value userData = {});
// A texture becomes the image's sprite, whole; the function is called whatever the asset was.
void LoadTextureAsset(const std::string& assetName, Runtime::Handle<Runtime::Image> image, LoadedCallback function);
void UnloadAsset(const Runtime::Value& asset);

// Turns the node about its anchor by those angles in degrees, and leaves it turned about z alone.
void Rotation(Runtime::RectTransform& rect, float x, float y, float z);
// Only touches count, and only on a phone.
bool MouseButtonDown();

}  // namespace Engine::Utils::LuaShortcuts
