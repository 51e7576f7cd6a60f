/*
 * Plays skeleton animations and draws the posed skeleton as a mesh. Initialize builds an instance
 * from the model, and Step advances it by some time; both end in Rebuild, which poses the skeleton
 * and refreshes the mesh, its runs and its bounds together. Draw only reads these results and
 * queues one item for each run. The shader adds a dissolve and an outline, and Draw swaps in a
 * plainer material while neither is on.
 */
#include "runtime/motion/skeletons/skeleton_figure.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/material.h"
#include "runtime/render/shader.h"
#include "runtime/render/shared_object.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"

namespace Runtime {
namespace {

// The dissolve eats the picture where a fixed noise lies below the amount, with a glowing rim; the outline lights the
// clear pixels next to drawn ones.
const BuiltinShader kSkeletonShader{SkeletonFigure::kShader, R"(
  #property _MainTex texture
  #property _Color 1 1 1 1
  #property _DissolveAmount 0
  #property _EnableDissolve 0
  #property _DissolveEdge 0.08
  #property _DissolveEdgeColor 1 0.55 0.15 1
  #property _OutlineFactor 0
  #property _OutlineWidth 2
  #property _OutlineColor 1 0.9 0.35 1
  uniform vec4 _MainTex_TexelSize;
  #pass
  #vertex
  vec3 Place(vec3 position) {
    v_Color *= _Color;
    return position;
  }
  #fragment
  float Hash(vec2 cell) { return fract(sin(dot(cell, vec2(127.1, 311.7))) * 43758.5453); }
  float Noise(vec2 point) {
    vec2 cell = floor(point);
    vec2 along = fract(point);
    along = along * along * (3.0 - 2.0 * along);
    return mix(mix(Hash(cell), Hash(cell + vec2(1.0, 0.0)), along.x),
               mix(Hash(cell + vec2(0.0, 1.0)), Hash(cell + vec2(1.0, 1.0)), along.x), along.y);
  }
  vec4 Shade() {
    vec4 color = MainColor(v_Uv0) * v_Color;
    if (_OutlineFactor > 0.0) {
      vec2 reach = _MainTex_TexelSize.xy * _OutlineWidth;
      float near = 0.0;
      for (int i = 0; i < 8; ++i) {
        float angle = float(i) * 0.785398;
        near = max(near, texture(_MainTex, v_Uv0 + vec2(cos(angle), sin(angle)) * reach).a);
      }
      float rim = clamp(near - color.a, 0.0, 1.0) * clamp(_OutlineFactor, 0.0, 1.0) * v_Color.a;
      color = vec4(mix(color.rgb, _OutlineColor.rgb, rim / max(color.a + rim, 0.0001)), max(color.a, rim));
    }
    if (_EnableDissolve > 0.5) {
      float noise = Noise(v_Uv0 / max(_MainTex_TexelSize.xy, vec2(0.0001)) / 12.0) * 0.98 + 0.01;
      float left = noise - clamp(_DissolveAmount, 0.0, 1.0);
      float rim = 1.0 - smoothstep(0.0, _DissolveEdge, left);
      color.rgb = mix(color.rgb, _DissolveEdgeColor.rgb, rim * step(0.0001, _DissolveAmount));
      color.a *= step(0.0, left);  // clear rather than discarded, which would slow every pixel of the shader
    }
    return color;
  }
)"};

// These names must match the properties declared in the shader above.
const PropertyId kEnableDissolve("_EnableDissolve");
const PropertyId kOutlineFactor("_OutlineFactor");

bool ShowsEffects(const PropertyBlock* properties) {
  // The limits are those that the shader tests, so the plain material stands in only where the
  // shader would skip both effects. Without a property block there is nothing to turn them on.
  return properties && (properties->GetFloat(kEnableDissolve) > 0.5f || properties->GetFloat(kOutlineFactor) > 0);
}

// What the shared material draws with while the effects are off, since a software rasteriser pays for their code in
// every pixel even when it is skipped: the sprites' shader, which is the figure's own without them.
Handle<Material> PlainMaterial() {
  static Handle<Material> s_Material;
  return SharedObject(s_Material, [] { return Create<Material>(*Shader::Find(Shader::kSprite)); });
}

}  // namespace

Handle<Material> SkeletonFigure::DefaultMaterial() {
  static Handle<Material> s_Material;
  // Held in a static, so the figures share one material; Draw compares against it to see whether a
  // figure uses its own.
  return SharedObject(s_Material, [] { return Create<Material>(*Shader::Find(kShader)); });
}

void SkeletonFigure::SetModel(Handle<SkeletonModel> model) {
  m_Model = model;
  // Overwrites, since a figure that is already valid would otherwise keep the instance of the old
  // model.
  Initialize(true);
}

void SkeletonFigure::Initialize(bool overwrite) {
  // A built figure is left as it is, so a repeated call does not restart its animations.
  if (IsValid() && !overwrite) return;
  m_Instance.Build(m_Model);
  // Brings the mesh and bounds in line with the new instance at once, without waiting for the next
  // step.
  Rebuild();
}

void SkeletonFigure::Clear() {
  m_Instance.Clear();
  m_Mesh.Clear();
  // With no runs, Draw returns before it looks for a material.
  m_Runs.clear();
  m_LocalBounds = {};
}

bool SkeletonFigure::SetAnimation(int track, const std::string& name, bool loop) {
  const auto& playback = Playback();
  // False when there is no playback; otherwise the playback's own answer.
  return playback && playback->SetAnimation(track, name, loop);
}

std::string SkeletonFigure::CurrentAnimation(int track) const {
  const auto& playback = CurrentPlayback();
  const PlaybackEntryPtr entry = playback ? playback->Current(track) : nullptr;
  // Empty both when there is no playback and when the track has nothing on it.
  return entry ? entry->Name() : "";
}

bool SkeletonFigure::HasAnimation(const std::string& name) const {
  // Asks the blueprint rather than the playback, so the animation need not be on a track. Before a
  // model is built the answer is false.
  const SkeletonBlueprint* blueprint = m_Instance.Blueprint();
  return blueprint && blueprint->FindAnimation(name);
}

void SkeletonFigure::ClearTracks() {
  if (const auto& playback = CurrentPlayback()) playback->ClearTracks();
}

void SkeletonFigure::Step(float seconds) {
  // Advancing comes first, so that the mesh shows the new time. Scripts can call this themselves
  // to drive a figure whose automatic updating is off.
  m_Instance.Advance(seconds);
  Rebuild();
}

std::optional<Vector3> SkeletonFigure::BonePosition(const std::string& bone) const {
  const SkeletonBlueprint* blueprint = m_Instance.Blueprint();
  // A missing blueprint and an unknown name both end up as a negative index, and so as no
  // position.
  const int index = blueprint ? blueprint->FindBone(bone) : -1;
  if (index < 0) return std::nullopt;
  const SkeletonPose* pose = const_cast<SkeletonInstance&>(m_Instance).CurrentPose();
  // The bone's place is relative to the figure, whose own matrix then takes it into the world.
  return GetTransform()->LocalToWorld().MultiplyPointAffine(pose->BonePlace(index).Position());
}

// Converted at each call, so the bounds follow a moving transform without a rebuild.
Bounds SkeletonFigure::GetBounds() const { return ToWorldBounds(m_LocalBounds); }

void SkeletonFigure::Awake() {
  // A material that was assigned beforehand is kept.
  if (SharedMaterials().empty()) SetSharedMaterial(DefaultMaterial());
  Initialize();
  if (!m_Animation.empty()) SetAnimation(0, m_Animation, m_Loop);
  // Initialize built the mesh before the animation was set, so it is built again to show the
  // animation from the first frame.
  Rebuild();
}

void SkeletonFigure::LateUpdate() {
  if (m_Updating) Step(Time::Delta());
}

// The mesh keeps its memory from frame to frame, so that posing allocates nothing once it has grown.
void SkeletonFigure::Rebuild() {
  m_Instance.Pose();
  SkeletonPose* pose = m_Instance.CurrentPose();
  // Without a pose the old mesh must go too, or the figure would still be drawn with its former
  // model.
  if (!pose) return Clear();
  // The colour goes into the mesh here, so it is not passed along again in Draw.
  pose->BuildMesh(m_Mesh, m_Runs, 1, m_Color);
  m_LocalBounds = SkeletonPose::BoundsOf(m_Mesh);
}

void SkeletonFigure::Draw(DrawQueue& queue) {
  if (m_Runs.empty()) return;
  DrawState state = StateOf(0);
  // Only the default material is swapped; one that was assigned to the figure is used even with
  // the effects off.
  if (state.material == DefaultMaterial() && !ShowsEffects(state.properties)) state.material = PlainMaterial();
  const std::span<const uint32_t> indices(m_Mesh.indices);
  // The runs share the vertices and the state, and differ in texture and in their stretch of
  // indices. A run with first index 6 and count 12 draws indices 6 to 17.
  for (const SkeletonPose::Run& run : m_Runs) {
    state.texture = run.texture;
    queue.Add(m_Mesh.vertices, indices.subspan(run.firstIndex, run.indexCount), state, GetTransform()->LocalToWorld());
  }
}

REFLECT(SkeletonFigure, type) {
  // Saved are the settings from which Awake sets the figure up again; the time scale and the
  // updating switch are open to scripts but not saved here.
  type.Saved("m_Model", &SkeletonFigure::m_Model);
  type.Saved("m_Animation", &SkeletonFigure::m_Animation);
  type.Saved("m_Loop", &SkeletonFigure::m_Loop);
  type.Saved("m_Color", &SkeletonFigure::m_Color);
  type.Property("Model", &SkeletonFigure::Model, &SkeletonFigure::SetModel);
  type.Property("IsValid", &SkeletonFigure::IsValid);
  type.Property("TimeScale", &SkeletonFigure::TimeScale, &SkeletonFigure::SetTimeScale);
  type.Property("Updating", &SkeletonFigure::IsUpdating, &SkeletonFigure::SetUpdating);
  type.Property("Color", &SkeletonFigure::GetColor, &SkeletonFigure::SetColor);
  // Called without an argument, it keeps a figure that is already built.
  type.Method("Initialize", &SkeletonFigure::Initialize, Defaults(false));
  type.Method("SetAnimation", &SkeletonFigure::SetAnimation);
  // A script that names no track asks about track 0, the one on which Awake starts the saved
  // animation.
  type.Method("GetCurrentAnimation", &SkeletonFigure::CurrentAnimation, Defaults(0));
  type.Method("HasAnimation", &SkeletonFigure::HasAnimation);
  type.Method("ClearTracks", &SkeletonFigure::ClearTracks);
  type.Method("Step", &SkeletonFigure::Step);
  type.Method("GetBonePosition", &SkeletonFigure::BonePosition);
}

}  // namespace Runtime
