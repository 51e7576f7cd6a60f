#pragma once

#include <string>
#include <vector>

#include "runtime/core/maths/shapes.h"
#include "runtime/core/object.h"

namespace Runtime {

class AssetResolver;
class JsonNode;
class Sprite;

// A character made of flat parts that named parameters move: what a Puppet shows. An asset
// (docs/formats/puppets.md). Each part has a rest place and, for values of one or two parameters, poses between which
// it is blended.
class PuppetModel final : public Object {
 public:
  struct Parameter {
    std::string name;
    float minimum = 0;
    float maximum = 1;
    float initial = 0;  // the default
  };
  struct Pose {
    Vector2 offset;
    float turn = 0;  // degrees, anticlockwise
    Vector2 scale = Vector2::One();
    float opacity = 1;
    Handle<Sprite> sprite;  // false: the part's own
  };
  struct Part {
    std::string name;
    int parent = -1;  // a part earlier in the list, which it moves with
    Handle<Sprite> sprite;
    Vector2 position;  // of its pivot, in its parent's space
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};
    int order = 0;  // of drawing, among the parts
    // The poses lie on a grid over the values of up to two parameters: the first's values vary slowest.
    std::vector<int> parameters;
    std::vector<float> first;
    std::vector<float> second;
    std::vector<Pose> poses;
  };
  struct HitArea {
    std::string name;
    Rect area;  // in the model's space
  };

  static Handle<PuppetModel> Read(const JsonNode& document, AssetResolver& assets);

  const std::vector<Parameter>& Parameters() const { return m_Parameters; }
  const std::vector<Part>& Parts() const { return m_Parts; }
  const std::vector<HitArea>& HitAreas() const { return m_HitAreas; }
  // -1 when there is none.
  int FindParameter(std::string_view name) const;

  // The pose of a part at these values of the parameters, in the model's order.
  Pose PoseOf(const Part& part, const std::vector<float>& values) const;

 private:
  std::vector<Parameter> m_Parameters;
  std::vector<Part> m_Parts;
  std::vector<HitArea> m_HitAreas;
};

}  // namespace Runtime
