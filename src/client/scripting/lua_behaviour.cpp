/*
 * Hands a scene behaviour's life-cycle hooks on to a Lua instance that Awake creates. Awake finds
 * the script class by its global name, running the script's text if needed, and keeps the new
 * instance in m_LuaBehaviour. The other hooks test that member first, so a behaviour whose Awake
 * stopped early stays silent.
 */
#include "client/scripting/lua_behaviour.h"

#include "client/scripting/lua_component.h"
#include "client/shell/component_manager.h"
#include "framework/base/log.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"

namespace GamePlay {

using namespace Runtime;
namespace Log = Framework::Log;

void LuaBehaviour::Awake() {
  if (!m_TextAsset) return Log::Error("textAsset is null:{}", Name());
  const auto host = Engine::ComponentManager::GetLuaComponent();
  const auto environment = host ? host->GetLuaEnv() : nullptr;
  if (!environment) return Log::Error("[Lua] Lua environment is not ready: {}", Name());

  // The class name is the asset's name up to its first dot: "ShopCell.lua" gives "ShopCell".
  const std::string className = Split(m_TextAsset->Name(), '.').front();
  const auto findClass = [&] { return environment->Globals().Get<ILuaBehaviour>(className); };
  if (!findClass()) environment->DoString(m_TextAsset->Text());
  const ILuaBehaviour scriptClass = findClass();
  if (!scriptClass) return Log::Error("textAsset is null:{}Check whether names match", Name());

  m_LuaBehaviour = scriptClass.New(*this);
  m_LuaBehaviour.Awake();
}

void LuaBehaviour::OnEnable() {
  if (m_LuaBehaviour) m_LuaBehaviour.OnEnable();
}

void LuaBehaviour::Update() {
  // Unscaled time adds up only while updates are on and an instance exists. With an interval of
  // 0.5 and frames of 0.2, the third frame reaches 0.6 and updates; the reset to 0 then drops the
  // surplus. An interval of 0 updates on every frame.
  if (!m_Update || !m_LuaBehaviour || m_Interval > (m_Time += Time::UnscaledDelta())) return;
  m_Time = 0;
  m_LuaBehaviour.Update(Time::Delta(), Time::UnscaledDelta());
}

void LuaBehaviour::OnDisable() {
  if (m_LuaBehaviour) m_LuaBehaviour.OnDisable();
}

void LuaBehaviour::OnDestroy() {
  if (const ILuaBehaviour instance = std::exchange(m_LuaBehaviour, {})) instance.OnDestroy();
}

void LuaBehaviour::RefreshCellView() const {
  if (m_LuaBehaviour) m_LuaBehaviour.RefreshCellView();
}

void LuaBehaviour::SetData(const Value::Array& data) const {
  if (m_LuaBehaviour) m_LuaBehaviour.SetData(data);
}

REFLECT(LuaBehaviour, type) {
  type.Saved("m_TextAsset", &LuaBehaviour::m_TextAsset);
  type.Saved("m_Update", &LuaBehaviour::m_Update);
  type.SavedAndField("m_Atlas", &LuaBehaviour::m_Atlas);
  type.SavedAndField("m_Interval", &LuaBehaviour::m_Interval);
  type.SavedAndField("CachedTransform", &LuaBehaviour::m_CachedTransform);
  type.Method("RefreshCellView", &LuaBehaviour::RefreshCellView);
  type.Method("SetData", &LuaBehaviour::SetData);
}

}  // namespace GamePlay
