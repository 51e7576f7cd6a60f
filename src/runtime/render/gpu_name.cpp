/*
 * Makes and deletes the GL objects that GpuName owns, choosing the GL call by kind.
 */
#include "runtime/render/gpu_name.h"

#include <GLES3/gl3.h>

#include "runtime/os/window.h"

namespace Runtime::Detail {

unsigned MakeGpuObject(GpuKind kind) {
  // Must precede the GL calls, which need a current context.
  Window::RequireContext();
  GLuint name = 0;
  switch (kind) {
    case GpuKind::Texture:
      glGenTextures(1, &name);
      break;
    case GpuKind::Buffer:
      glGenBuffers(1, &name);
      break;
    case GpuKind::VertexArray:
      glGenVertexArrays(1, &name);
      break;
    case GpuKind::Framebuffer:
      glGenFramebuffers(1, &name);
      break;
    case GpuKind::Program:
      name = glCreateProgram();
      break;
  }
  return name;
}

// Asks for no context: GpuName passes only names other than 0, which exist only after
// MakeGpuObject has asked for one.
void DeleteGpuObject(GpuKind kind, unsigned name) {
  switch (kind) {
    case GpuKind::Texture:
      return glDeleteTextures(1, &name);
    case GpuKind::Buffer:
      return glDeleteBuffers(1, &name);
    case GpuKind::VertexArray:
      return glDeleteVertexArrays(1, &name);
    case GpuKind::Framebuffer:
      return glDeleteFramebuffers(1, &name);
    case GpuKind::Program:
      return glDeleteProgram(name);
  }
}

}  // namespace Runtime::Detail
