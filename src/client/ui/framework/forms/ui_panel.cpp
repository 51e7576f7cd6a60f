/*
 * Runs a panel's Lua chunk once and ties the table that it makes to the component's life: enabling
 * and disabling call into the table, and destruction calls its OnDestroy and drops the Lua
 * references. The init runs on Awake, or earlier when GetLuaTable is asked first, and a failed one
 * is not tried again. Clip playback is a routine that shares its callback fields with
 * StopAnimation, which reports a playback that it cuts short as not completed.
 */
#include "client/ui/framework/forms/ui_panel.h"

#include <algorithm>
#include <limits>

#include "client/scripting/lua_component.h"
#include "client/shell/component_manager.h"
#include "client/ui/framework/binding/ui_widget_binder.h"
#include "client/ui/framework/binding/widget_type.h"
#include "framework/base/log.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/lua/call.h"
#include "runtime/lua/environment.h"
#include "runtime/motion/clips/clip_player.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/toolkit/canvas/canvas_group.h"

namespace Engine {

using namespace Runtime;
namespace Log = Framework::Log;
using LuaTable = Runtime::Lua::Table;
using LuaFunction = Runtime::Lua::Function;

namespace {

std::shared_ptr<Runtime::Lua::Environment> LuaEnvironment() {
  // Null as well when the host is there but has disposed of its environment; the callers treat
  // both cases as having no Lua.
  const auto host = ComponentManager::GetLuaComponent();
  return host && !host->IsLuaEnvDispose() ? host->GetLuaEnv() : nullptr;
}

}  // namespace

// ---- Init ----

void UIPanel::Awake() { OnInit(); }

LuaTable UIPanel::GetLuaTable() {
  if (m_InitFailed) return nullptr;
  // A caller that comes before Awake gets its table through this init; Awake's own call then
  // returns at once.
  if (!m_Inited) OnInit();
  return m_Table;
}

std::string UIPanel::GetClassName() const {
  // The part of the asset's name before the first dot: "ShopCell.lua" gives "ShopCell".
  return m_TextAsset ? Split(m_TextAsset->Name(), '.').front() : std::string();
}

void UIPanel::OnInit() {
  if (m_Inited || m_InitFailed) return;
  const std::string& objectName = GetGameObject()->Name();
  if (!m_TextAsset) return FailInit("textAsset is null:" + objectName);
  if (!m_Animation) m_Animation = GetComponent<ClipPlayer>();
  if (!m_Binder) m_Binder = GetComponent<UIWidgetBinder>();
  const std::string chunkName = m_TextAsset->Name();
  const std::string className = GetClassName();
  const auto environment = LuaEnvironment();
  if (!environment) return FailInit("[Lua] Lua environment is not ready: " + objectName);

  try {
    // Every panel's chunk defines the same global, which is read at once.
    environment->DoString(m_TextAsset->Text(), chunkName, ScriptFileOf(m_TextAsset));
    const auto create = environment->Globals().Get<LuaFunction>("New");
    if (!create) return FailInit(className + " has no New func");
    const auto table = create.Call<LuaTable>(*this);
    if (!table) return FailInit(className + " New() returned null on " + objectName);
    m_Table = table;
    // Bind comes before onInit, so that onInit can rely on what Bind has put into the table.
    if (const auto bind = m_Table.Get<LuaFunction>("Bind")) bind.Call(m_Table, m_Binder);
    if (const auto init = m_Table.Get<LuaFunction>("onInit")) init.Call(m_Table);
    m_LuaOnInactive = m_Table.Get<LuaFunction>("onInactive");
    m_LuaOnActive = m_Table.Get<LuaFunction>("onActive");
    if (m_LuaOnActive) m_LuaOnActive.Call(m_Table);
    // Set last: when one of the script calls above throws, the panel ends as failed and not as
    // half made.
    m_Inited = true;
  } catch (const std::exception& error) {
    FailInitThrown(className, error);
  }
}

void UIPanel::FailInit(const std::string& message) {
  m_InitFailed = true;
  // The table and both functions go together, so that OnActive and OnInactive find nothing to call
  // afterwards.
  m_Table = nullptr;
  m_LuaOnActive = m_LuaOnInactive = nullptr;
  Log::Error("{}", message);
}

void UIPanel::FailInitThrown(const std::string& className, const std::exception& error) {
  FailInit(fmt::format("UIPanel Lua init failed: {} on {}, {}", className, GetGameObject()->Name(), error.what()));
}

void UIPanel::OnActive() {
  if (m_LuaOnActive && LuaEnvironment()) m_LuaOnActive.Call(m_Table);
}

void UIPanel::OnInactive() {
  if (m_LuaOnInactive && LuaEnvironment()) m_LuaOnInactive.Call(m_Table);
}

void UIPanel::OnEnable() {
  // The exchange empties the name, so the next enable plays nothing unless OnDisable has noted a
  // looping clip again.
  if (m_Animation && !m_isPlayAnimation.empty()) m_Animation->Play(std::exchange(m_isPlayAnimation, {}));
  OnActive();
}

void UIPanel::OnDisable() {
  if (m_Animation && m_Animation->IsPlayingAny()) {
    // The looping clip is looked for before StopAnimation, since nothing counts as playing after
    // it. The first match is the one that resumes; a clip that plays once is not resumed.
    if (m_replayAnimation) {
      const auto& states = m_Animation->States();
      const auto looping = std::ranges::find_if(states, [&](const ClipStatePtr& state) {
        return m_Animation->IsPlaying(state->Name()) && state->IsLooping();
      });
      if (looping != states.end()) m_isPlayAnimation = (*looping)->Name();
    }
    StopAnimation();
  }
  OnInactive();
}

// ---- Looks ----

void UIPanel::SetPanelGrey(bool isGrey) {
  // Grey is shown as transparency through the canvas group, so the children fade together with the
  // panel.
  GetGameObject()->GetOrAddComponent<CanvasGroup>()->SetAlpha(isGrey ? m_greyAlpha : 1);
}

void UIPanel::ClosePanel() { Destroy(GetGameObject()); }

// ---- Clips ----

ClipStatePtr UIPanel::StateToPlayOnce(const std::string& clipName, std::string_view withoutPlayer) const {
  if (!m_Animation) {
    Log::Error("{}", withoutPlayer);
    return nullptr;
  }
  m_Animation->SetWrapMode(ClipWrap::Once);
  ClipStatePtr state = m_Animation->GetState(clipName);
  if (!state) Log::Error("Animation state not found: {}", clipName);
  return state;
}

void UIPanel::PlayAnimation(const std::string& name) {
  if (StateToPlayOnce(name, "Animation is null:" + GetGameObject()->Name())) m_Animation->Play(name);
}

void UIPanel::PlayAnimation(const std::string& clipName, PlayCallback playCallBack, const std::vector<int>& eventFrames,
                            FrameCallback onEventFrame) {
  m_LoadCallBack = std::move(playCallBack);
  m_OnAnimationFrameEvent = std::move(onEventFrame);
  // Ends the earlier playback, or two routines would fire events through the same callback fields.
  StopAllRoutines();
  StartRoutine(Playback(this, clipName, eventFrames));
}

// The name and the frames are taken by value: the routine lives on after the call that started it,
// and references to the caller's objects would dangle after the first wait.
Routine UIPanel::Playback(Handle<UIPanel> panel, std::string clipName, std::vector<int> eventFrames) {
  panel->m_ClipName = clipName;
  constexpr std::string_view kInvalid = "Animation component or clip name is invalid";
  ClipStatePtr state;
  if (clipName.empty()) {
    Log::Error("{}", kInvalid);
  } else {
    state = panel->StateToPlayOnce(clipName, kInvalid);
  }
  // An empty name, a missing player and an unknown clip all end here, and the callback hears
  // false.
  if (!state) co_return panel->Complete(false);
  const Handle<ClipPlayer> player = panel->m_Animation;
  const float frameRate = state->GetClip() && state->GetClip()->FrameRate() > 0 ? state->GetClip()->FrameRate() : 30;
  struct Cue {
    int frame;
    float time;
    bool fired = false;
  };
  std::vector<Cue> cues;
  for (const int frame : eventFrames) {
    // A frame becomes a time within the clip: at 30 frames per second frame 15 is 0.5 s, frame 45
    // of a 1 s clip is held at 1 s, and frame -3 becomes 0.
    cues.push_back({frame, std::min(std::max(static_cast<float>(frame) / frameRate, 0.f), state->Length())});
  }
  const auto fire = [&](float upTo, float after) {
    for (Cue& cue : cues) {
      // Takes the cues later than `after` and up to `upTo`. Between 0.4 and 0.5 a cue at 0.4 is
      // left out and one at 0.5 fires.
      if (cue.fired || cue.time > upTo || cue.time <= after) continue;
      cue.fired = true;
      // A callback may destroy the panel, so the handle is checked before every event.
      if (panel) panel->InvokeFrameEvent(cue.frame);
    }
  };

  player->Play(clipName);
  // Lets a cue at time 0 fire on the first pass; a start value of 0 would leave it out.
  float previous = -std::numeric_limits<float>::infinity();
  while (panel && player && player->IsPlaying(clipName) && (state = player->GetState(clipName))) {
    const float now = state->Time();
    fire(now, previous);
    if (state->NormalizedTime() >= 1) break;
    previous = now;
    co_await Wait::NextFrame();
  }
  // Catches cues up to the state's last time for which the loop had no pass. The fired flag keeps
  // the others from coming twice.
  if (player && (state = player->GetState(clipName))) fire(state->Time(), -std::numeric_limits<float>::infinity());
  if (panel) panel->Complete(true);
}

void UIPanel::Complete(bool completed) {
  // Taken out first: the callback may start the next playback.
  if (const auto done = std::exchange(m_LoadCallBack, {})) done(m_ClipName, completed);
}

void UIPanel::InvokeFrameEvent(int frame) const {
  if (m_OnAnimationFrameEvent) m_OnAnimationFrameEvent(frame);
}

void UIPanel::StopAnimation() {
  if (m_Animation) {
    m_Animation->StopAll();
  } else {
    Log::Warning("m_Animation is not assigned.");
  }
  StopAllRoutines();
  // Playback has been stopped before its Complete call, so the report is made here. Both fields
  // are emptied first, so that a playback started by the callback keeps the callbacks that it
  // stores.
  const auto done = std::exchange(m_LoadCallBack, {});
  m_OnAnimationFrameEvent = {};
  if (done) done(m_ClipName, false);
}

// ---- Release ----

void UIPanel::ReleaseLuaBridge() {
  // The release runs once: when it has been called directly, the call from OnDestroy returns here.
  if (std::exchange(m_LuaReleased, true)) return;
  // Without a living environment the script's OnDestroy is left out, but the references are still
  // dropped.
  if (m_Table && LuaEnvironment()) {
    if (const auto destroy = m_Table.Get<LuaFunction>("OnDestroy")) destroy.Call(m_Table);
  }
  ReleaseLuaRefs();
}

void UIPanel::ReleaseLuaRefs() {
  m_LuaOnInactive = m_LuaOnActive = nullptr;
  m_Table = nullptr;
  m_LoadCallBack = {};
  m_OnAnimationFrameEvent = {};
}

ZUVI_WIDGET_KIND(UIWidgetType::UIPanel, UIPanel)

REFLECT(UIPanel, type) {
  using Self = UIPanel;
  type.Saved("m_TextAsset", &Self::m_TextAsset);
  type.SavedAndField("m_Animation", &Self::m_Animation);
  type.Saved("m_Binder", &Self::m_Binder);
  type.SavedAndField("m_greyAlpha", &Self::m_greyAlpha);
  type.Saved("m_replayAnimation", &Self::m_replayAnimation);
  type.Method("GetClassName", &Self::GetClassName);
  type.Method("ClosePanel", &Self::ClosePanel);
  type.Method("GetLuaTable", &Self::GetLuaTable);
  type.Method("SetPanelGrey", &Self::SetPanelGrey);
  type.Method("PlayAnimation", Overloaded<const std::string&>(&Self::PlayAnimation));
  // The defaults let a caller leave out the frames and their callback.
  type.Method("PlayAnimation",
              Overloaded<const std::string&, Self::PlayCallback, const std::vector<int>&, Self::FrameCallback>(
                  &Self::PlayAnimation),
              Defaults(std::vector<int>(), nullptr));
  type.Method("StopAnimation", &Self::StopAnimation);
  type.Method("InvokeFrameEvent", &Self::InvokeFrameEvent);
}

}  // namespace Engine
