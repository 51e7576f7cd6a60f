#pragma once

#include "client/shell/services_fwd.h"
#include "framework/base/framework_component.h"

// The engine layer's way to the services, which does not wait for GameMain to be filled. What is found once is
// remembered until ClearCache, or until it is destroyed.
namespace Engine::ComponentManager {

Runtime::Handle<Framework::FrameworkComponent> GetComponent(const Runtime::Type& type);
void ClearCache();

template <class T>
Runtime::Handle<T> GetComponent() {
  return GetComponent(Runtime::TypeOf<T>()).template As<T>();
}

// Called like a function, by those who have included the component's header.
template <class T>
struct Shortcut {
  Runtime::Handle<T> operator()() const { return GetComponent<T>(); }
};

inline constexpr Shortcut<Framework::BaseComponent> GetBaseComponent;
inline constexpr Shortcut<Framework::EventComponent> GetEventComponent;
inline constexpr Shortcut<Framework::NetworkComponent> GetNetworkComponent;
inline constexpr Shortcut<Framework::ResourceComponent> GetResourceComponent;
inline constexpr Shortcut<CustomFileComponent> GetFileComponent;
inline constexpr Shortcut<StreamAssetComponent> GetStreamAssetComponent;
inline constexpr Shortcut<LuaComponent> GetLuaComponent;
inline constexpr Shortcut<AtlasComponent> GetAtlasComponent;
inline constexpr Shortcut<TouchComponent> GetTouchComponent;

}  // namespace Engine::ComponentManager
