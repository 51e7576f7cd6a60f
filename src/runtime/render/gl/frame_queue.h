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
  void Add(GeometryBuffer& geometry, std::span<const Batch> batches, const Matrix4& toWorld) override;
  void Add(std::span<const Vertex> vertices, std::span<const uint32_t> indices, const DrawState& state,
           const Matrix4& toWorld) override;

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
  };

  struct Command {
    GeometryBuffer* geometry;
    Batch batch;
    uint32_t matrix;
  };

  Node& AddNode(const DrawOrder& order, uint32_t parent);
  uint32_t GroupAround(const Transform* place);
  void AddCommand(const Command& command);
  void Arrange();
  std::span<const Node> ChildrenOf(uint32_t parent) const;
  void Emit(const Node& node);
  void Emit(const Command& command);
  void Draw(Painter& painter, std::span<const Command> calls);

  Handle<Camera> m_Camera;
  unsigned m_CullingMask = 0;
  Vector3 m_Eye;
  Vector3 m_Forward;

  std::vector<Node> m_Nodes;
  std::vector<Command> m_Commands;
  std::vector<Matrix4> m_Matrices;  // the first is the identity
  uint64_t m_Collection = 0;

  // Copied geometry: its indices as they came, and its vertices with those indices in the order of drawing.
  std::vector<uint32_t> m_LooseIndices;
  GeometryBuffer m_Stream;

  std::vector<Command> m_Calls;
  size_t m_OpaqueCalls = 0;
};

}  // namespace Runtime
