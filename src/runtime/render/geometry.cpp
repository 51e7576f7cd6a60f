/*
 * Builds triangles in memory and mirrors them in GPU buffers. An edit sets flags and takes a new
 * version; the next Bind uploads what the flags name, and ContentDigest hashes again once the
 * version has moved. Overloads on the geometry type choose the full or the slim vertex layout, so
 * one template serves both. Bind needs a current GL context, while the digests work on memory
 * alone.
 */
#include "runtime/render/geometry.h"

#include <GLES3/gl3.h>
#include <xxhash.h>

#include <array>

#include "runtime/render/render_stats.h"

namespace Runtime {
namespace {

struct Attribute {
  GLint size;
  GLenum type;
  size_t offset;
};

// In the order of the locations that every shader declares.
constexpr Attribute kAttributes[] = {{3, GL_FLOAT, offsetof(Vertex, position)},
                                     {4, GL_UNSIGNED_BYTE, offsetof(Vertex, color)},
                                     {2, GL_FLOAT, offsetof(Vertex, uv0)},
                                     {4, GL_FLOAT, offsetof(Vertex, uv1)},
                                     {4, GL_FLOAT, offsetof(Vertex, uv2)}};
constexpr Attribute kSlimAttributes[] = {{3, GL_FLOAT, offsetof(SlimVertex, position)},
                                         {4, GL_UNSIGNED_BYTE, offsetof(SlimVertex, color)},
                                         {2, GL_FLOAT, offsetof(SlimVertex, uv0)}};
constexpr GLuint kChannels = std::size(kAttributes);

template <class V>
void DescribeVertex(std::span<const Attribute> attributes) {
  for (GLuint location = 0; const auto& [size, type, offset] : attributes) {
    glEnableVertexAttribArray(location);
    // Bytes are normalised, so a colour channel of 255 reaches the shader as 1. The offsets refer
    // to the buffer bound to GL_ARRAY_BUFFER at this moment, so Send must come first.
    glVertexAttribPointer(location++, size, type, type != GL_FLOAT, sizeof(V), reinterpret_cast<void*>(offset));
  }
}

void DescribeVertex(const Geometry&) { DescribeVertex<Vertex>(kAttributes); }
void DescribeVertex(const SlimGeometry&) { DescribeVertex<SlimVertex>(kSlimAttributes); }

// A channel that a layout leaves out is read from the context, where it would otherwise be (0, 0, 0, 1).
void ZeroMissingChannels(const Geometry&) {}
void ZeroMissingChannels(const SlimGeometry&) {
  // These values belong to the context and not to the vertex array, so Bind sets them every time.
  for (GLuint location = std::size(kSlimAttributes); location < kChannels; ++location) {
    glVertexAttrib4f(location, 0, 0, 0, 0);
  }
}

template <class Element>
void Send(GLenum target, GLuint buffer, const std::vector<Element>& elements) {
  const size_t size = elements.size() * sizeof(Element);
  glBindBuffer(target, buffer);
  glBufferData(target, static_cast<GLsizeiptr>(size), elements.data(), GL_DYNAMIC_DRAW);
  RenderStats::Current().uploadedBytes += size;
}

}  // namespace

void Geometry::AddQuad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d) {
  const auto first = static_cast<uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // After four earlier vertices, a quad adds the indices 4, 5, 6, 6, 7, 4.
  for (const uint32_t corner : kQuadIndices) indices.push_back(first + corner);
}

void Geometry::AddQuad(const Rect& area, Color32 color, Vector4 uv) {
  const auto [a, b, c, d] = QuadCorners(area, color, uv);
  AddQuad(a, b, c, d);
}

template <class Triangles>
uint64_t BasicGeometryBuffer<Triangles>::ContentDigest() const {
  // Versions start at 1 and m_DigestedVersion at 0, so the first call always hashes.
  if (std::exchange(m_DigestedVersion, m_Version) != m_Version) {
    const std::span vertices(m_Geometry.vertices);
    const std::span indices(m_Geometry.indices);
    m_Digest =
        XXH3_64bits_withSeed(indices.data(), indices.size_bytes(), XXH3_64bits(vertices.data(), vertices.size_bytes()));
  }
  return m_Digest;
}

template <class Triangles>
uint64_t BasicGeometryBuffer<Triangles>::Sketch() const {
  constexpr size_t kSampled = 8;
  const auto& vertices = m_Geometry.vertices;
  std::array<uint64_t, 2> sizes{vertices.size(), m_Geometry.indices.size()};
  uint64_t sketch = XXH3_64bits(sizes.data(), sizeof sizes);
  for (size_t i = 0; i < kSampled && !vertices.empty(); ++i) {
    // Steps evenly from the first vertex to the last: of 15 it takes 0, 2, 4 and so on up to 14.
    // With fewer than eight, some are taken more than once.
    const auto& sampled = vertices[i * (vertices.size() - 1) / (kSampled - 1)];
    sketch = XXH3_64bits_withSeed(&sampled, sizeof sampled, sketch);
  }
  return sketch;
}

template <class Triangles>
bool BasicGeometryBuffer<Triangles>::Bind() {
  const bool fresh = !m_Layout;
  // The vertex array records the index buffer's binding, so it must be bound before the indices
  // are sent.
  glBindVertexArray(m_Layout.Get());
  ZeroMissingChannels(m_Geometry);
  if (std::exchange(m_Edited, false)) {
    Send(GL_ARRAY_BUFFER, m_Vertices.Get(), m_Geometry.vertices);
    if (fresh) DescribeVertex(m_Geometry);
  }
  if (std::exchange(m_IndicesEdited, false)) {
    Send(GL_ELEMENT_ARRAY_BUFFER, m_Indices.Get(), m_Geometry.indices);
    const auto greatest = std::ranges::max_element(m_Geometry.indices);
    m_VerticesNamed = greatest == m_Geometry.indices.end() ? 0 : size_t{*greatest} + 1;
  }
  // Compared on every bind, because the vertices can shrink alone: a greatest index of 5 needs six
  // vertices, and with four this is false without another scan of the indices.
  return m_VerticesNamed <= m_Geometry.vertices.size();
}

// The members are defined here and not in the header, so a further kind of geometry needs its own
// line.
template class BasicGeometryBuffer<Geometry>;
template class BasicGeometryBuffer<SlimGeometry>;

}  // namespace Runtime
