#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/fablet/async_token.h"
#include "framework/fablet/engine.h"
#include "framework/fablet/localizable_text.h"
#include "framework/fablet/state.h"
#include "runtime/core/event.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/task.h"

namespace Runtime {
class Button;
class CanvasGroup;
class GameObject;
}  // namespace Runtime

namespace Fablet {

// A story screen, made from its template when the engine starts, under the engine's canvas. It fades in and out
// through a canvas group on its object, and its state goes into the rollback snapshots.
class CustomUI : public Runtime::Behaviour, public IStateful {
 public:
  Runtime::Event<bool> OnVisibilityChanged;

  bool IsVisible() const { return m_Visible; }
  // Begin the fade and complete when it is done; the UI counts as shown or hidden at once.
  void Show() { ChangeVisibility(true).KeepQuiet(); }
  void Hide() { ChangeVisibility(false).KeepQuiet(); }
  // The fade over `duration`, or the UI's own fade time.
  virtual Runtime::Task<> ChangeVisibility(bool visible, std::optional<float> duration = std::nullopt,
                                           AsyncToken token = {});
  void SetVisibility(bool visible);
  // What a script passes to the UI by its command.
  virtual void SetParam(float /*param*/) {}
  float FadeTime() const { return m_FadeTime; }
  bool IgnoreTimeScale() const { return m_IgnoreTimeScale; }

  void SaveState(GameStateMap& state) override;
  Runtime::Task<> LoadStateAsync(std::shared_ptr<const GameStateMap> state) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  // After the visibility has changed, with the new one.
  virtual void HandleVisibilityChanged(bool /*visible*/) {}
  // The key of this UI's records in a snapshot.
  std::string StateKey() const;
  // The engine's check of a template's references: throws an Error naming the missing ones.
  void RequireObjects(std::initializer_list<std::pair<std::string_view, bool>> objects) const;

 private:
  REFLECTED(CustomUI);

  struct VisibilityState {
    bool visible = false;
  };

  static Runtime::Task<> Fade(Runtime::Handle<CustomUI> self, float to, float duration, AsyncToken token);
  void ApplyVisibility(bool visible);

  bool m_VisibleOnAwake = false;
  float m_FadeTime = 0.25f;
  bool m_IgnoreTimeScale = false;
  bool m_SaveVisibility = true;
  Runtime::Handle<Runtime::CanvasGroup> m_CanvasGroup;
  bool m_Visible = false;
  uint64_t m_Fades = 0;
};

// The UIs of a story, by type: the control panel, the backlog, the choices and the game's own screens.
class UIManager final : public Service {
 public:
  Runtime::Task<> InitializeServiceAsync() override;
  void ResetService() override;
  void DestroyService() override;

  // The engine's canvas, on which the UIs lie.
  Runtime::Handle<Runtime::GameObject> Canvas() const { return m_Canvas; }
  // Made from a template at an engine path under the UI prefix; it stays until the engine goes.
  Runtime::Task<Runtime::Handle<CustomUI>> InstantiateUIAsync(std::string path);
  void AddUI(Runtime::Handle<CustomUI> ui);

  template <class T>
  Runtime::Handle<T> GetUI() const {
    for (const auto& ui : m_UIs) {
      if (auto found = ui.template As<T>()) return found;
    }
    return nullptr;
  }
  const std::vector<Runtime::Handle<CustomUI>>& UIs() const { return m_UIs; }
  // Typing focus leaves every field of the story.
  void ClearFocus() const;

 private:
  Runtime::Handle<Runtime::GameObject> m_Canvas;
  std::vector<Runtime::Handle<CustomUI>> m_UIs;
};

// Holds the engine's input off while it lives: no tap reaches the story.
class InteractionBlocker {
 public:
  InteractionBlocker();
  ~InteractionBlocker();
  InteractionBlocker(const InteractionBlocker&) = delete;
  InteractionBlocker& operator=(const InteractionBlocker&) = delete;

  static bool IsBlocking();
};

// A button of a story screen whose click does something to the story.
class ScriptableButton : public Runtime::Behaviour {
 protected:
  void Awake() override;
  void OnDestroy() override;
  virtual void OnButtonClick() {}

  Runtime::Handle<Runtime::Button> UIComponent() const { return m_Button; }

 private:
  REFLECTED(ScriptableButton);
  void Click() { OnButtonClick(); }

  Runtime::Handle<Runtime::Button> m_Button;
};

}  // namespace Fablet
