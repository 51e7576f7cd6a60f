/*
 * Builds the engine's canvas, fills it with story screens made from templates, and shows, hides
 * and restores them. A screen's visible flag changes at once while its opacity follows over
 * several frames. A counter on each screen tells a running fade that a newer change has replaced
 * it. The manager registers each screen for snapshots, so rollback brings back its visibility.
 * Input blockers share one count for the whole program, and script buttons forward their clicks to
 * a virtual method.
 */
#include "framework/fablet/ui.h"

#include "framework/fablet/actors.h"
#include "framework/fablet/control_panel.h"
#include "framework/fablet/resources.h"
#include "runtime/core/maths/scalar.h"
#include "runtime/core/scoped.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/template.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/canvas/canvas_group.h"
#include "runtime/toolkit/canvas/canvas_scaler.h"
#include "runtime/toolkit/controls/button.h"
#include "runtime/toolkit/events/event_system.h"
#include "runtime/toolkit/events/raycaster.h"
#include "runtime/toolkit/graphics/image.h"

namespace Fablet {

using namespace Runtime;

namespace {

// A count rather than a flag, so with two blockers alive, input stays blocked until both are gone.
int& Blockers() { return Immortal<int>(); }

void SetLayerBelow(GameObject& object, int layer) {
  for (const auto& transform : object.GetComponentsInChildren<Transform>(true))
    transform->GetGameObject()->SetLayer(layer);
}

Handle<GameObject> StretchedChild(std::string name, Handle<Transform> parent) {
  const auto child = GameObject::MakeRect(std::move(name), parent);
  child->GetRectTransform()->Stretch();
  return child;
}

}  // namespace

void CustomUI::Awake() {
  m_CanvasGroup = GetGameObject()->GetOrAddComponent<CanvasGroup>();
  // Sets the starting look without raising the event or calling HandleVisibilityChanged.
  ApplyVisibility(m_VisibleOnAwake);
}

// A fade still waiting for its next frame sees a different number and stops.
void CustomUI::OnDestroy() { ++m_Fades; }

// If a 0.25 s show is reversed after 0.1 s, the hide starts from the current alpha, about 0.4, and
// takes its full duration down to 0. Asking for the present visibility raises no event but still
// starts a new fade.
Task<> CustomUI::ChangeVisibility(bool visible, std::optional<float> duration, AsyncToken token) {
  const bool changed = visible != m_Visible;
  const float seconds = duration.value_or(m_FadeTime);
  ++m_Fades;
  m_Visible = visible;
  // Activated before the fade so that it can be seen. When hiding, the object stays active until
  // Fade ends.
  if (visible) GetGameObject()->SetActive(true);
  if (m_CanvasGroup) {
    m_CanvasGroup->SetInteractable(visible);
    m_CanvasGroup->SetBlocksRaycasts(visible);
  }
  if (changed) {
    HandleVisibilityChanged(visible);
    OnVisibilityChanged.RaiseGuarded(visible);
  }
  return Fade(this, visible ? 1.0f : 0.0f, seconds, token);
}

void CustomUI::SetVisibility(bool visible) {
  const bool changed = visible != m_Visible;
  // Stops a running fade from overwriting the state set here.
  ++m_Fades;
  ApplyVisibility(visible);
  if (changed) {
    HandleVisibilityChanged(visible);
    OnVisibilityChanged.RaiseGuarded(visible);
  }
}

void CustomUI::ApplyVisibility(bool visible) {
  m_Visible = visible;
  if (m_CanvasGroup) {
    m_CanvasGroup->SetAlpha(visible ? 1.0f : 0.0f);
    m_CanvasGroup->SetInteractable(visible);
    m_CanvasGroup->SetBlocksRaycasts(visible);
  }
  GetGameObject()->SetActive(visible);
}

// Static and given a handle, because the screen may be destroyed between frames. With no canvas
// group, no duration or a requested completion, it goes straight to the end state.
Task<> CustomUI::Fade(Handle<CustomUI> self, float to, float duration, AsyncToken token) {
  const uint64_t fade = self->m_Fades;
  const auto group = self->m_CanvasGroup;
  const float from = group ? group->Alpha() : to;
  float elapsed = 0;
  while (group && duration > 0 && elapsed < duration && !token.IsCompletionRequested()) {
    group->SetAlpha(Maths::Lerp(from, to, elapsed / duration));
    co_await Wait::NextFrame();
    if (!self || self->m_Fades != fade || !group) co_return;
    // With 0.1 s frames and a 0.25 s show from 0, alpha goes 0, 0.4, 0.8. Then elapsed reaches
    // 0.3, the loop ends and ApplyVisibility sets exactly 1.
    elapsed += self->m_IgnoreTimeScale ? Engine::Time().UnscaledDeltaTime() : Engine::Time().DeltaTime();
  }
  if (!self || self->m_Fades != fade) co_return;
  self->ApplyVisibility(to > 0);
}

void CustomUI::SaveState(GameStateMap& state) {
  if (m_SaveVisibility) state.SetState(VisibilityState{m_Visible}, StateKey());
}

Task<> CustomUI::LoadStateAsync(std::shared_ptr<const GameStateMap> state) {
  if (!m_SaveVisibility) return Task<>::Completed();
  const auto* visibility = state->GetState<VisibilityState>(StateKey());
  // A snapshot without a record for this screen hides it.
  SetVisibility(visibility && visibility->visible);
  return Task<>::Completed();
}

// The object's name must stay the same between saving and loading, and screens that save the same
// type of record need different names.
std::string CustomUI::StateKey() const { return GetGameObject()->Name(); }

void CustomUI::RequireObjects(std::initializer_list<std::pair<std::string_view, bool>> objects) const {
  // Gathers all the gaps before throwing, so one error lists everything the template lacks.
  std::vector<std::string> missing;
  for (const auto& [name, present] : objects) {
    if (!present) missing.emplace_back(name);
  }
  if (!missing.empty()) {
    throw Error("{}: '{}' is missing required objects: {}.", TypeOf(*this).name, GetGameObject()->Name(),
                Join(missing, ", "));
  }
}

Task<> UIManager::InitializeServiceAsync() {
  const auto cameras = Engine::GetService<CameraManager>();
  const auto root = Engine::Root();
  m_Canvas = GameObject::MakeRect("Canvas", root->GetTransform());
  const int layer = cameras ? cameras->Layer() : 0;
  m_Canvas->SetLayer(layer);
  const auto canvas = m_Canvas->AddComponent<Runtime::Canvas>();
  if (cameras && cameras->Camera()) {
    canvas->SetMode(CanvasMode::Camera);
    canvas->SetWorldCamera(cameras->Camera());
  }
  m_Canvas->AddComponent<CanvasScaler>();
  m_Canvas->AddComponent<GraphicRaycaster>();
  // Behind the UIs: the stage that the engine made with its root, which must be the only one of its name, and what
  // the reader's tap lands on.
  for (const char* container : {"Background", "Character"}) {
    auto stage = Engine::FindObject(container);
    // Reuses the engine's stage object when it has a rect transform, and makes a new one
    // otherwise.
    if (!stage || !stage->GetRectTransform()) stage = GameObject::MakeRect(container);
    stage->GetTransform()->SetParent(m_Canvas->GetTransform(), false);
    stage->GetRectTransform()->Stretch();
    SetLayerBelow(*stage, layer);
  }
  for (const char* container : {"Input", "UI"}) StretchedChild(container, m_Canvas->GetTransform())->SetLayer(layer);
  const auto input = m_Canvas->GetTransform()->Find("Input")->GetGameObject();
  input->AddComponent<Image>()->SetColor(Color::Clear());
  input->AddComponent<StoryInput>();
  // Loaded one after another in the configured order, which decides the screen GetUI finds first
  // when several match.
  for (const std::string& path : Engine::Config().uis) co_await InstantiateUIAsync(path);
}

Task<Handle<CustomUI>> UIManager::InstantiateUIAsync(std::string path) {
  auto& resources = Engine::GetServiceOrErr<ResourceProviderManager>();
  const std::string full = fmt::format("{}/{}", Engine::Config().uiPrefix, path);
  const Resource resource = co_await resources.LoadAsync<GameObject>(full);
  // Looked up again after the wait, since the engine may have shut down while the template loaded.
  const auto manager = Engine::GetService<UIManager>();
  const auto original = resource.As<GameObject>();
  if (!manager || !manager->m_Canvas) throw Error("The story engine went while '{}' loaded.", full);
  if (!original) throw Error("'{}' is not a template.", full);
  const auto parent = manager->m_Canvas->GetTransform()->Find("UI");
  const auto instance = Instantiate(original, parent ? parent : manager->m_Canvas->GetTransform());
  // The copy takes the template's name because StateKey uses it in snapshots.
  instance->SetName(original->Name());
  SetLayerBelow(*instance, manager->m_Canvas->Layer());
  const auto ui = instance->GetComponent<CustomUI>();
  if (!ui) {
    // Removes the copy before throwing, so a template without a CustomUI leaves nothing on the
    // canvas.
    DestroyImmediate(instance);
    throw Error("The template '{}' has no story UI.", full);
  }
  manager->AddUI(ui);
  co_return ui;
}

void UIManager::AddUI(Handle<CustomUI> ui) {
  m_UIs.push_back(ui);
  if (const auto state = Engine::GetService<StateManager>()) state->AddStateful(ui);
}

void UIManager::ResetService() {
  for (const auto& ui : m_UIs) {
    // Hides at once, without a fade. Screens already hidden are skipped, and all stay listed for
    // the next story.
    if (ui && ui->IsVisible()) ui->SetVisibility(false);
  }
}

void UIManager::DestroyService() {
  m_UIs.clear();
  // m_Canvas is emptied before the destruction starts, so code that runs during it finds no
  // canvas.
  DestroyImmediate(std::exchange(m_Canvas, nullptr));
}

void UIManager::ClearFocus() const {
  if (const auto events = EventSystem::Current()) events->SetSelectedObject(nullptr);
}

InteractionBlocker::InteractionBlocker() { ++Blockers(); }
InteractionBlocker::~InteractionBlocker() { --Blockers(); }
bool InteractionBlocker::IsBlocking() { return Blockers() > 0; }

void ScriptableButton::Awake() {
  m_Button = GetGameObject()->GetComponent<Button>();
  if (m_Button) m_Button->OnClick.Add({this, &ScriptableButton::Click});
}

void ScriptableButton::OnDestroy() {
  // Must name the same object and method as the Add in Awake to match it.
  if (m_Button) m_Button->OnClick.Remove({this, &ScriptableButton::Click});
}

REFLECT(CustomUI, type) {
  type.Saved("m_VisibleOnAwake", &CustomUI::m_VisibleOnAwake);
  type.Saved("m_FadeTime", &CustomUI::m_FadeTime);
  type.Saved("m_IgnoreTimeScale", &CustomUI::m_IgnoreTimeScale);
  type.Saved("m_SaveVisibility", &CustomUI::m_SaveVisibility);
  type.Property("IsVisible", &CustomUI::IsVisible);
  type.Method("Show", &CustomUI::Show);
  type.Method("Hide", &CustomUI::Hide);
}

REFLECT(ScriptableButton, type) {}

}  // namespace Fablet
