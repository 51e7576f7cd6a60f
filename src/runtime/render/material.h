#pragma once

#include "runtime/core/object.h"
#include "runtime/render/property_block.h"

namespace Runtime {

class Shader;

// A shader with values for its properties: `material->SetColor("_Color", red)`. A change shows at the next draw,
// without any rebuilding. It is an asset, or made at run time by whoever then destroys it.
class Material final : public Object, public PropertyBlock {
 public:
  // Takes the shader's name and its defaults.
  explicit Material(Shader& shader);

  // Shared by all that have no material of their own, and never to be changed.
  static Handle<Material> DefaultSprite();
  static Handle<Material> DefaultUi();

  // A new material with the same name, shader and values.
  Handle<Material> Copy() const;

  Handle<Shader> GetShader() const { return m_Shader; }
  // Keeps the values that it has, and adds the shader's other defaults.
  void SetShader(Shader& shader);
  bool HasProperty(PropertyId id) const { return Has(id); }

  // "_Color" and "_MainTex".
  Color MainColor() const;
  void SetMainColor(Color color);
  Handle<Texture> MainTexture() const;
  void SetMainTexture(Handle<Texture> texture);

  // The shader's, until another is set.
  int Queue() const { return m_Queue; }
  void SetQueue(int queue) { m_Queue = queue; }

 private:
  struct Passkey {
    explicit Passkey() = default;
  };

 public:
  // Without a shader, for Copy to fill.
  explicit Material(Passkey) { m_CountsWrites = true; }

 private:
  Handle<Shader> m_Shader;
  int m_Queue = 0;
};

}  // namespace Runtime
