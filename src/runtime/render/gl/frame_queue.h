#pragma once

#include <tuple>
#include <vector>

#include "runtime/render/drawable.h"

namespace Runtime {

class FramePrint;
class Painter;
class RenderTexture;

// The draw queue that the pipeline fills, sorts and draws for each camera. It keeps its memory from one use to the
// next.
class FrameQueue final : public DrawQueue {
 public:
  // Asks every drawable, and puts the answers in order. A false camera stands for the overlay.
  void Collect(Handle<Camera> camera);
  void DrawOpaque(Painter& painter) { Draw(painter, std::span(m_Calls).first(m_OpaqueCalls)); }
  void DrawTransparent(Painter& painter) { Draw(painter, std::span(m_Calls).subspan(m_OpaqueCalls)); }
  bool IsEmpty() const { return m_Calls.empty(); }
  // What drawing all of it into `target` would give the driver.
  void Describe(FramePrint& print, const RenderTexture& target, const Matrix4& worldToClip) const;

  Handle<Camera> GetCamera() const override { return m_Camera; }
  bool Sees(int layer) const override { return static_cast<unsigned>(layer) < 32 && (m_CullingMask >> layer & 1); }
  void Begin(const DrawOrder& order) override;
  using DrawQueue::Add;
  void Add(GeometryBuffer& geometry, std::span<const Batch> batches, const Matrix4& toWorld) override;
  std::span<Vertex> AddInWorld(size_t vertexCount, std::span<const uint32_t> indices, const DrawState& state) override;
  std::span<SlimVertex> AddSlimInWorld(size_t vertexCount, std::span<const uint32_t> indices,
                                       const DrawState& state) override;

 private:
  static constexpr uint32_t kNoGroup = 0;

  // An item, or a sorting group, which sorts as one among its siblings.
  struct Node {
    uint32_t parent;
    bool transparent;
    int sortingLayer;
    int order;
    int queue;
    float nearness;
    uint32_t serial;  // from 1; a group's children have it as their parent
    uint32_t firstCommand;
    uint32_t endCommand;
    bool isGroup;

    auto Key() const { return std::tie(parent, transparent, sortingLayer, order, queue, nearness, serial); }
    // Whether an item that follows it comes right after it in any order.
    bool IsTiedWith(const Node& next) const {
      return !isGroup &&
             std::tie(parent, transparent, sortingLayer, order, queue, nearness) ==
                 std::tie(next.parent, next.transparent, next.sortingLayer, next.order, next.queue, next.nearness);
    }
  };

  struct Command {
    GpuGeometry* geometry;
    Batch batch;
    uint32_t matrix;
  };

  // Where indices of copied geometry were added, and where they are drawn from.
  struct StreamRun {
    uint32_t addedAt;
    uint32_t drawnFrom;
    uint32_t count;
  };

  // Copied geometry of one kind of vertex. Its indices are gathered as they came and put in the order of drawing only
  // where sorting changed that; the buffer takes them only when they differ from those it holds, which they seldom do
  // while the same things are drawn.
  template <class Buffer>
  struct Stream {
    Buffer buffer;
    std::vector<uint32_t> indices;
    // The runs of its indices in the order of drawing, and room for the indices in that order.
    std::vector<StreamRun> runs;
    std::vector<uint32_t> sorted;

    uint32_t DrawnCount() const { return runs.empty() ? 0 : runs.back().drawnFrom + runs.back().count; }
    void PutInOrder();
  };

  Node MakeNode(const DrawOrder& order, uint32_t parent) const;
  uint32_t GroupAround(const Transform* place);
  template <class Buffer>
  auto AddCopied(Stream<Buffer>& stream, size_t vertexCount, std::span<const uint32_t> indices, const DrawState& state);
  void AddCommand(const Command& command);
  bool IsCopied(const GpuGeometry* geometry) const { return geometry == &m_Slim.buffer || geometry == &m_Wide.buffer; }
  void Arrange();
  std::span<const Node> ChildrenOf(uint32_t parent) const;
  void Emit(const Node& node);
  void Emit(const Command& command);
  template <class Buffer>
  void EmitCopied(Stream<Buffer>& stream, const Batch& run);
  void Draw(Painter& painter, std::span<const Command> calls);

  Handle<Camera> m_Camera;
  unsigned m_CullingMask = 0;
  Vector3 m_Eye;
  Vector3 m_Forward;

  std::vector<Node> m_Nodes;
  std::vector<Command> m_Commands;
  std::vector<Matrix4> m_Matrices;  // the first is the identity
  uint64_t m_Collection = 0;

  // Most copied geometry needs no extra channels.
  Stream<SlimGeometryBuffer> m_Slim;
  Stream<GeometryBuffer> m_Wide;

  std::vector<Command> m_Calls;
  size_t m_OpaqueCalls = 0;
};

}  // namespace Runtime
