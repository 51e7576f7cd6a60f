#pragma once

#include <optional>
#include <vector>

#include "runtime/core/maths/color.h"
#include "runtime/core/maths/matrix.h"
#include "runtime/core/maths/shapes.h"
#include "runtime/scene/behaviour.h"

namespace Runtime {

class RenderTexture;

// The stencil buffer is cleared in every mode.
enum class ClearMode { SolidColor, DepthOnly, Nothing };

// A base camera is drawn by its depth. A stacked one is drawn only by the base cameras that have it in their stack,
// into their target and viewport, and never clears the colour.
enum class CameraRole { Base, Stacked };

enum class Antialiasing { None, Fast };

// Looks along its object's z axis, ignoring scale, and draws the layers of its culling mask on the screen or into a
// texture. A screen point is in pixels of that target, with the distance in front of the camera as its z.
class Camera final : public Behaviour {
 public:
  // The enabled cameras, by depth.
  static const std::vector<Handle<Camera>>& All();
  // The first of them whose object has the tag "MainCamera".
  static Handle<Camera> Main();

  bool IsOrthographic() const { return m_Orthographic; }
  void SetOrthographic(bool orthographic) { m_Orthographic = orthographic; }
  // Half the height of the view, in world units.
  float OrthographicSize() const { return m_OrthographicSize; }
  void SetOrthographicSize(float size) { m_OrthographicSize = size; }
  // Vertical, in degrees.
  float FieldOfView() const { return m_FieldOfView; }
  void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
  float NearClip() const { return m_NearClip; }
  void SetNearClip(float distance) { m_NearClip = distance; }
  float FarClip() const { return m_FarClip; }
  void SetFarClip(float distance) { m_FarClip = distance; }
  // That of the viewport, until one is set.
  float Aspect() const;
  void SetAspect(float aspect) { m_Aspect = aspect; }
  void ResetAspect() { m_Aspect.reset(); }
  // The height of the view at that distance, in world units.
  float ViewHeightAt(float distance) const;

  float Depth() const { return m_Depth; }
  void SetDepth(float depth) { m_Depth = depth; }
  ClearMode GetClearMode() const { return m_ClearMode; }
  void SetClearMode(ClearMode mode) { m_ClearMode = mode; }
  Color BackgroundColor() const { return m_BackgroundColor; }
  void SetBackgroundColor(Color color) { m_BackgroundColor = color; }
  int CullingMask() const { return m_CullingMask; }
  void SetCullingMask(int mask) { m_CullingMask = mask; }

  // False for the screen.
  Handle<RenderTexture> TargetTexture() const { return m_TargetTexture; }
  void SetTargetTexture(Handle<RenderTexture> texture) { m_TargetTexture = texture; }
  // As fractions of the target, and in its pixels.
  Rect Viewport() const { return m_Viewport; }
  void SetViewport(Rect viewport) { m_Viewport = viewport; }
  Rect PixelArea() const;
  int PixelWidth() const;
  int PixelHeight() const;

  CameraRole Role() const { return m_Role; }
  void SetRole(CameraRole role) { m_Role = role; }
  // Drawn after this one, in order. Those that are disabled or gone are passed over.
  std::vector<Handle<Camera>>& Stack() { return m_Stack; }

  // Whether the passes queued at the post-processing stage run.
  bool RendersPostProcessing() const { return m_PostProcessing; }
  void SetRendersPostProcessing(bool renders) { m_PostProcessing = renders; }
  // Whether shaders get what the opaque draws left, as "_CameraDepthTexture" and "_CameraOpaqueTexture".
  bool RequiresDepthTexture() const { return m_RequiresDepthTexture; }
  void SetRequiresDepthTexture(bool required) { m_RequiresDepthTexture = required; }
  bool RequiresColorTexture() const { return m_RequiresColorTexture; }
  void SetRequiresColorTexture(bool required) { m_RequiresColorTexture = required; }
  Antialiasing GetAntialiasing() const { return m_Antialiasing; }
  void SetAntialiasing(Antialiasing antialiasing) { m_Antialiasing = antialiasing; }

  Matrix4 WorldToView() const;
  Matrix4 Projection() const;
  Vector3 WorldToViewportPoint(Vector3 point) const;
  Vector3 ViewportToWorldPoint(Vector3 point) const;
  Vector3 WorldToScreenPoint(Vector3 point) const;
  Vector3 ScreenToWorldPoint(Vector3 point) const;
  Vector3 ScreenToViewportPoint(Vector3 point) const;
  Vector3 ViewportToScreenPoint(Vector3 point) const;
  // From the near plane outward. The point's z is ignored.
  Ray ViewportPointToRay(Vector3 point) const;
  Ray ScreenPointToRay(Vector3 point) const;

  // Draws it and its stack now, even when it is disabled.
  void Render();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  REFLECTED(Camera);

  bool m_Orthographic = false;
  float m_OrthographicSize = 5;
  float m_FieldOfView = 60;
  float m_NearClip = 0.3f;
  float m_FarClip = 1000;
  std::optional<float> m_Aspect;
  float m_Depth = 0;
  ClearMode m_ClearMode = ClearMode::SolidColor;
  Color m_BackgroundColor{0, 0, 0, 1};
  int m_CullingMask = ~0;
  Handle<RenderTexture> m_TargetTexture;
  Rect m_Viewport{0, 0, 1, 1};
  CameraRole m_Role = CameraRole::Base;
  std::vector<Handle<Camera>> m_Stack;
  bool m_PostProcessing = false;
  bool m_RequiresDepthTexture = false;
  bool m_RequiresColorTexture = false;
  Antialiasing m_Antialiasing = Antialiasing::None;
};

}  // namespace Runtime
