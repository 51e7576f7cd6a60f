#pragma once

#include <span>
#include <vector>

#include "runtime/render/gpu_name.h"
#include "runtime/render/property_block.h"

namespace Runtime {

struct ShaderSource;

// One pass of a shader, linked with what the runtime puts around it. Its shader owns it.
class ShaderProgram {
 public:
  // What the code around the shader's own does.
  enum Feature : unsigned { kClip = 1, kDiscardTransparent = 2, kPremultiplied = 4, kWhiteVertices = 8 };

  struct Uniform {
    PropertyId id;  // for "X_TexelSize", that of the texture X
    int location;
    unsigned type;
    bool isTexelSize;
  };

  // Throws an Error with the compiler's message.
  ShaderProgram(const ShaderSource& source, int pass, unsigned features);

  unsigned Name() { return m_Program.Get(); }
  std::span<const Uniform> Uniforms() const { return m_Uniforms; }

 private:
  void Attach(unsigned stage, const std::string& code);
  void Link();
  void ListUniforms();

  GpuName<GpuKind::Program> m_Program;
  std::vector<Uniform> m_Uniforms;
};

}  // namespace Runtime
