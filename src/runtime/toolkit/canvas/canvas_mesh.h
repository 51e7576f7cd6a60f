#pragma once

#include "runtime/toolkit/canvas/batcher.h"

namespace Runtime {

class Canvas;
class Graphic;
struct CanvasNode;

// The meshes of all the graphics that one sorting canvas draws, tinted, faded, masked and batched in the canvas's own
// space. It is built again only when something at or below the canvas has changed. The canvas owns it.
class CanvasMesh {
 public:
  void Refresh(const Canvas& canvas);
  // Takes the colours of some vertices of a graphic's mesh, changed without a change of shape, into those made of them.
  void Recolor(const Graphic& graphic, uint32_t first, uint32_t end);
  void Clear();

  GeometryBuffer& Buffer() { return m_Buffer; }
  std::span<const Batch> Batches() const { return m_Batches; }

 private:
  // What an object takes over from those above it.
  struct Inherited {
    Matrix4 toCanvas;
    float alpha = 1;
    int channels = 0;
    std::optional<Rect> clip;
    uint8_t maskDepth = 0;
  };
  // All that the mesh depends on.
  struct Stamp {
    uint64_t version;
    float alpha;
    int channels;

    bool operator==(const Stamp&) const = default;
  };

  void AddObject(const Transform& place, const CanvasNode& node, const Inherited& inherited);
  void AddChildren(const Transform& place, const CanvasNode& node, Inherited inherited);
  void AddGraphic(const Graphic& graphic, const Inherited& inherited, Stencil stencil);

  // Where the vertices of a graphic went, and how they were tinted.
  struct Placed {
    ObjectId graphic;
    uint32_t first;
    uint32_t count;
    Color tint;
  };

  std::optional<Stamp> m_Stamp;
  Batcher m_Batcher;
  GeometryBuffer m_Buffer;
  std::vector<Batch> m_Batches;
  std::vector<Placed> m_Placed;
};

}  // namespace Runtime
