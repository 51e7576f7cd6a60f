/*
 * Turns what the drawables submit for one camera into a list of draw calls. Collect resets the
 * lists and lets the drawables submit: Begin opens a node with its sort key, and the Add methods
 * append commands to the last node. Arrange then sorts the nodes and walks them, groups as a tree,
 * into m_Calls. Copied geometry shares two streams whose indices are reordered to follow the
 * calls, so that neighbouring runs can become one call. Describe and Draw read the result until
 * the next Collect.
 */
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
  // Without a camera the mask is 0, so Sees is false for every layer.
  m_CullingMask = camera ? camera->CullingMask() : 0;
  m_Eye = camera ? camera->GetTransform()->Position() : Vector3();
  m_Forward = camera ? camera->GetTransform()->Forward() : Vector3();
  // The new number makes the stamps that sorting groups keep from earlier collections stale, so
  // that GroupAround makes their nodes anew.
  ++m_Collection;
  m_Nodes.clear();
  m_Commands.clear();
  // Entry 0 must be the identity: commands of copied geometry, which is already in world space,
  // refer to it.
  m_Matrices.assign(1, Matrix4::Identity());
  m_Slim.buffer.EditVertices().clear();
  m_Slim.indices.clear();
  m_Wide.buffer.EditVertices().clear();
  m_Wide.indices.clear();
  Drawable::SubmitAll(*this);
  Arrange();
}

// Items that sort alike, one after the other, are drawn in the order they came whatever else is sorted: they share a
// node, which spares the sorting, and their copied geometry one run.
void FrameQueue::Begin(const DrawOrder& order) {
  // GroupAround is evaluated before MakeNode is entered, so the group nodes it adds are counted
  // before this item's serial is taken.
  const Node node = MakeNode(order, GroupAround(order.place));
  if (m_Nodes.empty() || !m_Nodes.back().IsTiedWith(node)) m_Nodes.push_back(node);
}

FrameQueue::Node FrameQueue::MakeNode(const DrawOrder& order, uint32_t parent) const {
  const bool transparent = order.queue > RenderQueue::kLastOpaque;
  const float distance = Vector3::Dot(order.position - m_Eye, m_Forward);
  // NaN would break the strict ordering that sorting needs, so it counts as 0. Opaque items go
  // from near to far. Transparent ones are negated: distances 5 and 2 become -5 and -2, and the
  // farther is drawn first.
  const float nearness = std::isnan(distance) ? 0 : transparent ? -distance : distance;
  // Being unique and last in the key, the serial keeps otherwise equal items in the order they
  // came, though the sort itself is not stable.
  const auto serial = static_cast<uint32_t>(m_Nodes.size() + 1);
  const auto command = static_cast<uint32_t>(m_Commands.size());
  return {parent, transparent, order.sortingLayer, order.order, order.queue, nearness, serial, command, command, false};
}

// Gives the serial of the nearest group around `place`, and makes its node when the group is first
// met in this collection. Outer groups are resolved before emplace_back, so they come earlier in
// the list and cannot invalidate the reference to the new node.
uint32_t FrameQueue::GroupAround(const Transform* place) {
  SortingGroup* group = SortingGroup::AtOrAbove(place);
  if (!group) return kNoGroup;
  if (std::exchange(group->m_Collection, m_Collection) != m_Collection) {
    const Transform& own = *group->GetTransform();
    const uint32_t parent = GroupAround(own.Parent().Get());
    Node& node = m_Nodes.emplace_back(
        MakeNode({group->SortingLayerId(), group->SortingOrder(), RenderQueue::kTransparent, own.Position()}, parent));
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

template <class Buffer>
auto FrameQueue::AddCopied(Stream<Buffer>& stream, size_t vertexCount, std::span<const uint32_t> indices,
                           const DrawState& state) {
  auto& vertices = stream.buffer.EditVertices();
  using Vertices = std::span<typename std::remove_reference_t<decltype(vertices)>::value_type>;
  // Nothing has been added at this point: an unusable index list leaves the stream as it was, and
  // the caller gets an empty span.
  if (indices.size() % 3 != 0 || !AreIndicesSound(indices, vertexCount)) return Vertices();
  const auto first = static_cast<uint32_t>(vertices.size());
  const auto firstIndex = static_cast<uint32_t>(stream.indices.size());
  AddCommand({&stream.buffer, {state, firstIndex, static_cast<uint32_t>(indices.size())}, 0});
  // The caller's indices count from its own first vertex. With 100 vertices already in the stream,
  // index 2 becomes 102.
  for (const uint32_t index : indices) stream.indices.push_back(first + index);
  vertices.resize(first + vertexCount);
  // The caller has to fill the span before more is added to this stream, as growing may move the
  // vertices.
  return Vertices(vertices).subspan(first);
}

std::span<Vertex> FrameQueue::AddInWorld(size_t vertexCount, std::span<const uint32_t> indices,
                                         const DrawState& state) {
  return AddCopied(m_Wide, vertexCount, indices, state);
}

std::span<SlimVertex> FrameQueue::AddSlimInWorld(size_t vertexCount, std::span<const uint32_t> indices,
                                                 const DrawState& state) {
  return AddCopied(m_Slim, vertexCount, indices, state);
}

// Copied geometry that follows a run of the same state in the same item joins it.
void FrameQueue::AddCommand(const Command& command) {
  if (m_Nodes.empty()) throw Error("Geometry was added before an item was begun.");
  if (command.batch.indexCount == 0) return;
  Node& node = m_Nodes.back();
  // In a node without commands, m_Commands.back() would belong to an earlier item or not exist at
  // all.
  if (node.endCommand > node.firstCommand && IsCopied(command.geometry)) {
    Command& last = m_Commands.back();
    if (last.geometry == command.geometry &&
        last.batch.firstIndex + last.batch.indexCount == command.batch.firstIndex &&
        last.batch.state.JoinsWith(command.batch.state)) {
      last.batch.state.Join(command.batch.state);
      last.batch.indexCount += command.batch.indexCount;
      return;
    }
  }
  m_Commands.push_back(command);
  node.endCommand = static_cast<uint32_t>(m_Commands.size());
}

void FrameQueue::Arrange() {
  // The key starts with the parent, which puts siblings side by side for ChildrenOf, and then has
  // opaque before transparent, which makes the opaque calls a prefix of m_Calls. The commands stay
  // where they are; nodes refer to them by index.
  if (!std::ranges::is_sorted(m_Nodes, {}, &Node::Key)) std::ranges::sort(m_Nodes, {}, &Node::Key);
  m_Calls.clear();
  m_OpaqueCalls = 0;
  m_Slim.runs.clear();
  m_Wide.runs.clear();
  for (const Node& node : ChildrenOf(kNoGroup)) {
    Emit(node);
    if (!node.transparent) m_OpaqueCalls = m_Calls.size();
  }
  m_Slim.PutInOrder();
  m_Wide.PutInOrder();
}

std::span<const FrameQueue::Node> FrameQueue::ChildrenOf(uint32_t parent) const {
  return std::ranges::equal_range(m_Nodes, parent, {}, &Node::parent);
}

void FrameQueue::Emit(const Node& node) {
  for (uint32_t i = node.firstCommand; i < node.endCommand; ++i) Emit(m_Commands[i]);
  // The children of a group are all drawn at the group's own place among its siblings, whatever
  // queue they are in.
  if (!node.isGroup) return;
  for (const Node& child : ChildrenOf(node.serial)) Emit(child);
}

void FrameQueue::Emit(const Command& command) {
  if (command.geometry == &m_Slim.buffer) return EmitCopied(m_Slim, command.batch);
  if (command.geometry == &m_Wide.buffer) return EmitCopied(m_Wide, command.batch);
  m_Calls.push_back(command);
}

// A run of copied geometry is drawn from where the runs before it in the order of drawing end, and moved there if it is
// not there already.
template <class Buffer>
void FrameQueue::EmitCopied(Stream<Buffer>& stream, const Batch& run) {
  // Say run A was added at 0 with 6 indices and run B at 6 with 3. If B sorts first, B is drawn
  // from 0 and A from 3.
  const uint32_t drawnFrom = stream.DrawnCount();
  stream.runs.push_back({run.firstIndex, drawnFrom, run.indexCount});
  if (m_Calls.empty() || m_Calls.back().geometry != &stream.buffer ||
      !m_Calls.back().batch.state.JoinsWith(run.state)) {
    m_Calls.push_back({&stream.buffer, {run.state, drawnFrom, 0}, 0});
  }
  m_Calls.back().batch.state.Join(run.state);
  m_Calls.back().batch.indexCount += run.indexCount;
}

template <class Buffer>
void FrameQueue::Stream<Buffer>::PutInOrder() {
  std::vector<uint32_t>* drawn = &indices;
  if (!std::ranges::all_of(runs, [](const StreamRun& run) { return run.addedAt == run.drawnFrom; })) {
    sorted.clear();
    for (const StreamRun& run : runs) {
      const auto added = std::span(indices).subspan(run.addedAt, run.count);
      sorted.insert(sorted.end(), added.begin(), added.end());
    }
    drawn = &sorted;
  }
  // The swap leaves the buffer's former indices in `indices` or `sorted`. Both are cleared before
  // they are filled again, so only their memory is reused.
  if (*drawn != buffer.Get().indices) buffer.Edit().indices.swap(*drawn);
}

// The calls go in by order of drawing. The print keeps pointers to their geometry, so the queue
// must not collect again before the frame has been compared.
void FrameQueue::Describe(FramePrint& print, const RenderTexture& target, const Matrix4& worldToClip) const {
  // Geometry is often made anew just as it was: only its content tells.
  print.Add(m_OpaqueCalls);
  for (const Command& call : m_Calls) {
    print.Add(*call.geometry);
    print.Add(m_Matrices[call.matrix]);
    Painter::Describe(print, target, worldToClip, call.batch, m_Matrices[call.matrix]);
  }
}

void FrameQueue::Draw(Painter& painter, std::span<const Command> calls) {
  for (const Command& call : calls) painter.Draw(*call.geometry, call.batch, m_Matrices[call.matrix]);
}

}  // namespace Runtime
