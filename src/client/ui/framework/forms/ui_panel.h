#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/lua/reference.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {
class ClipPlayer;
class ClipState;
class TextAsset;
}  // namespace Runtime

namespace Engine {

class UIWidgetBinder;

// A reusable piece of UI smaller than a form, whose behaviour is a Lua table: a list cell, a banner page, a sub-panel.
// Its chunk's global `New` makes the table, which receives the panel's binder and hears when the panel becomes active
// or inactive. It also greys itself, and plays clips with frame events and a completion callback.
class UIPanel : public Runtime::Behaviour {
 public:
  using PlayCallback = Runtime::Callback<void(const std::string& clipName, bool completed)>;
  using FrameCallback = Runtime::Callback<void(int frame)>;

  // None after a failed init. Lists ask it for their cells' tables.
  Runtime::Lua::Table GetLuaTable();
  void OnInit();
  std::string GetClassName() const;
  bool IsInited() const { return m_Inited; }

  virtual void OnActive();
  virtual void OnInactive();

  void SetPanelGrey(bool isGrey);
  void ClosePanel();

  void PlayAnimation(const std::string& name);
  void PlayAnimation(const std::string& clipName, PlayCallback playCallBack, const std::vector<int>& eventFrames,
                     FrameCallback onEventFrame);
  void StopAnimation();
  // What the clips' events call.
  void InvokeFrameEvent(int frame) const;

  void ReleaseLuaBridge();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { ReleaseLuaBridge(); }

 private:
  REFLECTED(UIPanel);

  static Runtime::Routine Playback(Runtime::Handle<UIPanel> panel, std::string clipName, std::vector<int> eventFrames);
  void Complete(bool completed);
  void ReleaseLuaRefs();
  // Each logs why, drops what the init made, and keeps it from being tried again.
  void FailInit(const std::string& message);
  void FailInitThrown(const std::string& className, const std::exception& error);
  // Sets the player to play once: the clip's state, or none after logging why not. `withoutPlayer` is what is logged
  // when there is no player.
  std::shared_ptr<Runtime::ClipState> StateToPlayOnce(const std::string& clipName,
                                                      std::string_view withoutPlayer) const;

  Runtime::Handle<Runtime::TextAsset> m_TextAsset;
  Runtime::Handle<Runtime::ClipPlayer> m_Animation;
  Runtime::Lua::Table m_Table;
  Runtime::Handle<UIWidgetBinder> m_Binder;
  bool m_Inited = false;
  bool m_InitFailed = false;
  Runtime::Lua::Function m_LuaOnActive;
  Runtime::Lua::Function m_LuaOnInactive;
  std::string m_isPlayAnimation;
  bool m_LuaReleased = false;
  float m_greyAlpha = 0.6f;
  PlayCallback m_LoadCallBack;
  FrameCallback m_OnAnimationFrameEvent;
  std::string m_ClipName;
  bool m_replayAnimation = false;
};

}  // namespace Engine
