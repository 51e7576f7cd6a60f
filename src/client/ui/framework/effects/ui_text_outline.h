#pragma once

#include <string>
#include <vector>

#include "runtime/core/maths/color.h"
#include "runtime/toolkit/graphics/mesh_effect.h"

namespace Runtime {
class Material;
}

namespace GamePlay {

// An outline around a label's glyphs. Each glyph quad grows by the width on every side, its texture coordinates
// grow with it so that the glyph stays where it was, and the glyph's own box in the atlas goes to the outline shader
// in the second and third channels, so that the shader never samples a neighbour in the atlas.
class UITextOutline final : public Runtime::MeshEffect {
 public:
  static constexpr std::string_view kShaderName = "Custom/TextOutline";

  void ModifyMesh(Runtime::Geometry& mesh) override;
  // Gives the outline's own material the colour and the width again.
  void UpdateColor();

  Runtime::Color m_OutlineColor = Runtime::Color::White();
  int m_OutlineWidth = 0;
  std::string m_MatName;

 private:
  REFLECTED(UITextOutline);

  void Start() override;
  void OnDestroy() override;

  void PrepareMaterial();
  void GrowTriangle(const Runtime::Vertex& a, const Runtime::Vertex& b, const Runtime::Vertex& c,
                    Runtime::Vertex* grown) const;

  // Shared by all: rebuilds run one at a time on the main thread.
  static inline std::vector<Runtime::Vertex> m_VetexList;
  Runtime::Handle<Runtime::Material> m_OwnMaterial;
};

}  // namespace GamePlay
