/*
 * Drives a skeleton from the canvas's side. Initialize builds the pose from the model and sizes
 * the rectangle; after that each late update moves the playback on, poses the bones and marks the
 * vertices dirty. OnPopulateMesh turns the current pose into a mesh and refreshes the runs, and
 * the first run decides the texture that MainTexture answers.
 */
#include "runtime/motion/skeletons/skeleton_figure_graphic.h"

#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/time.h"

namespace Runtime {

void SkeletonFigureGraphic::SetModel(Handle<SkeletonModel> model) {
  m_Model = model;
  Initialize(true);
}

// Keeps a pose that is already there unless told to overwrite it. Posing at once gives the bones
// their places before the first Step. With a null model the figure ends up invalid and keeps its
// old size.
void SkeletonFigureGraphic::Initialize(bool overwrite) {
  if (IsValid() && !overwrite) return;
  m_Instance.Build(m_Model);
  m_Instance.Pose();
  SetNativeSize();
  SetAllDirty();
}

// Marking the vertices dirty matters here: OnPopulateMesh then finds no pose and adds nothing.
void SkeletonFigureGraphic::Clear() {
  m_Instance.Clear();
  m_Runs.clear();
  SetVerticesDirty();
}

// Makes the playback if need be. False without a pose, for an unknown name or for a negative
// track.
bool SkeletonFigureGraphic::SetAnimation(int track, const std::string& name, bool loop) {
  const auto& playback = Playback();
  return playback && playback->SetAnimation(track, name, loop);
}

std::string SkeletonFigureGraphic::CurrentAnimation(int track) const {
  const auto& playback = CurrentPlayback();
  const PlaybackEntryPtr entry = playback ? playback->Current(track) : nullptr;
  return entry ? entry->Name() : "";
}

bool SkeletonFigureGraphic::HasAnimation(const std::string& name) const {
  const SkeletonBlueprint* blueprint = m_Instance.Blueprint();
  return blueprint && blueprint->FindAnimation(name);
}

void SkeletonFigureGraphic::Step(float seconds) {
  m_Instance.Advance(seconds);
  m_Instance.Pose();
  SetVerticesDirty();
}

// Before the first mesh there are no runs, so the first part in the file's order that has a sprite
// stands in.
Handle<Texture> SkeletonFigureGraphic::MainTexture() const {
  if (!m_Runs.empty()) return m_Runs.front().texture;
  const SkeletonBlueprint* blueprint = m_Instance.Blueprint();
  if (!blueprint) return nullptr;
  for (const SkeletonBlueprint::Part& part : blueprint->parts) {
    if (part.sprite) return part.sprite->GetTexture();
  }
  return nullptr;
}

void SkeletonFigureGraphic::SetNativeSize() {
  const SkeletonBlueprint* blueprint = m_Instance.Blueprint();
  const Handle<RectTransform> rect = GetRectTransform();
  if (!blueprint || !rect) return;
  rect->SetPivot(blueprint->pivot);
  // A size of 2 by 3 at 100 pixels per unit gives 200 by 300.
  ResizeTo(blueprint->size * m_PixelsPerUnit);
}

void SkeletonFigureGraphic::OnPopulateMesh(Geometry& mesh) {
  const Handle<Texture> before = m_Runs.empty() ? nullptr : m_Runs.front().texture;
  if (const SkeletonPose* pose = m_Instance.CurrentPose()) {
    pose->BuildMesh(mesh, m_Runs, m_PixelsPerUnit, GetColor());
  } else {
    m_Runs.clear();
  }
  const Handle<Texture> after = m_Runs.empty() ? nullptr : m_Runs.front().texture;
  // MainTexture follows the first run, so the material needs renewing only when that run's texture
  // has changed, not on every animated frame.
  if (before != after) SetMaterialDirty();
}

void SkeletonFigureGraphic::Awake() {
  Initialize();
  if (!m_Animation.empty()) SetAnimation(0, m_Animation, m_Loop);
}

void SkeletonFigureGraphic::LateUpdate() {
  if (m_Updating && IsValid()) Step(Time::Delta());
}

// Pose and playback are not saved; Awake makes them again from the model and the animation's name.
REFLECT(SkeletonFigureGraphic, type) {
  type.Saved("m_Model", &SkeletonFigureGraphic::m_Model);
  type.Saved("m_Animation", &SkeletonFigureGraphic::m_Animation);
  type.Saved("m_Loop", &SkeletonFigureGraphic::m_Loop);
  type.Saved("m_PixelsPerUnit", &SkeletonFigureGraphic::m_PixelsPerUnit);
  type.Property("Model", &SkeletonFigureGraphic::Model, &SkeletonFigureGraphic::SetModel);
  type.Property("IsValid", &SkeletonFigureGraphic::IsValid);
  type.Property("TimeScale", &SkeletonFigureGraphic::TimeScale, &SkeletonFigureGraphic::SetTimeScale);
  type.Property("Updating", &SkeletonFigureGraphic::IsUpdating, &SkeletonFigureGraphic::SetUpdating);
  type.Method("Initialize", &SkeletonFigureGraphic::Initialize, Defaults(false));
  type.Method("SetAnimation", &SkeletonFigureGraphic::SetAnimation);
  type.Method("GetCurrentAnimation", &SkeletonFigureGraphic::CurrentAnimation, Defaults(0));
  type.Method("HasAnimation", &SkeletonFigureGraphic::HasAnimation);
  type.Method("Step", &SkeletonFigureGraphic::Step);
}

}  // namespace Runtime
