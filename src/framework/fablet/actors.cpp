/*
 * Keeps one picture object per actor id on the story's stage, and sets up the camera that draws
 * the story. Showing an actor loads its picture, makes or reuses its object, lets the subclass
 * place it and fades it in if it is new. Loading a saved state goes through the same path without
 * a fade. The subclasses differ in their path prefix, their container and the way they place a
 * picture.
 */
#include "framework/fablet/actors.h"

#include <algorithm>

#include "framework/fablet/text.h"
#include "runtime/render/camera.h"
#include "runtime/render/texture.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/toolkit/canvas/canvas.h"
#include "runtime/toolkit/graphics/raw_image.h"

namespace Fablet {

using namespace Runtime;

Task<> CameraManager::InitializeServiceAsync() {
  const int story = Layers::FromName("Story");
  // A negative layer would make the shift for the culling mask below undefined, so the default
  // layer stands in.
  m_Layer = story >= 0 ? story : Layers::kDefault;
  const auto object = GameObject::Make("Camera", Engine::Root()->GetTransform());
  m_Camera = object->AddComponent<Runtime::Camera>();
  m_Camera->SetDepth(kDepth);
  m_Camera->SetClearMode(ClearMode::DepthOnly);
  m_Camera->SetCullingMask(1 << m_Layer);
  return Task<>::Completed();
}

void CameraManager::DestroyService() {
  if (m_Camera) DestroyImmediate(m_Camera->GetGameObject());
}

Task<> ActorManager::InitializeServiceAsync() {
  // The registration is weak, so it does not keep this manager alive.
  if (const auto state = Engine::GetService<StateManager>()) state->AddStateful(weak_from_this());
  return Task<>::Completed();
}

Task<> ActorManager::ShowActorAsync(std::string id, std::string appearance, float x, float fadeSeconds,
                                    AsyncToken token) {
  // The coroutine holds a shared pointer to the manager, which therefore outlives every wait. The
  // manager must itself be owned by a shared_ptr, or shared_from_this throws.
  return Show(shared_from_this(), std::move(id), std::move(appearance), x, fadeSeconds, token);
}

Task<> ActorManager::Show(std::shared_ptr<ActorManager> self, std::string id, std::string appearance, float x,
                          float fadeSeconds, AsyncToken token) {
  auto& resources = Engine::GetServiceOrErr<ResourceProviderManager>();
  const std::string path = fmt::format("{}/{}/{}", self->Prefix(), id, appearance);
  Resource picture = co_await resources.LoadAsync<ImageTexture>(path);
  // Nothing has been changed yet, so a failed load or a cancellation leaves the actor as it was.
  token.ThrowIfCanceled();
  const auto container = Engine::FindObject(self->Container());
  if (!container) throw Error("The story stage has no '{}'.", self->Container());
  // This adds the entry if there is none, so it comes after the checks that may throw; otherwise a
  // failure would leave an actor without an object.
  Actor& actor = self->m_Actors[id];
  const bool appearing = !actor.object;
  if (appearing) {
    actor.object = GameObject::MakeRect(id, container->GetTransform());
    actor.object->AddComponent<RawImage>();
  }
  const auto image = actor.object->GetComponent<RawImage>();
  image->SetRaycastTarget(false);
  actor.picture = std::move(picture);
  actor.state = {appearance, x};
  image->SetTexture(actor.picture.As<Texture>());
  self->Place(*image, actor.state);
  // Only a new actor fades in. A change of appearance or position shows at once.
  if (!appearing || fadeSeconds <= 0) co_return;
  // With a fade of 1 second and frames of 0.25 the opacity goes 0, 0.25, 0.5, 0.75, and the line
  // after the loop makes it full. Cancellation counts as a completion request too, so it ends the
  // fade at full opacity and does not throw.
  for (float elapsed = 0; elapsed < fadeSeconds && !token.IsCompletionRequested();) {
    image->SetColor(Color(1, 1, 1, elapsed / fadeSeconds));
    co_await Wait::NextFrame();
    // The actor may have been removed during the wait, and its map entry with it. From here on
    // only the image's handle is used, not the actor reference.
    if (!image) co_return;
    elapsed += Engine::Time().DeltaTime();
  }
  image->SetColor(Color::White());
}

void ActorManager::Release(Actor& actor) {
  DestroyImmediate(actor.object);
  actor.picture = {};
}

void ActorManager::RemoveActor(const std::string& id) {
  const auto found = m_Actors.find(id);
  if (found == m_Actors.end()) return;
  Release(found->second);
  m_Actors.erase(found);
}

void ActorManager::RemoveAllActors() {
  for (auto& [id, actor] : m_Actors) Release(actor);
  m_Actors.clear();
}

std::vector<std::string> ActorManager::ActorIds() const {
  std::vector<std::string> ids;
  for (const auto& [id, actor] : m_Actors) ids.push_back(id);
  return ids;
}

// The pointer leads into the map and holds only until that actor is removed.
const ActorManager::ActorState* ActorManager::StateOf(std::string_view id) const {
  const auto found = m_Actors.find(id);
  return found == m_Actors.end() ? nullptr : &found->second.state;
}

Handle<GameObject> ActorManager::ObjectOf(std::string_view id) const {
  const auto found = m_Actors.find(id);
  return found == m_Actors.end() ? nullptr : found->second.object;
}

void ActorManager::SaveState(GameStateMap& state) {
  Saved saved;
  for (const auto& [id, actor] : m_Actors) saved.emplace(id, actor.state);
  // The container's name is the key, which keeps the records of characters and backgrounds apart.
  state.SetState(std::move(saved), Container());
}

Task<> ActorManager::LoadStateAsync(std::shared_ptr<const GameStateMap> state) {
  const Saved* saved = state->GetState<Saved>(Container());
  // A state without a record counts as an empty stage, so every actor is removed.
  const Saved wanted = saved ? *saved : Saved();
  // ActorIds returns a copy, so removing actors does not disturb the loop.
  for (const std::string& id : ActorIds()) {
    if (!wanted.contains(id)) RemoveActor(id);
  }
  const auto self = shared_from_this();
  for (const auto& [id, actor] : wanted) {
    const ActorState* now = self->StateOf(id);
    // Comparing the floats exactly works because a saved x is a plain copy of the shown one.
    // Actors that match are not loaded again.
    if (now && now->appearance == actor.appearance && now->x == actor.x) continue;
    co_await Show(self, id, actor.appearance, actor.x, 0, {});
  }
}

std::string CharacterManager::DisplayNameOf(std::string_view id) const {
  const auto texts = Engine::GetService<TextManager>();
  return texts ? texts->GetText(kNamesDocument, id, id) : std::string(id);
}

void CharacterManager::Place(RawImage& image, const ActorState& state) const {
  const auto rect = image.GetGameObject()->GetRectTransform();
  // Both anchors share one point, so the picture keeps its size and follows the stage's width: an
  // x of -0.25 stands a quarter of the way from the left.
  rect->SetAnchors({0.5f + state.x, 0}, {0.5f + state.x, 0});
  rect->SetPivot({0.5f, 0});
  rect->SetAnchoredPosition({0, 0});
  image.SetNativeSize();
}

namespace {

// Behind the canvas's plane a camera in perspective shows a picture smaller, by the ratio of the two distances.
float PerspectiveGrowth(const RectTransform& rect, float depth) {
  const auto canvas = rect.GetGameObject()->GetComponentInParent<Canvas>(true);
  const auto camera = canvas ? canvas->WorldCamera() : nullptr;
  const auto parent = rect.Parent();
  if (!camera || camera->IsOrthographic() || canvas->Mode() != CanvasMode::Camera || !parent) return 1;
  const float distance = canvas->PlaneDistance();
  // The depth is in the parent's units and the plane distance in the world's. With a distance of
  // 100, a depth of 200 and a scale of 0.5, the picture lies 100 behind the plane and must be
  // twice as large.
  const float behind = depth * parent->WorldScale().z;
  return distance > 0 && distance + behind > 0 ? (distance + behind) / distance : 1;
}

}  // namespace

// As large as it takes to cover the stage, its proportions kept and the overhang cut off evenly.
void BackgroundManager::Place(RawImage& image, const ActorState&) const {
  const auto rect = image.GetGameObject()->GetRectTransform();
  const float depth = Engine::Config().backgroundDepth;
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({0, 0});
  const auto container = rect->Parent().As<RectTransform>();
  const Rect stage = container ? container->GetRect() : Rect();
  Vector2 size{stage.width, stage.height};
  if (const auto texture = image.GetTexture(); texture && texture->Width() > 0 && texture->Height() > 0) {
    const Vector2 picture = texture->Size();
    // The larger ratio covers both sides. A picture of 1000 by 1000 on a stage of 1920 by 1080
    // gives 1.92 and 1.08, so it becomes 1920 by 1920 and 420 hang over at the top and at the
    // bottom.
    const float scale = std::max(stage.width / picture.x, stage.height / picture.y);
    size = picture * scale;
  }
  // With both anchors on one point, the size delta is the size itself.
  rect->SetSizeDelta(size * PerspectiveGrowth(*rect, depth));
  rect->SetLocalPosition({0, 0, depth});
}

}  // namespace Fablet
