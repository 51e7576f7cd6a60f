#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/render/drawable.h"
#include "runtime/toolkit/canvas/widget.h"

namespace Runtime {

class CanvasMesh;

// Overlay is drawn over all cameras. Camera fills the view of one camera at a distance, and is an overlay while it has
// none. World stays where its transform puts it, for every camera that sees its layer.
enum class CanvasMode { Overlay, Camera, World };

// Draws the graphics below it, parents before children and siblings in order.
//
// The outermost canvas is the root, whose mode, camera and scale hold for all inside it. A nested one is drawn in its
// place, unless it overrides sorting: then it is sorted by itself, and no mask above it applies. Disabling a canvas
// hides what it holds, except for enabled canvases that override sorting.
class Canvas final : public Widget, private Drawable {
 public:
  // The vertex channels that reach shaders only when asked for.
  static constexpr int kUv1 = 1;
  static constexpr int kUv2 = 2;

  Canvas();
  ~Canvas() override;

  // Brings layout, meshes and batches up to date now, as each frame does before it is drawn.
  static void ForceUpdateCanvases();

  // The nearest enabled one at or above an object.
  static Handle<Canvas> At(const Transform* place);

  Handle<Canvas> RootCanvas() const;
  bool IsRootCanvas() const { return RootCanvas()->Id() == Id(); }
  // Itself or the nearest above it that is sorted by itself.
  Handle<Canvas> SortingCanvas() const;

  // These four answer for the root, and are set for when this one is the root.
  CanvasMode Mode() const { return RootCanvas()->m_Mode; }
  void SetMode(CanvasMode mode);
  Handle<Camera> WorldCamera() const { return RootCanvas()->m_Camera; }
  void SetWorldCamera(Handle<Camera> camera);
  float PlaneDistance() const { return RootCanvas()->m_PlaneDistance; }
  void SetPlaneDistance(float distance);
  // Pixels of the screen to one unit of the canvas. A scaler sets it.
  float ScaleFactor() const { return RootCanvas()->m_ScaleFactor; }
  void SetScaleFactor(float factor);
  // What turns points of the screen into its world: false for an overlay.
  Handle<Camera> EventCamera() const;

  bool OverridesSorting() const { return m_OverrideSorting; }
  void SetOverrideSorting(bool overrides);
  bool IsSortedByItself() const { return m_OverrideSorting || IsRootCanvas(); }
  // These answer for the sorting canvas.
  int SortingOrder() const { return SortingCanvas()->m_SortingOrder; }
  void SetSortingOrder(int order) { m_SortingOrder = order; }
  int SortingLayerId() const;
  const std::string& SortingLayerName() const { return SortingCanvas()->m_SortingLayer; }
  void SetSortingLayerName(std::string name) { m_SortingLayer = std::move(name); }
  // Of two canvases that sort alike, the one with the greater number is in front.
  uint64_t EnableSerial() const { return m_EnableSerial; }

  // A set of kUv1 and kUv2, for the graphics that it holds at any depth.
  int ExtraChannels() const { return m_ExtraChannels; }
  void SetExtraChannels(int channels);

  // Gives a root the size and the scale of its screen or camera, without waiting for the frame's update.
  void Fit();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnParentChanged() override;

 private:
  REFLECTED(Canvas);

  // What a fit and a batching depended on. An overlay's fit depends on the screen and the scene alone, and the batches
  // on the scene alone: while neither has changed since, doing either again would change nothing.
  struct Seen {
    uint64_t sceneVersion = 0;
    Vector2 screen;

    bool operator==(const Seen&) const = default;
  };
  static Seen Now();

  bool IsOverlay() const;
  void FitIfChanged();
  void FitToScreen();
  void FitToCamera(const Camera& camera);
  void ScaleFor(Vector2 pixels);
  void ApplyScaleFactor(float factor);
  void Place(Vector3 position, Quaternion rotation, float scale, Vector2 size);
  void RefreshGraphics();
  void RefreshMesh();
  void Submit(DrawQueue& queue) override;

  CanvasMode m_Mode = CanvasMode::Overlay;
  Handle<Camera> m_Camera;
  float m_PlaneDistance = 100;
  float m_ScaleFactor = 1;
  bool m_OverrideSorting = false;
  int m_SortingOrder = 0;
  std::string m_SortingLayer = "Default";
  int m_ExtraChannels = 0;

  uint64_t m_EnableSerial = 0;
  std::optional<Seen> m_Fitted;
  std::optional<uint64_t> m_Batched;
  std::unique_ptr<CanvasMesh> m_Mesh;
};

}  // namespace Runtime
