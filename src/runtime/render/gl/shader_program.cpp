/*
 * Builds the GL program for one pass of a shader by setting the pass's own code between shared
 * declarations and a main function for each stage. The constructor attaches both stages, links
 * them and then lists the uniforms, an order that matters because uniform locations exist only
 * once a program is linked. Whatever fails on the way throws, and the program is then deleted with
 * the member that owns it.
 */
#include "runtime/render/gl/shader_program.h"

#include <GLES3/gl3.h>

#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/core/text.h"
#include "runtime/render/shader_source.h"

namespace Runtime {
namespace {

constexpr std::string_view kTexelSize = "_TexelSize";

// VARYING becomes "out" in the vertex stage and "in" in the fragment stage, so one text declares
// both ends. With WHITE_VERTICES, v_Color is instead a plain global of each stage: what the vertex
// stage writes to it goes nowhere, and the fragment stage reads white.
constexpr std::string_view kCommon = R"(
precision highp float;
precision highp int;
precision highp sampler2D;
uniform sampler2D _MainTex;
#if WHITE_VERTICES
vec4 v_Color = vec4(1.0);
#else
VARYING vec4 v_Color;
#endif
VARYING vec2 v_Uv0;
VARYING vec4 v_Uv1;
VARYING vec4 v_Uv2;
VARYING vec3 v_World;
VARYING vec4 v_InsideClip;
vec4 MainColor(vec2 uv) {
  vec4 color = texture(_MainTex, uv);
#if PREMULTIPLIED
  if (color.a > 0.0) color.rgb = min(color.rgb / color.a, 1.0);
#endif
  return color;
}
)";

// v_InsideClip holds the distances to the four edges, negative beyond one: for a rectangle from 0
// to 10, x = 12 gives 10 - 12 = -2, and the fragment is discarded. They are measured before
// u_ToWorld is applied, so u_ClipRect must be in the same space as the placed vertices.
constexpr std::string_view kVertexMain = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_Uv0;
layout(location = 3) in vec4 a_Uv1;
layout(location = 4) in vec4 a_Uv2;
uniform mat4 u_ToWorld;
uniform mat4 u_ToClip;
uniform vec4 u_ClipRect;
void main() {
  v_Color = a_Color;
  v_Uv0 = a_Uv0;
  v_Uv1 = a_Uv1;
  v_Uv2 = a_Uv2;
  vec4 position = vec4(Place(a_Position), 1.0);
  v_World = (u_ToWorld * position).xyz;
  v_InsideClip = vec4(position.xy - u_ClipRect.xy, u_ClipRect.zw - position.xy);
  gl_Position = u_ToClip * position;
}
)";

constexpr std::string_view kUnmoved = "vec3 Place(vec3 position) { return position; }\n";

constexpr std::string_view kFragmentMain = R"(
out vec4 o_Color;
void main() {
  o_Color = Shade();
#if CLIP
  if (any(lessThan(v_InsideClip, vec4(0.0)))) discard;
#endif
#if DISCARD_TRANSPARENT
  if (o_Color.a < 0.001) discard;
#endif
}
)";

std::string Preamble(std::string_view varying, unsigned features) {
  // GLSL wants #version before everything else. No line break follows the last define here,
  // because kCommon begins with one.
  return fmt::format(
      "#version 300 es\n#define VARYING {}\n#define CLIP {:d}\n#define DISCARD_TRANSPARENT {:d}\n"
      "#define PREMULTIPLIED {:d}\n#define WHITE_VERTICES {:d}{}",
      varying, (features & ShaderProgram::kClip) != 0, (features & ShaderProgram::kDiscardTransparent) != 0,
      (features & ShaderProgram::kPremultiplied) != 0, (features & ShaderProgram::kWhiteVertices) != 0, kCommon);
}

[[noreturn]] void ThrowLog(GLuint object, decltype(&glGetShaderInfoLog) read) {
  char log[1024] = {};
  read(object, sizeof log, nullptr, log);
  throw Error(std::string(Trim(log)));
}

}  // namespace

ShaderProgram::ShaderProgram(const ShaderSource& source, int pass, unsigned features) {
  const ShaderSource::Pass& code = source.passes.at(pass);
  Attach(GL_VERTEX_SHADER, fmt::format("{}{}{}{}", Preamble("out", features), source.shared,
                                       code.vertex.empty() ? kUnmoved : code.vertex, kVertexMain));
  Attach(GL_FRAGMENT_SHADER,
         fmt::format("{}{}{}{}", Preamble("in", features), source.shared, code.fragment, kFragmentMain));
  Link();
  ListUniforms();
}

void ShaderProgram::Attach(unsigned stage, const std::string& code) {
  // Asking for the name makes the program, on the first call.
  const GLuint program = Name();
  const GLuint shader = glCreateShader(stage);
  // An attached shader lives on until its program goes.
  const ScopeExit release([&] { glDeleteShader(shader); });
  const char* text = code.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (!compiled) ThrowLog(shader, glGetShaderInfoLog);
  glAttachShader(program, shader);
}

void ShaderProgram::Link() {
  glLinkProgram(Name());
  GLint linked = 0;
  glGetProgramiv(Name(), GL_LINK_STATUS, &linked);
  if (!linked) ThrowLog(Name(), glGetProgramInfoLog);
}

void ShaderProgram::ListUniforms() {
  GLint count = 0;
  glGetProgramiv(Name(), GL_ACTIVE_UNIFORMS, &count);
  for (GLint index = 0; index < count; ++index) {
    char text[256] = {};
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(Name(), index, sizeof text, nullptr, &size, &type, text);
    std::string_view name = text;
    const bool isTexelSize = name.ends_with(kTexelSize);
    if (isTexelSize) name.remove_suffix(kTexelSize.size());
    // The location needs the full name, while the id has lost its suffix: "_MainTex_TexelSize" is
    // listed under "_MainTex" with isTexelSize set.
    const GLint location = glGetUniformLocation(Name(), text);
    if (location < 0) throw Error("The uniform '{}' is in a block, which nothing can fill.", text);
    m_Uniforms.push_back({name, location, type, isTexelSize});
  }
}

}  // namespace Runtime
