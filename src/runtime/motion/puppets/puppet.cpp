/*
 * Builds a puppet's parameters and parts as scene objects from its model, and poses the parts from
 * the parameter values. Awake calls Build once; after that LateUpdate calls UpdateNow at the
 * chosen interval. An update copies the parameters into m_Working, lets the drivers on the object
 * act, clamps the result and passes it to Pose, which shows each part. The parameter lists share
 * the model's parameter order, and the part lists its part order, so one index fits them all.
 */
#include "runtime/motion/puppets/puppet.h"

#include <algorithm>

#include "runtime/motion/puppets/puppet_update.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"
#include "runtime/render/mesh.h"
#include "runtime/render/renderers/mesh_renderer.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"

namespace Runtime {

void PuppetParameter::SetValue(float value) {
  // Infinity and NaN give the default instead of the nearest limit.
  m_Value = std::isfinite(value) ? std::clamp(value, m_Minimum, m_Maximum) : m_Default;
}

Handle<PuppetParameter> Puppet::FindParameter(std::string_view name) const {
  const int index = ParameterIndex(name);
  // The size is checked as well, since the list is empty until Build has run.
  return index >= 0 && static_cast<size_t>(index) < m_Parameters.size() ? m_Parameters[index] : nullptr;
}

float Puppet::ShownValue(std::string_view name) const {
  const int index = ParameterIndex(name);
  // Reads the values of the last pose, after drivers and clamping, which can differ from the
  // parameter's own. It is 0 before the first pose.
  return index >= 0 && static_cast<size_t>(index) < m_Posed.size() ? m_Posed[index] : 0;
}

void Puppet::Clamp(int index) {
  const PuppetModel::Parameter& parameter = m_Model->Parameters()[index];
  float& value = m_Working[index];
  value = std::isfinite(value) ? std::clamp(value, parameter.minimum, parameter.maximum) : parameter.initial;
}

void Puppet::Awake() {
  m_Switch = GetComponent<PuppetUpdate>();
  Build();
}

void Puppet::OnDestroy() {
  // Build made these meshes and the material copy for this puppet alone, so they are destroyed
  // with it.
  for (const Handle<Mesh>& mesh : m_Meshes) Destroy(mesh);
  if (m_Material) Destroy(m_Material);
}

// The parts draw with one material, which carries the model's picture.
void Puppet::Build() {
  if (!m_Model) return;
  const Handle<Transform> own = GetTransform();
  const Handle<GameObject> parameters = GameObject::Make("Parameters", own);
  for (const PuppetModel::Parameter& parameter : m_Model->Parameters()) {
    const Handle<PuppetParameter> made =
        GameObject::Make(parameter.name, parameters->GetTransform())->AddComponent<PuppetParameter>();
    made->m_Minimum = parameter.minimum;
    made->m_Maximum = parameter.maximum;
    // Set directly, as SetValue would clamp against limits and a default that are still being
    // filled in.
    made->m_Default = made->m_Value = parameter.initial;
    m_Parameters.push_back(made);
  }
  m_Working.assign(m_Parameters.size(), 0);

  const std::vector<PuppetModel::Part>& parts = m_Model->Parts();
  // The first part with a sprite supplies the texture. If none has one, there is no material of
  // its own to make.
  const auto textured = std::ranges::find_if(parts, [](const auto& part) { return part.sprite.operator bool(); });
  if (textured != parts.end()) {
    m_Material = Material::DefaultSprite()->Copy();
    m_Material->SetMainTexture(textured->sprite->GetTexture());
  }
  const Handle<GameObject> root = GameObject::Make("Parts", own);
  for (const PuppetModel::Part& part : parts) {
    // A parent must come before its children in the model's list, because its place is looked up
    // among those already made.
    const Handle<Transform> parent = part.parent >= 0 ? m_Places[part.parent] : root->GetTransform();
    const Handle<GameObject> object = GameObject::Make(part.name, parent);
    object->GetTransform()->SetLocalPosition({part.position.x, part.position.y, 0});
    // Puts the pivot at the object's origin: a size of 2 by 4 with a pivot of (0.5, 0.5) starts at
    // (-1, -2).
    const Vector2 low = Vector2::Scale(-part.pivot, part.size);
    Geometry quad;
    quad.AddQuad(Rect::FromSize(low, part.size), Color32::White());
    const Handle<Mesh> mesh = Create<Mesh>(std::move(quad));
    const Handle<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->SetMesh(mesh);
    if (m_Material) renderer->SetSharedMaterial(m_Material);
    renderer->SetSortingOrder(part.order);
    m_Places.push_back(object->GetTransform());
    m_Renderers.push_back(renderer);
    m_Meshes.push_back(mesh);
    // Not an ordinary pose, so the first Show finds a difference in scale and opacity, and sets
    // the scale and paints the quad.
    m_Shown.push_back({.scale = {0, 0}, .opacity = -1});
  }
  UpdateNow();
}

void Puppet::LateUpdate() {
  // Counted before the early returns, so skipped frames are not lost: at an interval of 3 and 0.02
  // seconds a frame, the drivers get 0.06.
  m_Seconds += Time::Delta();
  if (m_Switch && !m_Switch->IsEnabled()) return;
  if (++m_Frames < m_UpdateInterval) return;
  m_Frames = 0;
  UpdateNow();
}

void Puppet::UpdateNow() {
  if (!m_Model) return;
  // Starts again from the parameters each time, so changes made to m_Working do not pile up from
  // one update to the next.
  for (size_t i = 0; i < m_Parameters.size(); ++i) m_Working[i] = m_Parameters[i] ? m_Parameters[i]->Value() : 0;
  // Taken and reset, so a second update in the same frame gives the drivers 0 seconds.
  const float seconds = std::exchange(m_Seconds, 0.0f);
  const std::vector<Handle<Component>>& components = GetGameObject()->Components();
  // By index and with the size read anew, since a driver may add components and so invalidate
  // iterators.
  for (size_t i = 0; i < components.size(); ++i) {
    auto* driver = dynamic_cast<IPuppetDriver*>(components[i].Get());
    const auto* behaviour = dynamic_cast<const Behaviour*>(components[i].Get());
    // A driver that is not a Behaviour has no enabled state to ask for, and runs regardless.
    if (driver && (!behaviour || behaviour->IsActiveAndEnabled())) driver->Drive(*this, seconds);
  }
  // After all the drivers, so that one may overshoot the range and a later one bring it back.
  for (size_t i = 0; i < m_Working.size(); ++i) Clamp(static_cast<int>(i));
  // Forced the first time: a model without parameters has two empty, equal lists, and its parts
  // would otherwise never be shown.
  Pose(m_Posed.empty());
}

// Unchanged values leave the parts as they are.
void Puppet::Pose(bool force) {
  if (!force && m_Working == m_Posed) return;
  m_Posed = m_Working;
  const std::vector<PuppetModel::Part>& parts = m_Model->Parts();
  for (size_t i = 0; i < parts.size(); ++i) Show(i, m_Model->PoseOf(parts[i], m_Working));
}

// Compares with what the part shows already, and touches the transform and the mesh just where
// something differs.
void Puppet::Show(size_t index, const PuppetModel::Pose& pose) {
  const PuppetModel::Part& part = m_Model->Parts()[index];
  PuppetModel::Pose& shown = m_Shown[index];
  Transform& place = *m_Places[index];
  if (pose.offset != shown.offset)
    place.SetLocalPosition({part.position.x + pose.offset.x, part.position.y + pose.offset.y, 0});
  if (pose.turn != shown.turn) place.SetLocalRotation(Quaternion::Euler({0, 0, pose.turn}));
  if (pose.scale != shown.scale) place.SetLocalScale({pose.scale.x, pose.scale.y, 1});
  // A pose without a sprite falls back to the part's own.
  const Handle<Sprite> sprite = pose.sprite ? pose.sprite : part.sprite;
  if (sprite != shown.sprite || pose.opacity != shown.opacity) Paint(index, sprite, pose.opacity);
  shown = pose;
  // Keeps the sprite after the fallback. With the pose's empty one stored instead, the comparison
  // above would differ and repaint at each call.
  shown.sprite = sprite;
}

void Puppet::Paint(size_t index, Handle<Sprite> sprite, float opacity) {
  Geometry& quad = m_Meshes[index]->Edit();
  const Vector4 uv = sprite ? sprite->OuterUv() : Vector4(0, 0, 1, 1);
  // Lower left, upper left, upper right, lower right. This must follow the order in which AddQuad
  // laid down the vertices.
  const Vector2 corners[] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
  const Color32 color(Color::White().WithAlpha(std::clamp(opacity, 0.0f, 1.0f)));
  for (size_t corner = 0; corner < 4; ++corner) {
    quad.vertices[corner].uv0 = corners[corner];
    quad.vertices[corner].color = color;
  }
  // A part with no sprite or no opacity is not drawn at all.
  if (m_Renderers[index]) m_Renderers[index]->SetEnabled(sprite && opacity > 0);
}

REFLECT(PuppetParameter, type) {
  type.Saved("m_Minimum", &PuppetParameter::m_Minimum);
  type.Saved("m_Maximum", &PuppetParameter::m_Maximum);
  type.Saved("m_Default", &PuppetParameter::m_Default);
  type.Saved("m_Value", &PuppetParameter::m_Value);
  type.Property("Minimum", &PuppetParameter::Minimum);
  type.Property("Maximum", &PuppetParameter::Maximum);
  type.Property("Default", &PuppetParameter::Default);
  type.Property("Value", &PuppetParameter::Value, &PuppetParameter::SetValue);
}

// Saves the model and the interval; the objects, meshes and lists are made again by Build.
REFLECT(Puppet, type) {
  type.Saved("m_Model", &Puppet::m_Model);
  type.Saved("m_UpdateInterval", &Puppet::m_UpdateInterval);
  type.Property("UpdateInterval", &Puppet::UpdateInterval, &Puppet::SetUpdateInterval);
  type.Property("Parameters", [](const Puppet& puppet) { return puppet.Parameters(); });
  type.Method("FindParameter", &Puppet::FindParameter);
  type.Method("ShownValue", &Puppet::ShownValue);
  type.Method("UpdateNow", &Puppet::UpdateNow);
}

}  // namespace Runtime
