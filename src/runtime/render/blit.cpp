/*
 * Copies a texture over a whole render target by drawing one quad. The public functions choose a
 * material and a pass, and Cover checks them and draws. Copies without a material of their own
 * share one built-in material.
 */
#include "runtime/render/blit.h"

#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/render/gl/painter.h"
#include "runtime/render/shared_object.h"

namespace Runtime {
namespace {

// Used as pass indices, so the order must match that of the passes in kCopy.
enum CopyPass { kColorPass, kDepthPass };

const PropertyId kWindow = "_Window";

// _Window holds the scale in xy and the offset in zw: a scale of 0.5 and an offset of 0.5 map 0 to
// 1 onto 0.5 to 1. The depth pass writes its value both as colour and as depth, so it serves
// either kind of target.
const BuiltinShader kCopy{"Hidden/Copy", R"(
  #property _Window 1 1 0 0
  #pass
  #blend off
  #depth off
  #fragment
  vec4 Shade() { return texture(_MainTex, v_Uv0 * _Window.xy + _Window.zw); }
  #pass
  #blend off
  #depth overwrite
  #fragment
  vec4 Shade() {
    float depth = texture(_MainTex, v_Uv0).r;
    gl_FragDepth = depth;
    return vec4(depth);
  }
)"};

Material& CopyMaterial() {
  static Handle<Material> s_Material;
  return *SharedObject(s_Material, [] { return Create<Material>(*kCopy.Get()); });
}

struct WholeTarget {
  WholeTarget() { quad.Edit().AddQuad({-1, -1, 2, 2}, Color32::White()); }

  GeometryBuffer quad;
};

void Cover(Texture& source, RenderTexture& destination, Material& material, int pass, bool samplesDepth) {
  // Both checks come before the painter is made. OpenGL leaves the result undefined when a texture
  // is sampled while it is drawn into.
  if (&source == &destination) throw Error("The texture '{}' cannot be drawn over itself.", source.Name());
  if (pass < 0 || pass >= material.GetShader()->PassCount()) {
    throw Error("The material '{}' has no pass {}.", material.Name(), pass);
  }
  Painter painter(destination, destination.Area());
  if (samplesDepth) painter.SampleDepth();
  // On the near plane, in front of whatever the destination holds.
  painter.Draw(Immortal<WholeTarget>().quad, {{&material, &source}, 0, std::size(kQuadIndices)},
               Matrix4::Translate(Vector3::Back()), pass);
}

}  // namespace

void Blit(Texture& source, RenderTexture& destination, Vector2 scale, Vector2 offset) {
  // The material is shared and keeps the window of the last copy, so it is set before each draw.
  CopyMaterial().SetVector(kWindow, {scale.x, scale.y, offset.x, offset.y});
  Cover(source, destination, CopyMaterial(), kColorPass, false);
}

void Blit(Texture& source, RenderTexture& destination, Material& material, int pass) {
  Cover(source, destination, material, pass, false);
}

void CopyDepth(RenderTexture& source, RenderTexture& destination, Handle<Material> material) {
  if (!source.HasDepth()) throw Error("The render texture '{}' has no depth to copy.", source.Name());
  // A caller's material is drawn with its first pass; only the built-in one has its depth pass at
  // kDepthPass.
  Cover(source, destination, material ? *material : CopyMaterial(), material ? 0 : kDepthPass, true);
}

}  // namespace Runtime
