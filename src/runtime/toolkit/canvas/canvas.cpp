/*
 * Fits root canvases to the screen or to a camera, and hands their batched geometry to the draw
 * queue. Each update fits the enabled canvases, rebuilds layout, refreshes the graphics' meshes
 * and then the canvas meshes, in that order, as each step may change what the next one reads.
 * Scene versions remembered from the last fit and the last batching let an idle canvas skip the
 * work. Setters that affect the fit run it at once, and Submit later draws only what the update
 * has left in the mesh.
 */
#include "runtime/toolkit/canvas/canvas.h"

#include "runtime/core/scoped.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/sorting_layers.h"
#include "runtime/scene/loop_hook.h"
#include "runtime/toolkit/canvas/canvas_mesh.h"
#include "runtime/toolkit/canvas/canvas_scaler.h"
#include "runtime/toolkit/graphics/graphic.h"
#include "runtime/toolkit/layout/layout.h"

namespace Runtime {
namespace {

constexpr float kMinScaleFactor = 0.01f;
constexpr float kMaxScaleFactor = 100;

std::vector<Handle<Canvas>>& EnabledCanvases() { return Immortal<std::vector<Handle<Canvas>>>(); }

const LoopHook kUpdate{Phase::Layout, Canvas::ForceUpdateCanvases};

}  // namespace

Canvas::Canvas() : m_Mesh(std::make_unique<CanvasMesh>()) {}
Canvas::~Canvas() = default;

void Canvas::ForceUpdateCanvases() {
  // By index: fitting runs hooks, which may enable and disable canvases.
  const auto& canvases = EnabledCanvases();
  for (size_t i = 0; i < canvases.size(); ++i) canvases[i]->FitIfChanged();
  Layout::RebuildDirty();
  Graphic::RefreshMeshes();
  for (const auto& canvas : canvases) canvas->RefreshMesh();
  // RefreshMesh reads the recolored ranges for each canvas, so they are dropped only after the
  // last one.
  Graphic::ForgetRecolored();
}

Handle<Canvas> Canvas::At(const Transform* place) {
  for (; place; place = place->Parent().Get()) {
    if (Canvas* canvas = FindEnabled<Canvas>(*place->GetGameObject())) return canvas;
  }
  return nullptr;
}

// Walks on to the top, so the last canvas found wins. Unlike At, it does not ask whether a canvas
// is enabled.
Handle<Canvas> Canvas::RootCanvas() const {
  Handle<Canvas> root = const_cast<Canvas*>(this);
  for (Handle<Transform> place = GetTransform()->Parent(); place; place = place->Parent()) {
    if (const auto canvas = place->GetComponent<Canvas>()) root = canvas;
  }
  return root;
}

Handle<Canvas> Canvas::SortingCanvas() const {
  for (Handle<Transform> place = GetTransform(); place; place = place->Parent()) {
    const auto canvas = place->GetComponent<Canvas>();
    if (canvas && canvas->m_OverrideSorting) return canvas;
  }
  return RootCanvas();
}

void Canvas::SetMode(CanvasMode mode) {
  if (Assign(m_Mode, mode)) Fit();
}

void Canvas::SetWorldCamera(Handle<Camera> camera) {
  if (Assign(m_Camera, camera)) Fit();
}

void Canvas::SetPlaneDistance(float distance) {
  if (Assign(m_PlaneDistance, distance)) Fit();
}

// An enabled scaler has the last word: when this root fills a screen or a camera, the fit replaces
// the factor with the scaler's. A World canvas is not fitted and keeps the one given.
void Canvas::SetScaleFactor(float factor) {
  ApplyScaleFactor(factor);
  Fit();
}

// A World root without a camera of its own falls back to the main one.
Handle<Camera> Canvas::EventCamera() const {
  const Handle<Canvas> root = RootCanvas();
  if (root->IsOverlay()) return nullptr;
  return root->m_Camera ? root->m_Camera : Camera::Main();
}

void Canvas::SetOverrideSorting(bool overrides) {
  if (Assign(m_OverrideSorting, overrides)) Redraw();
}

int Canvas::SortingLayerId() const { return SortingLayers::IdOf(SortingLayerName()); }

void Canvas::SetExtraChannels(int channels) {
  if (Assign(m_ExtraChannels, channels)) Redraw();
}

bool Canvas::IsOverlay() const { return m_Mode == CanvasMode::Overlay || (m_Mode == CanvasMode::Camera && !m_Camera); }

Canvas::Seen Canvas::Now() { return {Transform::SceneVersion(), Screen::Size()}; }

void Canvas::Fit() {
  // Otherwise FitIfChanged could take an earlier fit to the same scene and screen as still good
  // and return.
  m_Fitted.reset();
  FitIfChanged();
}

// A camera's view may change without a change to the scene, so a canvas that fills one fits in every frame.
void Canvas::FitIfChanged() {
  if (m_Mode == CanvasMode::World || !IsActiveAndEnabled() || (m_Fitted && *m_Fitted == Now())) return;
  m_Fitted.reset();
  if (!IsRootCanvas()) return;
  if (IsOverlay()) {
    FitToScreen();
    // Read after the fit, so that changes the fit itself made to the scene do not call for another
    // in the next frame. The camera branch leaves m_Fitted empty, which is what makes it run every
    // time.
    m_Fitted = Now();
  } else {
    FitToCamera(*m_Camera);
  }
}

// World units are pixels here. A screen of 1920 by 1080 at factor 2 gives a canvas of 960 by 540
// units, scaled by 2 and centred at (960, 540).
void Canvas::FitToScreen() {
  ScaleFor(Screen::Size());
  Place(Screen::Size() / 2, {}, m_ScaleFactor, Screen::Size() / m_ScaleFactor);
}

// The scale makes the canvas as high as the view at the plane's distance. With 1080 pixels, factor
// 2 and a view 27 units high, the canvas is 540 units high and its scale is 27 / 540 = 0.05. A
// view without height is left alone, as it would lead to a division by zero.
void Canvas::FitToCamera(const Camera& camera) {
  const Transform& eye = *camera.GetTransform();
  const Vector2 pixels = camera.PixelArea().Size();
  // Following a camera that it carries would never end.
  if (!(pixels.y > 0) || eye.IsChildOf(*GetTransform())) return;
  ScaleFor(pixels);
  const Vector2 size = pixels / m_ScaleFactor;
  Place(eye.Position() + eye.Rotation() * Vector3(0, 0, m_PlaneDistance), eye.Rotation(),
        camera.ViewHeightAt(m_PlaneDistance) / size.y, size);
}

void Canvas::ScaleFor(Vector2 pixels) {
  const auto* scaler = FindEnabled<CanvasScaler>(*GetGameObject());
  ApplyScaleFactor(scaler ? scaler->FactorFor(pixels) : m_ScaleFactor);
}

// The factor is a divisor in both fits, so it must stay above zero. NaN would pass through a clamp
// and becomes 1 instead.
void Canvas::ApplyScaleFactor(float factor) {
  if (Assign(m_ScaleFactor, std::isnan(factor) ? 1 : Maths::Clamp(factor, kMinScaleFactor, kMaxScaleFactor))) {
    RefreshGraphics();
  }
}

// Position, rotation and scale are meant in world space. The parent's scale is divided out: a
// wanted 2 under a parent scaled by 4 becomes a local 0.5, and an outer scale of 0 is passed over.
// With both anchors in one point the size delta is the whole size, and the middle pivot makes
// `position` the centre.
void Canvas::Place(Vector3 position, Quaternion rotation, float scale, Vector2 size) {
  RectTransform& rect = *GetRectTransform();
  const Handle<Transform> parent = rect.Parent();
  const Vector3 outerScale = parent ? parent->WorldScale() : Vector3::One();
  const auto within = [&](float outer) { return outer == 0 ? scale : scale / outer; };
  rect.SetAnchorMin({});
  rect.SetAnchorMax({});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(size);
  rect.SetLocalScale({within(outerScale.x), within(outerScale.y), within(outerScale.z)});
  rect.SetRotation(rotation);
  rect.SetPosition(position);
}

// Labels draw their glyphs at the size they have on the screen.
void Canvas::RefreshGraphics() {
  for (const auto& graphic : GetComponentsInChildren<Graphic>()) graphic->SetVerticesDirty();
}

void Canvas::RefreshMesh() {
  // In an unchanged scene the vertices are still in place, so new colors are written over the old
  // ones without batching again.
  if (m_Batched == Transform::SceneVersion()) {
    for (const auto& [graphic, first, end] : Graphic::Recolored()) {
      if (graphic) m_Mesh->Recolor(*graphic, first, end);
    }
    return;
  }
  if (IsSortedByItself()) {
    m_Mesh->Refresh(*this);
  } else {
    // The graphics of such a canvas are drawn with the canvas around it. Without batches, Submit
    // leaves it out.
    m_Mesh->Clear();
  }
  m_Batched = Transform::SceneVersion();
}

void Canvas::Submit(DrawQueue& queue) {
  if (m_Mesh->Batches().empty()) return;
  const Canvas& root = *RootCanvas();
  const Handle<Camera> camera = queue.GetCamera();
  const bool faces = root.m_Mode == CanvasMode::World || camera == root.m_Camera;
  // An overlay is drawn only in the pass that has no camera. Other canvases need a camera that
  // they face and that sees their layer; a root in Camera mode faces its own alone.
  if (root.IsOverlay() ? bool(camera) : !(faces && queue.Sees(GetGameObject()->Layer()))) return;

  // The root's position, so that nested canvases which sort alike keep their order wherever they move.
  queue.Begin({.sortingLayer = SortingLayerId(), .order = m_SortingOrder, .position = root.GetTransform()->Position()});
  queue.Add(m_Mesh->Buffer(), m_Mesh->Batches(), GetTransform()->LocalToWorld());
}

void Canvas::OnEnable() {
  static uint64_t s_Enables = 0;
  m_EnableSerial = ++s_Enables;
  EnabledCanvases().emplace_back(this);
  SetDrawn(true);
  Redraw();
  RefreshGraphics();
  Fit();
}

void Canvas::OnDisable() {
  std::erase(EnabledCanvases(), Handle<Canvas>(this));
  SetDrawn(false);
  Redraw();
}

// A new parent may make a root of a nested canvas or the reverse, and changes the outer scale that
// Place divides by.
void Canvas::OnParentChanged() { Fit(); }

REFLECT_ENUM(CanvasMode, Overlay, Camera, World)

REFLECT(Canvas, type) {
  // Saved entries point at the fields themselves, while the properties below go through the
  // setters, which refit or redraw.
  type.Saved("m_Mode", &Canvas::m_Mode);
  type.Saved("m_Camera", &Canvas::m_Camera);
  type.Saved("m_PlaneDistance", &Canvas::m_PlaneDistance);
  type.Saved("m_ScaleFactor", &Canvas::m_ScaleFactor);
  type.Saved("m_OverrideSorting", &Canvas::m_OverrideSorting);
  type.Saved("m_SortingOrder", &Canvas::m_SortingOrder);
  type.Saved("m_SortingLayer", &Canvas::m_SortingLayer);
  type.Saved("m_ExtraChannels", &Canvas::m_ExtraChannels);
  type.Constant("Uv1", Canvas::kUv1);
  type.Constant("Uv2", Canvas::kUv2);
  type.Static("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases);
  type.Property("RootCanvas", &Canvas::RootCanvas);
  type.Property("IsRootCanvas", &Canvas::IsRootCanvas);
  type.Property("Mode", &Canvas::Mode, &Canvas::SetMode);
  type.Property("WorldCamera", &Canvas::WorldCamera, &Canvas::SetWorldCamera);
  type.Property("PlaneDistance", &Canvas::PlaneDistance, &Canvas::SetPlaneDistance);
  type.Property("ScaleFactor", &Canvas::ScaleFactor, &Canvas::SetScaleFactor);
  type.Property("OverrideSorting", &Canvas::OverridesSorting, &Canvas::SetOverrideSorting);
  type.Property("SortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder);
  type.Property("SortingLayerName", &Canvas::SortingLayerName, &Canvas::SetSortingLayerName);
  type.Property("ExtraChannels", &Canvas::ExtraChannels, &Canvas::SetExtraChannels);
}

}  // namespace Runtime
