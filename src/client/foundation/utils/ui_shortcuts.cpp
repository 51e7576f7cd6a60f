/*
 * Puts short calls for scripts on top of the widgets, the scene and the resource, atlas and
 * localization components, and registers them under LuaShortcuts. Nothing is kept here between
 * calls. They differ on missing input: some do nothing, as AddChild and SetLayer, and others
 * throw, as SetText and GetRectWidth. The load calls answer through the function that the script
 * gives them. Small wrappers are written as lambdas in the registration at the end.
 */
#include "client/foundation/utils/ui_shortcuts.h"

#include "client/foundation/kiln_extensions.h"
#include "client/foundation/utils/objects.h"
#include "client/foundation/utils/ui.h"
#include "client/services/images/atlas_component.h"
#include "client/shell/game_main.h"
#include "client/ui/framework/widgets/ui_button.h"
#include "client/ui/framework/widgets/ui_text.h"
#include "framework/base/log.h"
#include "framework/localization/localization_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/input/input.h"
#include "runtime/os/device.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"
#include "runtime/render/texture.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/controls/toggle.h"
#include "runtime/toolkit/graphics/image.h"
#include "runtime/toolkit/text/label.h"

namespace Engine::Utils::LuaShortcuts {

using namespace Runtime;
using GamePlay::GameMain;

void SetObjActive(Handle<Object> object, bool active) {
  // Compares first, so that setting the state it already has does not touch the object.
  if (const auto owner = GetGameObject(object); owner && owner->IsActiveSelf() != active) owner->SetActive(active);
}

float GetRectWidth(const Transform& transform) {
  const auto* rect = dynamic_cast<const RectTransform*>(&transform);
  if (!rect) throw Error("'{}' has no rectangle.", transform.Name());
  return rect->GetRect().width;
}

Handle<Component> Instantiate(const Component& source, Handle<Transform> parent) {
  const auto clone = InstantiateObject(source, parent).As<Component>();
  clone->GetTransform()->SetLocalScale(Vector3::One());
  return clone;
}

Handle<GameObject> Instantiate(const Object& source, Vector3 position, Quaternion rotation, Handle<Transform> parent) {
  // Refuses before anything is cloned, so a failure leaves no stray copy under the parent.
  if (!dynamic_cast<const GameObject*>(&source)) throw Error("Only a scene object is cloned at a place.");
  const auto clone = InstantiateObject(source, parent).As<GameObject>();
  clone->GetTransform()->SetPosition(position);
  clone->GetTransform()->SetRotation(rotation);
  return clone;
}

void AddChild(Handle<Transform> parent, Handle<Component> child) {
  if (parent && child) child->GetTransform()->SetParent(parent, false);
}

void SetRectTransformX(RectTransform& rect, float x) { rect.SetAnchoredPosition({x, rect.AnchoredPosition().y}); }

Handle<Object> GetComponent(Transform& transform, std::string_view path, const Type& type) {
  const auto node = path.empty() ? Handle<Transform>(&transform) : transform.Find(path);
  return node ? node->GetGameObject()->FindComponent(type) : nullptr;
}

void SetButtonAddListener(Handle<Object> button, Action function) {
  const auto formButton = button.As<UIButton>();
  const auto plainButton = button.As<Button>();
  if (!formButton && !plainButton) throw Error("There is no button to listen to.");
  // A form button answers a pointer to its click event, which may be null, and then nothing is
  // added; a plain button holds the event itself.
  auto* const clicks = formButton ? formButton->OnClick() : &plainButton->OnClick;
  // Adds and does not replace: after two calls with the same function one click runs it twice.
  if (clicks) clicks->Add([function] { function(); });
}

void SetTogOnValueChanged(Toggle& toggle, Callback<void(bool)> function) {
  toggle.OnValueChanged.Add([function](bool on) { function(on); });
}

void SetText(Handle<Object> text, std::string content) {
  // Checked here because UI::SetText passes over an object of neither kind in silence.
  if (!text.As<UIText>() && !text.As<Label>()) throw Error("There is no text widget to set.");
  UI::SetText(text, std::move(content));
}

void SetTextWithKey(Handle<Object> text, const std::string& key, const Values& arguments) {
  // Without the localization component the text is cleared and does not keep its old content.
  SetText(text, GameMain::Localization ? GameMain::Localization->GetString(key, arguments) : std::string());
}

void SetImage(const std::string& atlasName, const std::string& spriteName, Handle<Image> image, bool setNative) {
  if (spriteName.empty()) return Framework::Log::Error("LuaShortcuts SetImage image name is null");
  GameMain::Atlas->LoadSprite(atlasName, spriteName, image, setNative);
}

void GetSprite(Handle<SpriteAtlas> atlas, Image& image, std::string_view name, bool nativeSize) {
  if (!atlas) return;
  image.SetSprite(atlas->GetSprite(name));
  // Must follow SetSprite, since the native size is that of the sprite in place.
  if (nativeSize) image.SetNativeSize();
}

void SetLayer(Handle<GameObject> object, int layer) {
  if (object) KilnExtensions::SetLayerRecursive(*object, layer);
}

void LoadAsset(const std::string& assetName, LoadedCallback function, Value userData) {
  // The function is passed as the success handler alone, so a script must not wait for it to learn
  // of a failure.
  GameMain::Resource->LoadAsset(assetName, {.onSuccess = std::move(function)}, std::move(userData));
}

void LoadTextureAsset(const std::string& assetName, Handle<Image> image, LoadedCallback function) {
  LoadAsset(assetName, [image, function](const std::string& name, const Value& asset, float seconds, const Value&) {
    // The image may be gone when the texture arrives, so the handle is asked again here. The
    // function is called in either case, with the asset that UnloadAsset takes later and an empty
    // value for the user data.
    if (const auto texture = asset.AsObject<Texture>(); texture && image) {
      image->SetSprite(Create<Sprite>(*texture, Rect{0, 0, texture->Size().x, texture->Size().y}, Vector2{0, 0}));
    }
    function(name, asset, seconds, Value());
  });
}

void UnloadAsset(const Value& asset) { GameMain::Resource->UnloadAsset(asset); }

void Rotation(RectTransform& rect, float x, float y, float z) {
  // Treats the anchored position as a point and turns it about the origin: (100, 0) with a z of 90
  // goes to (0, 100). Each call turns the position on from where it stands, while the rotation at
  // the end is set to z outright. The x and y angles act on the position only.
  const Vector3 anchored(rect.AnchoredPosition(), rect.LocalPosition().z);
  const Vector3 turned = Quaternion::Euler(x, y, z) * anchored;
  rect.SetAnchoredPosition(turned.Xy());
  // Reads the local position anew, since the line above has just changed its x and y. Only z is
  // replaced.
  rect.SetLocalPosition({rect.LocalPosition().x, rect.LocalPosition().y, turned.z});
  rect.SetLocalRotation(Quaternion::Euler(0, 0, z));
}

// True for as long as a touch lasts and not just at its start. Off mobile devices it is false.
bool MouseButtonDown() { return Device::IsMobile() && Input::TouchCount() > 0; }

REFLECT_STATICS("Engine.Utils.LuaShortcuts", type) {
  type.Static("SetObjActive", &SetObjActive);
  type.Static("GetRectWidth", &GetRectWidth);
  type.Static("Instantiate", Overloaded<const Component&, Handle<Transform>>(&Instantiate));
  type.Static("Instantiate", Overloaded<const Object&, Vector3, Quaternion, Handle<Transform>>(&Instantiate));
  type.Static("AddChild", &AddChild);
  type.Static("Find", [](Transform& transform, std::string_view path) { return transform.Find(path); });
  type.Static("SetRectTransformX", &SetRectTransformX);
  type.Static("SetLocalPosition",
              [](Transform& transform, float x, float y, float z) { transform.SetLocalPosition({x, y, z}); });
  type.Static("GetComponent", [](Transform& transform, const Type& type) { return GetComponent(transform, {}, type); });
  type.Static("GetComponent", &GetComponent);
  type.Static("SetButtonAddListener", &SetButtonAddListener);
  type.Static("SetTogOnValueChanged", &SetTogOnValueChanged);
  type.Static("SetText", &SetText);
  type.Static("SetTextWithKey", [](Handle<Object> text, const std::string& key) { SetTextWithKey(text, key); });
  type.Static("SetTextWithKey", &SetTextWithKey);
  type.Static("SetInteractable", [](Selectable& widget, bool interactable) { widget.SetInteractable(interactable); });
  type.Static("SetTogIsOn", [](Toggle& toggle, bool on) { toggle.SetIsOn(on); });
  type.Static("SetImage", &SetImage, Defaults(false));
  // The form for an atlas that the script already holds; the one above finds the atlas by name.
  type.Static("SetImage", [](const SpriteAtlas& atlas, Image& image, std::string_view name) {
    image.SetSprite(atlas.GetSprite(name));
  });
  type.Static("GetSprite", &GetSprite, Defaults(false));
  type.Static("SetImageFillAmount", [](Image& image, float value) { image.SetFillAmount(value); });
  type.Static("SetCanvasGroupAlpha", [](CanvasGroup& group, float value) { group.SetAlpha(value); });
  type.Static("CloseUIForm", &UI::CloseUIForm);
  type.Static("Debugger", [](std::string_view text) { Framework::Log::Error(text); });
  type.Static("SetLayer", &SetLayer);
  type.Static("LoadAsset", &LoadAsset, Defaults(Value()));
  type.Static("UnloadAsset", &UnloadAsset);
  type.Static("LoadTextureAsset", &LoadTextureAsset);
  type.Static("Rotation", &Rotation);
  type.Static("MouseButtonDown", &MouseButtonDown);
}

}  // namespace Engine::Utils::LuaShortcuts
