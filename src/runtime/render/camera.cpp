/*
 * Keeps the list of enabled cameras, sorts it by depth on request, and converts points between
 * world, viewport and screen. PixelArea is the base of the rest: the default aspect comes from it,
 * and the projection and the conversions use one or both. Viewport coordinates are the middle step
 * between world and screen. The end of the code registers the settings and methods for reflection.
 */
#include "runtime/render/camera.h"

#include "runtime/core/scoped.h"
#include "runtime/os/screen.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/render_pipeline.h"
#include "runtime/render/render_texture.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

namespace Runtime {
namespace {

// Cameras are appended as they are enabled, and the list is in order of depth only after a call of
// All.
std::vector<Handle<Camera>>& Enabled() { return Immortal<std::vector<Handle<Camera>>, Camera>(); }

// The camera into whose target and viewport a stacked one draws.
const Camera* BaseOf(const Camera& camera) {
  if (camera.Role() != CameraRole::Stacked) return nullptr;
  for (const auto& base : Enabled()) {
    if (!base || base->Role() != CameraRole::Base) continue;
    // When several bases hold the camera, the first in the list wins. Only cameras of the role
    // Base get here, so the call that PixelArea makes on the result goes no deeper.
    if (std::ranges::count(base->Stack(), &camera, &Handle<Camera>::Get) > 0) return base.Get();
  }
  return nullptr;
}

// A view without width or height puts everything in its middle.
float Share(float part, float whole) { return whole == 0 ? 0 : part / whole; }

}  // namespace

// Returns the list itself, not a copy. Enabling or disabling a camera while looping over it can
// invalidate the loop's iterators.
const std::vector<Handle<Camera>>& Camera::All() {
  // Sorted here because a clip may animate the depth. By insertion, which is stable and allocates nothing.
  std::vector<Handle<Camera>>& cameras = Enabled();
  for (size_t next = 1; next < cameras.size(); ++next) {
    // The strict comparison keeps cameras of equal depth in their order. Depths of 0, 2, 1 take a
    // single swap.
    for (size_t i = next; i > 0 && cameras[i]->m_Depth < cameras[i - 1]->m_Depth; --i)
      std::swap(cameras[i], cameras[i - 1]);
  }
  return cameras;
}

Handle<Camera> Camera::Main() {
  for (const auto& camera : All()) {
    if (camera->GetGameObject()->Tag() == "MainCamera") return camera;
  }
  return nullptr;
}

void Camera::OnEnable() { Enabled().emplace_back(this); }

void Camera::OnDisable() { std::erase(Enabled(), Handle(this)); }

float Camera::Aspect() const {
  const Rect area = PixelArea();
  // An aspect that was set wins over the viewport's. An empty area counts as square, which avoids
  // dividing by zero.
  return m_Aspect.value_or(area.IsEmpty() ? 1 : area.width / area.height);
}

float Camera::ViewHeightAt(float distance) const {
  // Half the angle gives half the height, hence the 2. At 60 degrees and a distance of 10 this is
  // 2 * 10 * tan(30°), about 11.5. An orthographic size of 5 gives 10 at any distance.
  return 2 * (m_Orthographic ? m_OrthographicSize : distance * std::tan(m_FieldOfView * Maths::Deg2Rad / 2));
}

Rect Camera::PixelArea() const {
  // A stacked camera that no enabled base holds falls through to its own target and viewport.
  if (const Camera* base = BaseOf(*this)) return base->PixelArea();
  const Vector2 size = m_TargetTexture ? m_TargetTexture->Size() : Screen::Size();
  const Rect visible = m_Viewport.Intersection({0, 0, 1, 1});
  // Rounds the edges, not the size, so that viewports which share an edge leave no gap and do not
  // overlap. On a target 1001 pixels wide, two halves meet at 500.5, which becomes 500 for both,
  // and are 500 and 501 wide.
  const auto snapped = [&](Vector2 corner) {
    return Vector2(RoundHalfEven(corner.x * size.x), RoundHalfEven(corner.y * size.y));
  };
  return Rect::FromMinMax(snapped(visible.Min()), snapped(visible.Max()));
}

// The edges are whole already, so the rounding only makes the float an int.
int Camera::PixelWidth() const { return RoundToInt(PixelArea().width); }

int Camera::PixelHeight() const { return RoundToInt(PixelArea().height); }

Matrix4 Camera::WorldToView() const {
  const Transform& transform = *GetTransform();
  // The inverse of the camera's placement: first move its position to the origin, then undo its
  // rotation. Scale is never read, so a scaled parent does not distort the view.
  return Matrix4::Rotate(transform.Rotation().Inverse()) * Matrix4::Translate(-transform.Position());
}

Matrix4 Camera::Projection() const {
  if (!m_Orthographic) return Matrix4::Perspective(m_FieldOfView, Aspect(), m_NearClip, m_FarClip);
  // The size is half the height, so a size of 5 with an aspect of 2 spans -10 to 10 across.
  const float halfWidth = m_OrthographicSize * Aspect();
  return Matrix4::Ortho(-halfWidth, halfWidth, -m_OrthographicSize, m_OrthographicSize, m_NearClip, m_FarClip);
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
  const Vector3 view = GetTransform()->Rotation().Inverse() * (point - GetTransform()->Position());
  // Dividing by the view's height at the point's own distance gives the perspective. With 90
  // degrees and a distance of 10 the height is 20, so a point 5 above the axis lands at 0.75.
  // Behind a perspective camera the height is negative and the result is mirrored, so callers
  // should look at the sign of z.
  const float height = ViewHeightAt(view.z);
  return {0.5f + Share(view.x, height * Aspect()), 0.5f + Share(view.y, height), view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
  // Undoes WorldToViewportPoint and needs z as the distance. In perspective a z of 0 gives the
  // camera's own position, whatever x and y are.
  const float height = ViewHeightAt(point.z);
  const Vector3 view{(point.x - 0.5f) * height * Aspect(), (point.y - 0.5f) * height, point.z};
  return GetTransform()->Position() + GetTransform()->Rotation() * view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 point) const { return ViewportToScreenPoint(WorldToViewportPoint(point)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 point) const { return ViewportToWorldPoint(ScreenToViewportPoint(point)); }

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
  const Rect area = PixelArea();
  // Takes off the area's corner first, since screen points count from the target's corner. In an
  // area from 500 with a width of 1000, x = 750 becomes 0.25. An area without width or height
  // gives 0.
  return {Share(point.x - area.x, area.width), Share(point.y - area.y, area.height), point.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
  const Rect area = PixelArea();
  return {area.Position() + point.Xy() * area.Size(), point.z};
}

Ray Camera::ViewportPointToRay(Vector3 point) const {
  // How far the ray moves sideways for each unit forward, which is why it pairs with a z of 1
  // below. At 90 degrees the top edge gives 0.5 * 2 = 1, a slope of 45 degrees. Orthographic rays
  // are parallel, so theirs is 0.
  const Vector2 spread =
      (point.Xy() - Vector2(0.5f, 0.5f)) * Vector2(Aspect(), 1) * (m_Orthographic ? 0 : ViewHeightAt(1));
  return {ViewportToWorldPoint({point.Xy(), m_NearClip}), GetTransform()->Rotation() * Vector3(spread, 1)};
}

Ray Camera::ScreenPointToRay(Vector3 point) const { return ViewportPointToRay(ScreenToViewportPoint(point)); }

void Camera::Render() { RenderPipeline::DrawCamera(*this); }

REFLECT_ENUM(ClearMode, SolidColor, DepthOnly, Nothing)
REFLECT_ENUM(CameraRole, Base, Stacked)
REFLECT_ENUM(Antialiasing, None, Fast)

REFLECT(Camera, type) {
  // Registers one member under two names: the saved one, by which stored data refers to it, and
  // the one shown to users of the type.
  const auto setting = [&](std::string_view saved, std::string_view shown, auto member) {
    type.Saved(saved, member);
    type.Field(shown, member);
  };
  setting("m_Orthographic", "Orthographic", &Camera::m_Orthographic);
  setting("m_OrthographicSize", "OrthographicSize", &Camera::m_OrthographicSize);
  setting("m_FieldOfView", "FieldOfView", &Camera::m_FieldOfView);
  setting("m_NearClip", "NearClip", &Camera::m_NearClip);
  setting("m_FarClip", "FarClip", &Camera::m_FarClip);
  setting("m_Depth", "Depth", &Camera::m_Depth);
  setting("m_ClearMode", "ClearMode", &Camera::m_ClearMode);
  setting("m_BackgroundColor", "BackgroundColor", &Camera::m_BackgroundColor);
  setting("m_CullingMask", "CullingMask", &Camera::m_CullingMask);
  setting("m_TargetTexture", "TargetTexture", &Camera::m_TargetTexture);
  setting("m_Viewport", "Viewport", &Camera::m_Viewport);
  setting("m_Role", "Role", &Camera::m_Role);
  setting("m_Stack", "Stack", &Camera::m_Stack);
  setting("m_PostProcessing", "PostProcessing", &Camera::m_PostProcessing);
  setting("m_RequiresDepthTexture", "RequiresDepthTexture", &Camera::m_RequiresDepthTexture);
  setting("m_RequiresColorTexture", "RequiresColorTexture", &Camera::m_RequiresColorTexture);
  setting("m_Antialiasing", "Antialiasing", &Camera::m_Antialiasing);
  type.StaticProperty("Main", &Camera::Main);
  // A property, not a setting, because the getter falls back to the viewport's aspect. m_Aspect is
  // not registered as saved.
  type.Property("Aspect", &Camera::Aspect, &Camera::SetAspect);
  type.Property("PixelWidth", &Camera::PixelWidth);
  type.Property("PixelHeight", &Camera::PixelHeight);
  type.Method("ResetAspect", &Camera::ResetAspect);
  type.Method("WorldToViewportPoint", &Camera::WorldToViewportPoint);
  type.Method("ViewportToWorldPoint", &Camera::ViewportToWorldPoint);
  type.Method("WorldToScreenPoint", &Camera::WorldToScreenPoint);
  type.Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint);
  type.Method("ScreenToViewportPoint", &Camera::ScreenToViewportPoint);
  type.Method("ViewportToScreenPoint", &Camera::ViewportToScreenPoint);
  type.Method("ViewportPointToRay", &Camera::ViewportPointToRay);
  type.Method("ScreenPointToRay", &Camera::ScreenPointToRay);
  type.Method("Render", &Camera::Render);
}

}  // namespace Runtime
