#pragma once

#include <GLES3/gl3.h>

#include <span>

#include "runtime/core/maths/vector.h"
#include "runtime/os/screen.h"
#include "runtime/render/gpu_name.h"
#include "runtime/render/render_texture.h"

namespace Bench {

// The least that GL needs to draw textured quads by hand, for a baseline: one program of two stages, a layout of one
// vec4 a corner (its position and its UV), the buffers of the corners and of their indices, and a target of the
// screen's size to draw into.
class BareQuads {
 public:
  // Samples `picture` at the `uv` that the vertex stage hands on.
  static constexpr char kTexturedFragment[] = R"(#version 300 es
      precision highp float;
      uniform highp sampler2D picture;
      in vec2 uv;
      out vec4 color;
      void main() { color = texture(picture, uv); })";

  BareQuads(const char* vertexStage, const char* fragmentStage) {
    AddStage(GL_VERTEX_SHADER, vertexStage);
    AddStage(GL_FRAGMENT_SHADER, fragmentStage);
    glLinkProgram(m_Program.Get());
    glBindVertexArray(m_Layout.Get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices.Get());
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices.Get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  }

  GLint Uniform(const char* name) { return glGetUniformLocation(m_Program.Get(), name); }
  void SetIndices(std::span<const uint32_t> indices) {
    glBindVertexArray(m_Layout.Get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Indices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::ssize(indices) * sizeof(uint32_t), indices.data(), GL_STATIC_DRAW);
  }
  void SetCorners(std::span<const Runtime::Vector4> corners, GLenum usage) {
    glBindBuffer(GL_ARRAY_BUFFER, m_Vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, std::ssize(corners) * sizeof(Runtime::Vector4), corners.data(), usage);
  }

  // Clears the target and readies the program, the picture and the layout for drawing.
  void Begin(GLuint picture) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_Target->Framebuffer());
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(m_Program.Get());
    glBindTexture(GL_TEXTURE_2D, picture);
    glBindVertexArray(m_Layout.Get());
  }
  // What the target holds, opaque.
  Runtime::Bitmap Picture() const { return m_Target->ReadPixels(Runtime::PixelFormat::Rgb24); }
  // Draws `count` indices from the `first`.
  static void DrawIndices(int first, int count) {
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(first * sizeof(uint32_t)));
  }

 private:
  void AddStage(GLenum stage, const char* code) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &code, nullptr);
    glCompileShader(shader);
    glAttachShader(m_Program.Get(), shader);
  }

  Runtime::Handle<Runtime::RenderTexture> m_Target =
      Runtime::Create<Runtime::RenderTexture>(Runtime::Screen::Width(), Runtime::Screen::Height());
  Runtime::GpuName<Runtime::GpuKind::Program> m_Program;
  Runtime::GpuName<Runtime::GpuKind::VertexArray> m_Layout;
  Runtime::GpuName<Runtime::GpuKind::Buffer> m_Vertices;
  Runtime::GpuName<Runtime::GpuKind::Buffer> m_Indices;
};

}  // namespace Bench
