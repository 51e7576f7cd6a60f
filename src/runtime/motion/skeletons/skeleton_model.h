#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/json.h"
#include "runtime/core/maths/color.h"
#include "runtime/core/maths/shapes.h"
#include "runtime/core/object.h"

namespace Runtime {

class AssetResolver;
class Sprite;

// What a skeleton is made of, as read from its file: bones, the parts hung on them, and the animations that move them.
// It never changes once made, and whoever shows the skeleton shares it, so that it outlives the asset's cache.
struct SkeletonBlueprint {
  struct Bone {
    std::string name;
    int parent = -1;  // a bone earlier in the list
    Vector2 position;
    float turn = 0;  // degrees, anticlockwise
    Vector2 scale = Vector2::One();
  };
  struct Part {
    std::string name;
    int bone = 0;
    Handle<Sprite> sprite;  // false: nothing is shown
    Vector2 pivot;          // of the sprite, which sits on the bone's origin
    int order = 0;
    Color color = Color::White();
  };
  template <class Value>
  struct Key {
    float time = 0;
    Value value{};
  };
  // What an animation keys of one bone: turns and moves are added to its rest pose, scales multiply it.
  struct BoneTrack {
    int bone = 0;
    std::vector<Key<float>> turns;
    std::vector<Key<Vector2>> moves;
    std::vector<Key<Vector2>> scales;
  };
  // What it keys of one part. A sprite holds until the next key; a colour is blended.
  struct PartTrack {
    int part = 0;
    std::vector<Key<Handle<Sprite>>> sprites;
    std::vector<Key<Color>> colors;
  };
  struct Cue {
    float time = 0;
    std::string name;
  };
  struct Animation {
    std::string name;
    float length = 0;  // seconds
    std::vector<BoneTrack> bones;
    std::vector<PartTrack> parts;
    std::vector<Cue> cues;  // by time
  };

  Vector2 size;  // of the skeleton's rectangle
  Vector2 pivot{0.5f, 0};
  std::vector<Bone> bones;  // a parent before its children
  std::vector<Part> parts;
  std::vector<int> drawOrder;  // the parts, from the back
  std::vector<Animation> animations;

  // Null when there is none.
  const Animation* FindAnimation(std::string_view name) const;
  int FindBone(std::string_view name) const;
  int FindPart(std::string_view name) const;
};

// How playbacks of one skeleton mix from one animation into the next. Shared by the playbacks made from one model.
struct SkeletonMixing {
  float defaultMix = 0;  // seconds
};

// A skeleton's file, `.skeleton` (docs/formats/skeletons.md). It makes the blueprint and the mixing on first use, and
// again after they have been cleared; those already handed out stay with whoever holds them.
class SkeletonModel final : public Object {
 public:
  // Throws, naming the place, when the document is not a sound skeleton.
  static Handle<SkeletonModel> Read(const JsonNode& document, AssetResolver& assets);

  std::shared_ptr<const SkeletonBlueprint> Blueprint();
  std::shared_ptr<SkeletonMixing> Mixing();
  bool IsCached() const { return m_Blueprint != nullptr; }
  void ClearCache();

 private:
  JsonNode m_Document = JsonNode::Parse("{}", "");
  std::vector<std::pair<std::string, Handle<Sprite>>> m_Sprites;  // by name, of the document's atlas
  std::shared_ptr<const SkeletonBlueprint> m_Blueprint;
  std::shared_ptr<SkeletonMixing> m_Mixing;
};

}  // namespace Runtime
