#include "runtime/render/gl/frame_queue.h"

#include "runtime/core/error.h"
#include "runtime/render/camera.h"
#include "runtime/render/gl/frame_print.h"
#include "runtime/render/gl/painter.h"
#include "runtime/render/renderers/sorting_group.h"
#include "runtime/scene/transform.h"

namespace Runtime {

void FrameQueue::Collect(Handle<Camera> camera) {
  m_Camera = camera;
  m_CullingMask = camera ? camera->CullingMask() : 0;
  m_Eye = camera ? camera->GetTransform()->Position() : Vector3();
  m_Forward = camera ? camera->GetTransform()->Forward() : Vector3();
  ++m_Collection;
  m_Nodes.clear();
  m_Commands.clear();
  m_Matrices.assign(1, Matrix4::Identity());
  m_LooseIndices.clear();
  m_Stream.Edit().Clear();
  Drawable::SubmitAll(*this);
  Arrange();
}

void FrameQueue::Begin(const DrawOrder& order) { AddNode(order, GroupAround(order.place)); }

FrameQueue::Node& FrameQueue::AddNode(const DrawOrder& order, uint32_t parent) {
  const bool transparent = order.queue > RenderQueue::kLastOpaque;
  const float distance = Vector3::Dot(order.position - m_Eye, m_Forward);
  const float nearness = std::isnan(distance) ? 0 : transparent ? -distance : distance;
  const auto serial = static_cast<uint32_t>(m_Nodes.size() + 1);
  const auto command = static_cast<uint32_t>(m_Commands.size());
  return m_Nodes.emplace_back(parent, transparent, order.sortingLayer, order.order, order.queue, nearness, serial,
                              command, command, false);
}

uint32_t FrameQueue::GroupAround(const Transform* place) {
  SortingGroup* group = SortingGroup::AtOrAbove(place);
  if (!group) return kNoGroup;
  if (std::exchange(group->m_Collection, m_Collection) != m_Collection) {
    const Transform& own = *group->GetTransform();
    const uint32_t parent = GroupAround(own.Parent().Get());
    Node& node =
        AddNode({group->SortingLayerId(), group->SortingOrder(), RenderQueue::kTransparent, own.Position()}, parent);
    node.isGroup = true;
    group->m_Serial = node.serial;
  }
  return group->m_Serial;
}

void FrameQueue::Add(GeometryBuffer& geometry, std::span<const Batch> batches, const Matrix4& toWorld) {
  const auto matrix = static_cast<uint32_t>(m_Matrices.size());
  m_Matrices.push_back(toWorld);
  for (const Batch& batch : batches) AddCommand({&geometry, batch, matrix});
}

void FrameQueue::Add(std::span<const Vertex> vertices, std::span<const uint32_t> indices, const DrawState& state,
                     const Matrix4& toWorld) {
  if (indices.size() % 3 != 0 || !AreIndicesSound(indices, vertices.size())) return;
  AddCommand(
      {&m_Stream, {state, static_cast<uint32_t>(m_LooseIndices.size()), static_cast<uint32_t>(indices.size())}, 0});
  std::vector<Vertex>& stream = m_Stream.Edit().vertices;
  const auto first = static_cast<uint32_t>(stream.size());
  stream.insert(stream.end(), vertices.begin(), vertices.end());
  for (Vertex& vertex : std::span(stream).subspan(first))
    vertex.position = toWorld.MultiplyPointAffine(vertex.position);
  for (const uint32_t index : indices) m_LooseIndices.push_back(first + index);
}

void FrameQueue::AddCommand(const Command& command) {
  if (m_Nodes.empty()) throw Error("Geometry was added before an item was begun.");
  if (command.batch.indexCount == 0) return;
  m_Commands.push_back(command);
  m_Nodes.back().endCommand = static_cast<uint32_t>(m_Commands.size());
}

void FrameQueue::Arrange() {
  if (!std::ranges::is_sorted(m_Nodes, {}, &Node::Key)) std::ranges::sort(m_Nodes, {}, &Node::Key);
  m_Calls.clear();
  m_OpaqueCalls = 0;
  for (const Node& node : ChildrenOf(kNoGroup)) {
    Emit(node);
    if (!node.transparent) m_OpaqueCalls = m_Calls.size();
  }
}

std::span<const FrameQueue::Node> FrameQueue::ChildrenOf(uint32_t parent) const {
  return std::ranges::equal_range(m_Nodes, parent, {}, &Node::parent);
}

void FrameQueue::Emit(const Node& node) {
  for (uint32_t i = node.firstCommand; i < node.endCommand; ++i) Emit(m_Commands[i]);
  if (!node.isGroup) return;
  for (const Node& child : ChildrenOf(node.serial)) Emit(child);
}

void FrameQueue::Emit(const Command& command) {
  if (command.geometry != &m_Stream) return m_Calls.push_back(command);
  std::vector<uint32_t>& indices = m_Stream.Edit().indices;
  if (m_Calls.empty() || m_Calls.back().geometry != &m_Stream || m_Calls.back().batch.state != command.batch.state) {
    m_Calls.push_back({&m_Stream, {command.batch.state, static_cast<uint32_t>(indices.size()), 0}, 0});
  }
  const auto loose = std::span(m_LooseIndices).subspan(command.batch.firstIndex, command.batch.indexCount);
  indices.insert(indices.end(), loose.begin(), loose.end());
  m_Calls.back().batch.indexCount += command.batch.indexCount;
}

void FrameQueue::Describe(FramePrint& print, const RenderTexture& target, const Matrix4& worldToClip) const {
  // Geometry is often made anew just as it was: only its content tells.
  print.Add(m_OpaqueCalls);
  for (const Command& call : m_Calls) {
    print.Add(call.geometry->ContentDigest());
    print.Add(m_Matrices[call.matrix]);
    Painter::Describe(print, target, worldToClip, call.batch, m_Matrices[call.matrix]);
  }
}

void FrameQueue::Draw(Painter& painter, std::span<const Command> calls) {
  for (const Command& call : calls) painter.Draw(*call.geometry, call.batch, m_Matrices[call.matrix]);
}

}  // namespace Runtime
