#pragma once

#include <memory>
#include <string_view>

#include "runtime/core/object.h"
#include "runtime/render/property_block.h"

namespace Runtime {

struct ShaderSource;
class ShaderProgram;

// What is drawn first has the lower queue. Up to kLastOpaque, nearer things come first, and all before anything else.
namespace RenderQueue {
inline constexpr int kOpaque = 2000;
inline constexpr int kLastOpaque = 2500;
inline constexpr int kTransparent = 3000;
}  // namespace RenderQueue

// The GLSL and the fixed state of one or more passes, written as docs/formats/shader.md says. Every shader can be
// clipped and masked without doing anything for it. It is an asset, or one of those compiled into the runtime.
class Shader final : public Object {
 public:
  // Both give the texture times the vertex colour times "_Color", blended by alpha.
  static constexpr std::string_view kSprite = "Sprites/Default";
  static constexpr std::string_view kUi = "UI/Default";

  explicit Shader(ShaderSource source);
  ~Shader() override;

  // Among the loaded shaders, the latest first; then those compiled in; then as the built-in asset Shaders/NAME.shader.
  static Handle<Shader> Find(std::string_view name);
  // Whether Find answers the name with a shader compiled into the application, without any file.
  static bool IsCompiledIn(std::string_view name);
  // The values that every shader sees.
  static PropertyBlock& Globals();

  const PropertyBlock& Defaults() const { return m_Defaults; }
  int Queue() const;
  int PassCount() const;
  const ShaderSource& Source() const { return *m_Source; }

  // For the renderer: compiled on first use. Null when that failed, which has then been written to the console.
  ShaderProgram* Program(int pass, unsigned features);

 private:
  struct Variant;

  std::unique_ptr<const ShaderSource> m_Source;
  PropertyBlock m_Defaults;
  std::vector<Variant> m_Variants;
};

// Compiles a shader into the runtime, from the source file that needs it. Both texts must be literals.
//
//   const BuiltinShader kGlow{"Lantern/Glow", R"(
//     #pass
//     #fragment
//     vec4 Shade() { return texture(_MainTex, v_Uv0) * v_Color; }
//   )"};
class BuiltinShader {
 public:
  BuiltinShader(std::string_view name, std::string_view source);

  Handle<Shader> Get() const;

 private:
  size_t m_Index;
};

}  // namespace Runtime
