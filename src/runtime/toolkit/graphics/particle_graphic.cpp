/*
 * Turns the particles of an effect into canvas geometry. RefreshParticles caches the effect's
 * systems, and the playback methods act on that cache. LateUpdate asks for a new mesh while there
 * is something to show or to wipe away, and OnPopulateMesh then bakes the particles into local
 * space and copies them, scaled and tinted. Enabled graphics with a group other than 0 are listed
 * in a shared map, whose first living entry is the leader: the others copy its baked geometry and
 * do not bake their own.
 */
#include "runtime/toolkit/graphics/particle_graphic.h"

#include <map>

#include "runtime/core/scoped.h"
#include "runtime/motion/particles/particle_renderer.h"
#include "runtime/motion/particles/particle_system.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/template.h"

namespace Runtime {
namespace {

// The enabled graphics of each group, in the order they were enabled.
using Groups = std::map<int, std::vector<Handle<ParticleGraphic>>>;
Groups& EnabledGroups() { return Immortal<Groups, ParticleGraphic>(); }

bool IsRoot(const ParticleSystem& system) {
  // The search starts at the parent, as from the system's own object it would find the system
  // itself.
  const Handle<Transform> parent = system.GetTransform()->Parent();
  return !parent || !parent->GetComponentInParent<ParticleSystem>(true);
}

}  // namespace

void ParticleGraphic::SetParticleSystemPrefab(Handle<GameObject> effectTemplate) {
  // A null template clears the effect, and the old one is destroyed all the same. The clone is
  // created under this transform, so it needs no new parent afterwards.
  SetParticleSystemInstance(effectTemplate ? Instantiate(effectTemplate, GetTransform()) : nullptr, true);
}

void ParticleGraphic::SetParticleSystemInstance(Handle<GameObject> instance, bool destroyOldParticles) {
  // The member already names the new effect when the old one is destroyed. Handing over the
  // current effect again destroys nothing and just collects its systems anew.
  const Handle<GameObject> old = std::exchange(m_Effect, instance);
  if (old && old != instance && destroyOldParticles) DestroyImmediate(old);
  if (instance && instance->GetTransform()->Parent() != GetTransform()) {
    instance->GetTransform()->SetParent(GetTransform(), false);
  }
  RefreshParticles();
}

// The world's cameras leave the systems to the graphic.
void ParticleGraphic::RefreshParticles() {
  // This list is a snapshot: systems added under the effect later are not played, paused or drawn
  // until this runs again.
  m_Particles =
      m_Effect ? m_Effect->GetComponentsInChildren<ParticleSystem>(true) : std::vector<Handle<ParticleSystem>>();
  for (const Handle<ParticleSystem>& system : m_Particles) {
    // The renderer is disabled but not removed, since MainTexture and CopyAnimatedProperties still
    // read its texture and material.
    if (const auto renderer = system->GetComponent<ParticleRenderer>()) renderer->SetEnabled(false);
    system->SetTimeScale(m_TimeScaleMultiplier);
  }
  SetMaterialDirty();
  SetVerticesDirty();
}

void ParticleGraphic::Play() {
  m_Paused = false;
  for (const Handle<ParticleSystem>& system : m_Particles) {
    // Play is passed true and called on topmost systems alone, whereas Pause, Stop and Clear pass
    // false and go through the whole list. The handle is tested because a system can be destroyed
    // after it was collected.
    if (system && IsRoot(*system)) system->Play(true);
  }
}

void ParticleGraphic::Pause() {
  m_Paused = true;
  for (const Handle<ParticleSystem>& system : m_Particles) {
    if (system) system->Pause(false);
  }
}

void ParticleGraphic::Resume() {
  m_Paused = false;
  for (const Handle<ParticleSystem>& system : m_Particles) {
    // Systems that are not paused are left alone, so one that was stopped does not start again
    // here.
    if (system && system->IsPaused()) system->Play(false);
  }
}

void ParticleGraphic::Stop() {
  for (const Handle<ParticleSystem>& system : m_Particles) {
    if (system) system->Stop(false);
  }
}

void ParticleGraphic::Clear() {
  for (const Handle<ParticleSystem>& system : m_Particles) {
    if (system) system->Clear(false);
  }
  // Without this the mesh would go on showing the removed particles until its next build.
  SetVerticesDirty();
}

void ParticleGraphic::StartEmission() {
  for (const Handle<ParticleSystem>& system : m_Particles) {
    if (system) system->SetEmissionEnabled(true);
  }
}

void ParticleGraphic::StopEmission() {
  for (const Handle<ParticleSystem>& system : m_Particles) {
    if (system) system->SetEmissionEnabled(false);
  }
}

void ParticleGraphic::SetTimeScaleMultiplier(float multiplier) {
  m_TimeScaleMultiplier = multiplier;
  for (const Handle<ParticleSystem>& system : m_Particles) {
    if (system) system->SetTimeScale(multiplier);
  }
}

void ParticleGraphic::SetGroupId(int group) {
  // Setting the same group again returns early, which also keeps the graphic's place in the list
  // and so its lead.
  if (group == m_GroupId) return;
  const bool listed = IsActiveAndEnabled();
  // OnDisable finds the list by the old number, so it has to run before the change, and OnEnable
  // after it. The graphic joins at the end of its new group, and leads it only if no living one is
  // listed before it.
  if (listed) OnDisable();
  m_GroupId = group;
  if (listed) OnEnable();
}

void ParticleGraphic::SetAnimatableProperties(std::vector<AnimatableProperty> properties) {
  m_AnimatableProperties = std::move(properties);
  // The ids are made from the names here, because properties handed over by code may come without
  // them.
  for (AnimatableProperty& property : m_AnimatableProperties) property.OnAfterDeserialize();
}

Handle<Texture> ParticleGraphic::MainTexture() const {
  for (const Handle<ParticleSystem>& system : m_Particles) {
    const auto renderer = system ? system->GetComponent<ParticleRenderer>() : nullptr;
    if (!renderer) continue;
    if (renderer->GetTexture()) return renderer->GetTexture();
    // The first renderer with a texture or a material decides, even if that material has no
    // texture. Renderers with neither are passed over.
    if (const auto material = renderer->SharedMaterial()) return material->MainTexture();
  }
  return nullptr;
}

void ParticleGraphic::Awake() {
  for (AnimatableProperty& property : m_AnimatableProperties) property.OnAfterDeserialize();
  // The list of systems is not saved, so for a saved effect it is collected here.
  if (m_Effect) RefreshParticles();
}

void ParticleGraphic::OnEnable() {
  Graphic::OnEnable();
  if (m_GroupId != 0) EnabledGroups()[m_GroupId].push_back(this);
}

void ParticleGraphic::OnDisable() {
  if (m_GroupId != 0) {
    auto& group = EnabledGroups()[m_GroupId];
    std::erase(group, Handle<ParticleGraphic>(this));
    // An emptied group is dropped from the map. The reference above dangles from then on and must
    // not be used below this.
    if (group.empty()) EnabledGroups().erase(m_GroupId);
  }
  Graphic::OnDisable();
}

void ParticleGraphic::OnDestroy() {
  // The copied material belongs to this graphic, which has to destroy it.
  if (m_Animated) Destroy(std::exchange(m_Animated, nullptr));
}

// Answers the graphic itself when it has no group or its group lists no living one, so callers may
// use the result without a test for null.
Handle<ParticleGraphic> ParticleGraphic::Leader() const {
  if (m_GroupId == 0) return Handle<ParticleGraphic>(const_cast<ParticleGraphic*>(this));
  const auto group = EnabledGroups().find(m_GroupId);
  if (group == EnabledGroups().end()) return Handle<ParticleGraphic>(const_cast<ParticleGraphic*>(this));
  for (const Handle<ParticleGraphic>& graphic : group->second) {
    if (graphic) return graphic;
  }
  return Handle<ParticleGraphic>(const_cast<ParticleGraphic*>(this));
}

// In every frame in which there is something to show, or was.
void ParticleGraphic::LateUpdate() {
  const Handle<ParticleGraphic> leader = Leader();
  // When the last particle dies, the mesh still holds vertices, which brings one more build that
  // empties it. After that no test holds and the graphic rests. The leader's baked geometry is
  // tested too, so that its followers are rebuilt along with it.
  const bool shows = !leader->m_Baked.vertices.empty() || !GetMesh().vertices.empty() ||
                     std::ranges::any_of(leader->m_Particles,
                                         [](const auto& system) { return system && system->ParticleCount() > 0; });
  if (shows) SetVerticesDirty();
  if (!m_AnimatableProperties.empty()) CopyAnimatedProperties();
}

// The world's particles, taken into the graphic's space as the graphic faces.
void ParticleGraphic::Bake(Geometry& baked) {
  baked.Clear();
  const Transform& own = *GetTransform();
  for (const Handle<ParticleSystem>& system : m_Particles) {
    if (system && system->ParticleCount() > 0) system->AppendGeometry(baked, own.Rotation());
  }
  // One matrix taken after all systems have added their geometry serves every vertex. The
  // positions become relative to the graphic's origin, which is therefore the point that the scale
  // works from.
  const Matrix4 toLocal = own.WorldToLocal();
  for (Vertex& vertex : baked.vertices) vertex.position = toLocal.MultiplyPointAffine(vertex.position);
}

void ParticleGraphic::OnPopulateMesh(Geometry& mesh) {
  const Handle<ParticleGraphic> leader = Leader();
  // The baked geometry is shared by the group and stays unscaled and untinted, as each member
  // applies its own scale and colour to its copy below.
  if (leader.Get() == this) Bake(m_Baked);
  const Geometry& baked = leader->m_Baked;
  float scale = m_Scale;
  // A height of 500 with a view size of 10 draws each unit 50 times as large, and a scale of 2
  // makes that 100. A view size of 0 or less is ignored, which also avoids dividing by 0.
  if (m_UseCustomView && m_CustomViewSize > 0) scale *= GetRect().height / m_CustomViewSize;
  const Vector3 stretch = m_Scale3D * scale;
  const Color tint = GetColor();
  // Multiplying by white changes nothing, so that work is skipped for each vertex.
  const bool tinted = Color32(tint) != Color32::White();
  // As much room as the baked geometry has, which grows by doubling: a copy alone would take each new high count of
  // particles as a new allocation of just its size.
  mesh.vertices.reserve(baked.vertices.capacity());
  mesh.indices.reserve(baked.indices.capacity());
  mesh.vertices.resize(baked.vertices.size());
  for (size_t i = 0; i < baked.vertices.size(); ++i) {
    Vertex& vertex = mesh.vertices[i] = baked.vertices[i];
    vertex.position = Vector3::Scale(vertex.position, stretch);
    if (tinted) vertex.color = Color32(Color(vertex.color) * tint);
  }
  // The vertices were copied one for one and in order, so the indices fit as they are.
  mesh.indices = baked.indices;
}

Handle<Material> ParticleGraphic::AnimatedMaterial() {
  if (!m_Animated) {
    // Made at the first animated value, so that values are written to a copy and not to a material
    // that others may use.
    m_Animated = GetMaterial()->Copy();
    SetMaterial(m_Animated);
  }
  return m_Animated;
}

// From the material of each system's renderer, later systems over earlier ones.
void ParticleGraphic::CopyAnimatedProperties() {
  for (const Handle<ParticleSystem>& system : m_Particles) {
    const auto renderer = system ? system->GetComponent<ParticleRenderer>() : nullptr;
    const Handle<Material> material = renderer ? renderer->SharedMaterial() : nullptr;
    if (!material) continue;
    for (const AnimatableProperty& property : m_AnimatableProperties) {
      if (!property.id) continue;
      // The qualified name calls the Find of the base class PropertyBlock. A material without the
      // property leaves the value of an earlier system in place, and no copy is made until some
      // value is found.
      if (const PropertyBlock::Value* value = material->PropertyBlock::Find(*property.id))
        AnimatedMaterial()->Set(*property.id, *value);
    }
  }
}

REFLECT_ENUM(ParticleGraphic::PropertyKind, Color, Vector, Float, Range, Texture)

REFLECT(ParticleGraphic::AnimatableProperty, type) {
  // The id is not registered, as OnAfterDeserialize makes it again from the name.
  type.Saved("m_Name", &ParticleGraphic::AnimatableProperty::m_Name);
  type.Saved("m_Type", &ParticleGraphic::AnimatableProperty::m_Type);
  type.Field("Name", &ParticleGraphic::AnimatableProperty::m_Name);
  type.Field("Type", &ParticleGraphic::AnimatableProperty::m_Type);
}

REFLECT(ParticleGraphic, type) {
  type.Saved("m_Effect", &ParticleGraphic::m_Effect);
  type.Saved("m_Scale", &ParticleGraphic::m_Scale);
  type.Saved("m_Scale3D", &ParticleGraphic::m_Scale3D);
  type.Saved("m_TimeScaleMultiplier", &ParticleGraphic::m_TimeScaleMultiplier);
  type.Saved("m_UseCustomView", &ParticleGraphic::m_UseCustomView);
  type.Saved("m_CustomViewSize", &ParticleGraphic::m_CustomViewSize);
  type.Saved("m_GroupId", &ParticleGraphic::m_GroupId);
  type.Saved("m_AnimatableProperties", &ParticleGraphic::m_AnimatableProperties);
  type.Property("Effect", &ParticleGraphic::Effect);
  // The lambda returns the list by value, so a caller gets a copy and cannot alter the cached one.
  type.Property("Particles", [](const ParticleGraphic& graphic) { return graphic.Particles(); });
  type.Property("IsPaused", &ParticleGraphic::IsPaused);
  type.Property("Scale", &ParticleGraphic::Scale, &ParticleGraphic::SetScale);
  type.Property("Scale3D", &ParticleGraphic::Scale3D, &ParticleGraphic::SetScale3D);
  type.Property("TimeScaleMultiplier", &ParticleGraphic::TimeScaleMultiplier, &ParticleGraphic::SetTimeScaleMultiplier);
  type.Property("UseCustomView", &ParticleGraphic::UseCustomView, &ParticleGraphic::SetUseCustomView);
  type.Property("CustomViewSize", &ParticleGraphic::CustomViewSize, &ParticleGraphic::SetCustomViewSize);
  type.Property("GroupId", &ParticleGraphic::GroupId, &ParticleGraphic::SetGroupId);
  type.Method("SetParticleSystemPrefab", &ParticleGraphic::SetParticleSystemPrefab);
  // Repeats the default of destroyOldParticles from the declaration; the two have to be changed
  // together.
  type.Method("SetParticleSystemInstance", &ParticleGraphic::SetParticleSystemInstance, Defaults(true));
  type.Method("RefreshParticles", &ParticleGraphic::RefreshParticles);
  type.Method("Play", &ParticleGraphic::Play);
  type.Method("Pause", &ParticleGraphic::Pause);
  type.Method("Resume", &ParticleGraphic::Resume);
  type.Method("Stop", &ParticleGraphic::Stop);
  type.Method("Clear", &ParticleGraphic::Clear);
  type.Method("StartEmission", &ParticleGraphic::StartEmission);
  type.Method("StopEmission", &ParticleGraphic::StopEmission);
}

}  // namespace Runtime
