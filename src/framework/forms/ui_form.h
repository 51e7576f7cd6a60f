#pragma once

#include <string>

#include "runtime/reflect/value.h"
#include "runtime/scene/behaviour.h"

namespace Framework {

class UIForm;
class UIGroup;

// What a form does: a component on the root of its template. The framework calls the hooks, or a test or a built-in
// screen does so by hand. An override calls its base.
class UIFormLogic : public Runtime::Behaviour {
 public:
  // False for a logic that is driven by hand.
  Runtime::Handle<UIForm> GetUIForm() const;
  // From its opening to its closing.
  bool Available() const { return m_Available; }
  bool Visible() const { return m_Available && m_Visible; }
  void SetVisible(bool visible);

  // Once for each instance, before its first opening.
  virtual void OnInit(const Runtime::Value& /*userData*/) {}
  virtual void OnOpen(const Runtime::Value& userData);
  virtual void OnReopen(const Runtime::Value& /*userData*/) {}
  virtual void OnClose(bool isShutdown, const Runtime::Value& userData);
  // As it goes back to the pool, in the update after its closing.
  virtual void OnRecycle() {}
  virtual void OnPause() { SetVisible(false); }
  virtual void OnResume() { SetVisible(true); }
  virtual void OnCover(Runtime::Handle<UIForm> /*coverBy*/) {}
  virtual void OnReveal() {}
  virtual void OnRefocus(const Runtime::Value& /*userData*/) {}
  virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
  virtual void OnDepthChanged(int /*uiGroupDepth*/, int /*depthInUIGroup*/) {}

 protected:
  virtual void InternalSetVisible(bool visible) { GetGameObject()->SetActive(visible); }

 private:
  bool m_Available = false;
  bool m_Visible = false;
};

// The framework's record of one form, beside its logic. Each hook goes to the logic; its error is logged, not passed
// on.
class UIForm final : public Runtime::Component {
 public:
  // 0 once it has been recycled.
  int SerialId() const { return m_SerialId; }
  const std::string& UIFormAssetName() const { return m_AssetName; }
  Runtime::Handle<UIGroup> GetUIGroup() const { return m_Group; }
  int DepthInUIGroup() const { return m_DepthInGroup; }
  bool PauseCoveredUIForm() const { return m_PausesCovered; }
  Runtime::Handle<UIFormLogic> Logic() const { return m_Logic; }

  // The game's manager calls these two on a form that is open already.
  void OnOpen(const Runtime::Value& userData);
  void OnReopen(const Runtime::Value& userData);

 private:
  friend class UIComponent;
  friend UIGroup;

  void OnInit(const Runtime::Value& userData);
  void OnClose(bool isShutdown, const Runtime::Value& userData);
  void OnRecycle();
  void OnRefocus(const Runtime::Value& userData);
  void OnUpdate(float seconds, float realSeconds);
  void OnDepthChanged(int groupDepth, int depthInGroup);
  // These two call a hook only when the state changes.
  void SetPaused(bool paused);
  void SetCovered(bool covered, Runtime::Handle<UIForm> coverBy);

  template <class... Parameters, class... Arguments>
  void Forward(std::string_view name, void (UIFormLogic::*hook)(Parameters...), const Arguments&... arguments);

  int m_SerialId = 0;
  std::string m_AssetName;
  Runtime::Handle<UIGroup> m_Group;
  Runtime::Handle<UIFormLogic> m_Logic;
  int m_DepthInGroup = 0;
  bool m_PausesCovered = false;
  bool m_Paused = true;
  bool m_Covered = true;
};

}  // namespace Framework
