#pragma once

#include "client/scripting/lua_contracts.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class SpriteAtlas;
class TextAsset;
}  // namespace Runtime

namespace GamePlay {

// A behaviour written in Lua. Its class is the global named after its script, which is run when that global is missing.
class LuaBehaviour final : public Runtime::Behaviour {
 public:
  void RefreshCellView() const;
  void SetData(const Runtime::Value::Array& data) const;

 private:
  REFLECTED(LuaBehaviour);

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  Runtime::Handle<Runtime::TextAsset> m_TextAsset;
  bool m_Update = false;
  float m_Interval = 0;  // the least unscaled time between two updates
  float m_Time = 0;
  ILuaBehaviour m_LuaBehaviour;

  // For the script's own use.
  Runtime::Handle<Runtime::SpriteAtlas> m_Atlas;
  Runtime::Handle<Runtime::RectTransform> m_CachedTransform;
};

}  // namespace GamePlay
