/*
 * Reads materials from JSON and implements their defaults, copying and change of shader. Values
 * live in the PropertyBlock base, where AddMissing fills in a shader's defaults without replacing
 * what is already set.
 */
#include "runtime/render/material.h"

#include "runtime/assets/asset_record.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/shader.h"
#include "runtime/render/shared_object.h"
#include "runtime/render/texture.h"

namespace Runtime {
namespace {

// Text is looked up as a shader's name, and other nodes are read as a reference to an asset.
Shader& ReadShader(const JsonNode& node, AssetResolver& assets) {
  const Handle<Shader> shader =
      node.IsText() ? Shader::Find(node.Text()) : FromJson<Handle<Shader>>(node, AssetContext(assets));
  if (!shader) node.Fail("there is no such shader");
  return *shader;
}

// The JSON type alone picks the kind of value, without asking the shader: text is a colour, stored
// as a vector, and what is neither number, text nor array is read as a texture.
PropertyBlock::Value ReadProperty(const JsonNode& node, AssetResolver& assets) {
  if (node.IsNumber()) return node.Float();
  if (node.IsText()) return FromJson<Color>(node).ToVector();
  if (node.IsArray()) return FromJson<Vector4>(node);
  return FromJson<Handle<Texture>>(node, AssetContext(assets));
}

Handle<Object> ReadMaterial(const JsonNode& document, AssetResolver& assets) {
  document.AllowOnly({"shader", "queue", "properties"});
  Shader& shader = ReadShader(document["shader"], assets);
  const int queue = document.Find("queue") ? document["queue"].Int() : shader.Queue();
  PropertyBlock values;
  if (const auto properties = document.Find("properties")) {
    for (const auto& [name, node] : properties->Members()) values.Set(name, ReadProperty(node, assets));
  }
  // Comes after the file's own values, so that these win.
  values.AddMissing(shader.Defaults());

  const auto material = Create<Material>(shader);
  // Replaces the defaults that the constructor put in. Assigning the base leaves m_CountsWrites as
  // it was, and the loaded values are not counted as writes.
  static_cast<PropertyBlock&>(*material) = std::move(values);
  // The constructor has set the shader's queue, so the file's can only be set now.
  material->SetQueue(queue);
  material->SetName({});  // it takes its file's
  return material;
}

const AssetKind kMaterials({".mat"}, JsonDecoder(&ReadMaterial));

}  // namespace

Material::Material(Shader& shader) {
  m_CountsWrites = true;
  SetName(shader.Name());
  SetShader(shader);
}

Handle<Material> Material::DefaultSprite() {
  static Handle<Material> s_Material;
  return SharedObject(s_Material, [] { return Create<Material>(*Shader::Find(Shader::kSprite)); });
}

Handle<Material> Material::DefaultUi() {
  static Handle<Material> s_Material;
  return SharedObject(s_Material, [] { return Create<Material>(*Shader::Find(Shader::kUi)); });
}

// AddMissing on an empty block takes over every value, uncounted. Shader and queue are copied
// directly, since SetShader would put the shader's queue in place of one set by hand.
Handle<Material> Material::Copy() const {
  const Handle<Material> copy = Create<Material>(Passkey());
  copy->SetName(Name());
  copy->AddMissing(*this);
  copy->m_Shader = m_Shader;
  copy->m_Queue = m_Queue;
  return copy;
}

// Also drops a queue set earlier through SetQueue.
void Material::SetShader(Shader& shader) {
  m_Shader = &shader;
  m_Queue = shader.Queue();
  AddMissing(shader.Defaults());
}

Color Material::MainColor() const { return GetColor("_Color"); }
void Material::SetMainColor(Color color) { SetColor("_Color", color); }
Handle<Texture> Material::MainTexture() const { return GetTexture("_MainTex"); }
void Material::SetMainTexture(Handle<Texture> texture) { SetTexture("_MainTex", texture); }

REFLECT(Material, type) {
  type.Constructor<Shader&>();
  type.Factory([](const Material& original) { return original.Copy(); });
  type.Property("Shader", &Material::GetShader, &Material::SetShader);
  type.Property("Color", &Material::MainColor, &Material::SetMainColor);
  type.Property("MainTexture", &Material::MainTexture, &Material::SetMainTexture);
  type.Property("Queue", &Material::Queue, &Material::SetQueue);
}

}  // namespace Runtime
