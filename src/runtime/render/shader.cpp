/*
 * Finds shaders by name and builds their programs when they are first asked for. Shader files are
 * parsed by DecodeShader, and the finishing step makes the object and enters it in the loaded
 * list; built-in ones enter their source on construction and become objects on Get. Find looks
 * through the loaded list, then the built-in one, then the built-in resources. A program is kept
 * per pass and set of features.
 */
#include "runtime/render/shader.h"

#include "runtime/assets/asset_record.h"
#include "runtime/assets/builtin_resources.h"
#include "runtime/core/console.h"
#include "runtime/core/scoped.h"
#include "runtime/os/files.h"
#include "runtime/os/window.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/gl/shader_program.h"
#include "runtime/render/shader_source.h"
#include "runtime/render/shared_object.h"
#include "runtime/render/texture.h"

namespace Runtime {
namespace {

// Name and source are views, so their text must outlive the entry; literals do.
struct Builtin {
  std::string_view name;
  std::string_view source;
  Handle<Shader> shader;

  Handle<Shader> Get() {
    return SharedObject(shader, [&] { return Create<Shader>(ShaderSource::Parse(source, std::string(name))); });
  }
};

// Reached through a function because BuiltinShader constants add themselves during static
// initialisation, when a plain global in this place might not be constructed yet.
std::vector<Builtin>& Builtins() { return Immortal<std::vector<Builtin>>(); }
std::vector<Handle<Shader>>& Loaded() { return Immortal<std::vector<Handle<Shader>>, Shader>(); }

// The vertex stage multiplies the tint into v_Color. With WHITE_VERTICES the fragment stage takes
// _Color itself, which gives the same result when the vertex colour is white.
constexpr std::string_view kTinted = R"(
  #property _MainTex texture
  #property _Color 1 1 1 1
  #pass
  #vertex
  vec3 Place(vec3 position) {
    v_Color *= _Color;
    return position;
  }
  #fragment
  vec4 Shade() {
  #if WHITE_VERTICES
    return MainColor(v_Uv0) * _Color;
  #else
    return MainColor(v_Uv0) * v_Color;
  #endif
  }
)";

const BuiltinShader kSpriteShader{Shader::kSprite, kTinted};
const BuiltinShader kUiShader{Shader::kUi, kTinted};

// The programs made in the loop are dropped at once. They are built so that a pass that does not
// compile throws here, before the shader is entered in the list.
Handle<Object> FinishShader(const ShaderSource& source) {
  // Only the driver can judge the GLSL, and it is not started just for that.
  for (int pass = 0; Window::HasContext() && pass < std::ssize(source.passes); ++pass) ShaderProgram(source, pass, 0);
  // Clears handles whose shader is gone, so that reloading does not make the list grow without
  // end.
  std::erase_if(Loaded(), std::logical_not());
  return Loaded().emplace_back(Create<Shader>(source));
}

DecodedAsset DecodeShader(const AssetFile& file) {
  constexpr size_t kLargestShader = 1 << 20;
  // The limit is 1,048,576 bytes; a file of exactly that size still passes.
  if (file.bytes.size() > kLargestShader) throw Error("{}: too large for a shader", file.path);
  const ShaderSource source =
      NamingFile(file.path, [&] { return ShaderSource::Parse(file.bytes, Path(file.path).stem()); });
  // The source and path are captured by value, since the locals are gone by the time the finishing
  // step runs.
  return {.finish = [source, path = file.path](AssetResolver&) {
    return std::vector{NamingFile(path, [&] { return FinishShader(source); })};
  }};
}

const AssetKind kShaders({".shader"}, &DecodeShader);

}  // namespace

// A null program marks a variant that did not compile.
struct Shader::Variant {
  int pass;
  unsigned features;
  std::unique_ptr<ShaderProgram> program;
};

Shader::Shader(ShaderSource source) : m_Source(std::make_unique<ShaderSource>(std::move(source))) {
  SetName(m_Source->name);
  for (const auto& [name, value] : m_Source->properties) m_Defaults.Set(name, value);
}

// Defined here, where Variant and ShaderSource are complete, as the unique pointers need for
// deletion.
Shader::~Shader() = default;

Handle<Shader> Shader::Find(std::string_view name) {
  // Searched from the newest, so a shader loaded again under the same name hides the older one,
  // and a loaded one hides a built-in one.
  for (const auto& shader : Loaded() | std::views::reverse) {
    if (shader && shader->Name() == name) return shader;
  }
  const auto builtin = std::ranges::find(Builtins(), name, &Builtin::name);
  if (builtin != Builtins().end()) return builtin->Get();
  return BuiltinResources::Load<Shader>(fmt::format("Shaders/{}.shader", name));
}

bool Shader::IsCompiledIn(std::string_view name) {
  return std::ranges::find(Builtins(), name, &Builtin::name) != Builtins().end();
}

PropertyBlock& Shader::Globals() { return Immortal<PropertyBlock, Shader>(); }

int Shader::Queue() const { return m_Source->queue; }

int Shader::PassCount() const { return static_cast<int>(m_Source->passes.size()); }

ShaderProgram* Shader::Program(int pass, unsigned features) {
  for (const Variant& variant : m_Variants) {
    if (variant.pass == pass && variant.features == features) return variant.program.get();
  }
  // Entered before compiling, so a failure is remembered: later calls find the null program and
  // neither compile nor report again.
  Variant& variant = m_Variants.emplace_back(pass, features);
  try {
    variant.program = std::make_unique<ShaderProgram>(*m_Source, pass, features);
    return variant.program.get();
  } catch (const Error& error) {
    Console::Error(fmt::format("Pass {} of the shader '{}' does not compile: {}", pass, Name(), error.what()));
    return nullptr;
  }
}

// The size before the push is the index of the new entry: with two present it is 2. An index stays
// valid when the vector grows, where a pointer would not.
BuiltinShader::BuiltinShader(std::string_view name, std::string_view source) : m_Index(Builtins().size()) {
  Builtins().push_back({name, source});
}

Handle<Shader> BuiltinShader::Get() const { return Builtins()[m_Index].Get(); }

REFLECT(Shader, type) {
  type.Static("Find", &Shader::Find);
  // The global setters write to the one block that Globals returns, whichever shader is in use.
  type.Static("SetGlobalFloat", [](std::string_view name, float value) { Shader::Globals().SetFloat(name, value); });
  type.Static("SetGlobalVector",
              [](std::string_view name, Vector4 value) { Shader::Globals().SetVector(name, value); });
  type.Static("SetGlobalColor", [](std::string_view name, Color value) { Shader::Globals().SetColor(name, value); });
  type.Static("SetGlobalTexture",
              [](std::string_view name, Handle<Texture> value) { Shader::Globals().SetTexture(name, value); });
}

}  // namespace Runtime
