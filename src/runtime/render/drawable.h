#pragma once

#include <optional>
#include <span>
#include <tuple>

#include "runtime/core/handle.h"
#include "runtime/core/maths/matrix.h"
#include "runtime/render/geometry.h"
#include "runtime/render/shader.h"

namespace Runtime {

class Camera;
class Material;
class Texture;
class Transform;

// Masking by depth of nesting. The stencil buffer starts at 0, and a draw touches only the pixels where it holds
// `depth`. A mask at depth n is drawn with Push, what it masks with Test at n + 1, and the mask again with Pop at n
// + 1. Push and Pop leave transparent pixels alone.
struct Stencil {
  enum class Mode : uint8_t { Off, Test, Push, Pop };

  Mode mode = Mode::Off;
  uint8_t depth = 0;
  bool writesColor = true;

  bool operator==(const Stencil&) const = default;
};

// How triangles are drawn. Those with equal states can share a draw call.
struct DrawState {
  Handle<Material> material;  // false: the default sprite material
  Handle<Texture> texture;    // "_MainTex"; false: the material's own, or white
  std::optional<Rect> clip;   // in the space of the vertices
  Stencil stencil;
  const PropertyBlock* properties = nullptr;  // over the material's values; must stay until the frame is drawn
  bool whiteVertices = false;                 // every vertex is white: a shader may then leave the colour out

  bool operator==(const DrawState&) const = default;
  // Whether the two can be one draw call, which is then of white vertices only where both are.
  bool JoinsWith(const DrawState& next) const {
    return std::tie(material, texture, clip, stencil, properties) ==
           std::tie(next.material, next.texture, next.clip, next.stencil, next.properties);
  }
  void Join(const DrawState& next) { whiteVertices = whiteVertices && next.whiteVertices; }
};

// A run of a buffer's indices that is one draw call.
struct Batch {
  DrawState state;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

// Where something comes among all that a camera draws: by sorting layer, order, queue, then from far to near.
struct DrawOrder {
  int sortingLayer = 0;  // an id of SortingLayers
  int order = 0;
  int queue = RenderQueue::kTransparent;
  Vector3 position;                  // in the world
  const Transform* place = nullptr;  // the sorting groups at and above it apply
};

// Takes what there is to draw for one camera, or for the overlay. The overlay is drawn on the screen after all
// cameras, with one world unit to a pixel and the origin at the bottom left.
class DrawQueue {
 public:
  // False for the overlay.
  virtual Handle<Camera> GetCamera() const = 0;
  // Whether the camera's culling mask has that object layer. The overlay sees none: what belongs on it asks GetCamera.
  virtual bool Sees(int layer) const = 0;

  // Starts an item. What is added to it is drawn together, in the order it was added.
  virtual void Begin(const DrawOrder& order) = 0;
  // Retained geometry, which costs no allocation and no upload while it is unchanged. The buffer is not copied:
  // it must stay until the frame is drawn.
  virtual void Add(GeometryBuffer& geometry, std::span<const Batch> batches, const Matrix4& toWorld) = 0;
  // Geometry that is copied, moved into the world and merged with the draws next to it that have the same state. For
  // what is small or changes every frame. Its clip rectangle is in world space.
  void Add(std::span<const Vertex> vertices, std::span<const uint32_t> indices, const DrawState& state,
           const Matrix4& toWorld);
  void Add(const Geometry& geometry, const DrawState& state, const Matrix4& toWorld) {
    Add(geometry.vertices, geometry.indices, state, toWorld);
  }
  // The same, written in place: room for `vertexCount` vertices, to be filled in world space before anything else is
  // added, and `indices` into them. Empty when the indices are not whole triangles of those vertices.
  virtual std::span<Vertex> AddInWorld(size_t vertexCount, std::span<const uint32_t> indices,
                                       const DrawState& state) = 0;
  // For vertices without the extra channels.
  virtual std::span<SlimVertex> AddSlimInWorld(size_t vertexCount, std::span<const uint32_t> indices,
                                               const DrawState& state) = 0;

 protected:
  ~DrawQueue() = default;
};

// The base of all that shows: canvases, sprites, meshes, particles. While it is set to be drawn, it is asked once for
// each camera and once for the overlay. Among items that sort alike, the one set to be drawn earlier is drawn first.
class Drawable {
 public:
  // Must only describe: it may neither change the scene nor run scripts.
  virtual void Submit(DrawQueue& queue) = 0;

  // For the renderer.
  static void SubmitAll(DrawQueue& queue);

 protected:
  Drawable() = default;
  Drawable(const Drawable&) = delete;
  virtual ~Drawable() { SetDrawn(false); }

  // Call it from the enable and disable hooks.
  void SetDrawn(bool drawn);

 private:
  std::optional<size_t> m_Slot;
};

}  // namespace Runtime
