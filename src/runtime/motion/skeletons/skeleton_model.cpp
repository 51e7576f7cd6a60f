/*
 * Turns a skeleton's JSON document into a blueprint, checking it on the way. Build reads bones
 * first, then parts, which name bones, then animations, which name both, so that each name can
 * become a list index at once. SkeletonModel::Read runs it with sprites resolved from the atlas
 * and keeps the document and those sprites; Blueprint() builds from them again after ClearCache. A
 * fault is reported through Fail on the node it concerns, which ends the reading.
 */
#include "runtime/motion/skeletons/skeleton_model.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "runtime/assets/asset_kind.h"
#include "runtime/assets/asset_record.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"

namespace Runtime {
namespace {

using Blueprint = SkeletonBlueprint;
// Finds a sprite of the atlas by the name that a node holds; null for a null node.
using SpriteLookup = std::function<Handle<Sprite>(const JsonNode& name)>;

// Refuses NaN as well as the infinities. NaN would slip through the range checks further down,
// since a comparison such as `time < 0` is false for it.
float Finite(const JsonNode& node) {
  if (!std::isfinite(node.Float())) node.Fail("expected a finite number");
  return node.Float();
}

Vector2 Pair(const JsonNode& node) {
  const std::vector<JsonNode> elements = node.Elements();
  if (elements.size() != 2) node.Fail("expected two numbers");
  return {Finite(elements[0]), Finite(elements[1])};
}

Color ColorOf(const JsonNode& node) {
  const std::optional<Color> color = Color::Parse(node.Text());
  if (!color) node.Fail("expected a colour such as \"#ff8000\"");
  return *color;
}

// A linear search by the `name` member, shared by bones, parts and animations. Answers -1 when
// nothing matches, which callers must test before using it as an index.
template <class Named>
int IndexOf(const std::vector<Named>& list, std::string_view name) {
  const auto found = std::ranges::find(list, name, &Named::name);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// The index of the entry that a node names, which must be there.
template <class Named>
int Existing(const std::vector<Named>& list, const JsonNode& name, std::string_view what) {
  const int index = IndexOf(list, name.Text());
  if (index < 0) name.Fail(fmt::format("there is no {} \"{}\"", what, name.Text()));
  return index;
}

// Names must be unique within a list because IndexOf answers the first match, so a second entry
// could not be reached by name. The entry has been read in full by now, so a fault inside it is
// reported before the duplicate name.
template <class Named>
void AddUnique(std::vector<Named>& list, Named entry, const JsonNode& name, std::string_view what) {
  if (IndexOf(list, entry.name) >= 0) name.Fail(fmt::format("a second {} of that name", what));
  list.push_back(std::move(entry));
}

// Keys are [time, value...], in order of time. `read` takes the elements after the time.
template <class Value, class Read>
std::vector<Blueprint::Key<Value>> ReadKeys(const JsonNode& node, size_t values, Read read) {
  std::vector<Blueprint::Key<Value>> keys;
  for (const JsonNode& entry : node.Elements()) {
    const std::vector<JsonNode> elements = entry.Elements();
    // One more than the values, for the time: a move has two values and so needs three elements.
    if (elements.size() != values + 1) entry.Fail(fmt::format("expected a time and {} value(s)", values));
    const float time = Finite(elements[0]);
    // Equal times pass and make a jump: with keys at 0, 1 and 1, sampling at 1 takes the last of
    // them. Keys at 1 and then 0.5 fail, since the playback finds its keys by binary search, which
    // needs them sorted.
    if (time < 0 || (!keys.empty() && time < keys.back().time)) elements[0].Fail("keys must not go back in time");
    keys.push_back({time, read(std::span(elements).subspan(1))});
  }
  return keys;
}

// The last key is the latest because ReadKeys refuses any other order.
template <class Value>
float LastTime(const std::vector<Blueprint::Key<Value>>& keys) {
  return keys.empty() ? 0 : keys.back().time;
}

// What the node leaves out stays an empty list, which the playback skips, so that the bone keeps
// its rest value or what a lower track gave it.
Blueprint::BoneTrack ReadBoneTrack(int bone, const JsonNode& node) {
  node.AllowOnly({"turn", "move", "scale"});
  Blueprint::BoneTrack track{.bone = bone};
  const auto pair = [](std::span<const JsonNode> values) { return Vector2(Finite(values[0]), Finite(values[1])); };
  if (const auto turns = node.Find("turn")) {
    track.turns = ReadKeys<float>(*turns, 1, [](std::span<const JsonNode> values) { return Finite(values[0]); });
  }
  if (const auto moves = node.Find("move")) track.moves = ReadKeys<Vector2>(*moves, 2, pair);
  if (const auto scales = node.Find("scale")) track.scales = ReadKeys<Vector2>(*scales, 2, pair);
  return track;
}

// A null sprite key is allowed: the lookup answers a null handle, and the part shows nothing until
// the next key.
Blueprint::PartTrack ReadPartTrack(int part, const JsonNode& node, const SpriteLookup& sprites) {
  node.AllowOnly({"sprite", "color"});
  Blueprint::PartTrack track{.part = part};
  if (const auto keys = node.Find("sprite")) {
    track.sprites =
        ReadKeys<Handle<Sprite>>(*keys, 1, [&](std::span<const JsonNode> values) { return sprites(values[0]); });
  }
  if (const auto keys = node.Find("color")) {
    track.colors = ReadKeys<Color>(*keys, 1, [](std::span<const JsonNode> values) { return ColorOf(values[0]); });
  }
  return track;
}

// Needs the blueprint's bones and parts complete, as its tracks refer to them by index. `last`
// gathers the latest time of any key or cue, to serve as the length when the file gives none.
Blueprint::Animation ReadAnimation(const JsonNode& node, const Blueprint& blueprint, const SpriteLookup& sprites) {
  node.AllowOnly({"name", "length", "bones", "parts", "events"});
  Blueprint::Animation animation{.name = node["name"].Text()};
  float last = 0;
  if (const auto bones = node.Find("bones")) {
    for (const auto& [name, track] : bones->Members()) {
      const int bone = IndexOf(blueprint.bones, name);
      if (bone < 0) track.Fail(fmt::format("there is no bone \"{}\"", name));
      animation.bones.push_back(ReadBoneTrack(bone, track));
      const auto& read = animation.bones.back();
      last = std::max({last, LastTime(read.turns), LastTime(read.moves), LastTime(read.scales)});
    }
  }
  if (const auto parts = node.Find("parts")) {
    for (const auto& [name, track] : parts->Members()) {
      const int part = IndexOf(blueprint.parts, name);
      if (part < 0) track.Fail(fmt::format("there is no part \"{}\"", name));
      animation.parts.push_back(ReadPartTrack(part, track, sprites));
      last = std::max({last, LastTime(animation.parts.back().sprites), LastTime(animation.parts.back().colors)});
    }
  }
  if (const auto events = node.Find("events")) {
    for (const JsonNode& entry : events->Elements()) {
      entry.AllowOnly({"time", "name"});
      const float time = Finite(entry["time"]);
      if (time < 0) entry["time"].Fail("expected a time of 0 or more");
      // In order of time; those at the same time in the file's order.
      const auto at = std::ranges::upper_bound(animation.cues, time, {}, &Blueprint::Cue::time);
      animation.cues.insert(at, {time, entry["name"].Text()});
      last = std::max(last, time);
    }
  }
  // Keys up to 1.2 and a cue at 1.5 give a length of 1.5. A length in the file wins even when it
  // is shorter: at a length of 1, the playback never reaches that cue.
  animation.length = last;
  if (const auto length = node.Find("length")) {
    animation.length = Finite(*length);
    if (animation.length < 0) length->Fail("expected a length of 0 or more");
  }
  return animation;
}

// The parent is sought among the bones read so far, and this bone is not yet one of them. So a
// later bone or the bone itself fails as parent, which rules out cycles and lets a single pass
// down the list meet each parent before its children. A bone without a parent keeps -1.
Blueprint::Bone ReadBone(const JsonNode& node, const Blueprint& blueprint) {
  node.AllowOnly({"name", "parent", "position", "turn", "scale"});
  Blueprint::Bone bone{.name = node["name"].Text()};
  if (const auto parent = node.Find("parent")) {
    bone.parent = IndexOf(blueprint.bones, parent->Text());
    if (bone.parent < 0) parent->Fail("the parent must be a bone before this one");
  }
  if (const auto position = node.Find("position")) bone.position = Pair(*position);
  if (const auto turn = node.Find("turn")) bone.turn = Finite(*turn);
  if (const auto scale = node.Find("scale")) bone.scale = Pair(*scale);
  return bone;
}

Blueprint::Part ReadPart(const JsonNode& node, const Blueprint& blueprint, const SpriteLookup& sprites) {
  node.AllowOnly({"name", "bone", "sprite", "pivot", "order", "color"});
  Blueprint::Part part{.name = node["name"].Text(), .bone = Existing(blueprint.bones, node["bone"], "bone")};
  if (const auto sprite = node.Find("sprite")) part.sprite = sprites(*sprite);
  // The file's own pivot wins, then the sprite's, then the centre.
  part.pivot = part.sprite ? part.sprite->Pivot() : Vector2(0.5f, 0.5f);
  if (const auto pivot = node.Find("pivot")) part.pivot = Pair(*pivot);
  if (const auto order = node.Find("order")) part.order = order->Int();
  if (const auto color = node.Find("color")) part.color = ColorOf(*color);
  return part;
}

// The order of the steps matters: each reader looks names up in the lists filled before it. The
// result is handed out as const, since it is shared by whoever shows the skeleton.
std::shared_ptr<const Blueprint> Build(const JsonNode& document, const SpriteLookup& sprites) {
  auto blueprint = std::make_shared<Blueprint>();
  if (const auto size = document.Find("size")) blueprint->size = Pair(*size);
  if (blueprint->size.x < 0 || blueprint->size.y < 0) document["size"].Fail("expected a size of 0 or more");
  if (const auto pivot = document.Find("pivot")) blueprint->pivot = Pair(*pivot);
  for (const JsonNode& node : document["bones"].Elements()) {
    AddUnique(blueprint->bones, ReadBone(node, *blueprint), node["name"], "bone");
  }
  if (blueprint->bones.empty()) document["bones"].Fail("a skeleton needs a bone");
  if (const auto parts = document.Find("parts")) {
    for (const JsonNode& node : parts->Elements()) {
      AddUnique(blueprint->parts, ReadPart(node, *blueprint, sprites), node["name"], "part");
    }
  }
  for (int part = 0; part < std::ssize(blueprint->parts); ++part) blueprint->drawOrder.push_back(part);
  // The index breaks ties, so that parts of equal order keep the file's order; the sort alone is
  // not stable. Orders 1, 0, 1 give the draw order 1, 0, 2.
  std::ranges::sort(blueprint->drawOrder, {}, [&](int part) { return std::pair(blueprint->parts[part].order, part); });
  if (const auto animations = document.Find("animations")) {
    for (const JsonNode& node : animations->Elements()) {
      AddUnique(blueprint->animations, ReadAnimation(node, *blueprint, sprites), node["name"], "animation");
    }
  }
  return blueprint;
}

Handle<Object> ReadSkeleton(const JsonNode& document, AssetResolver& assets) {
  return SkeletonModel::Read(document, assets);
}

// Ties the file extension to the reader through a static object, so nothing in this file calls it.
const AssetKind kSkeletons({".skeleton"}, JsonDecoder(&ReadSkeleton));

}  // namespace

// The pointer leads into the blueprint's own list, so whoever keeps it must keep the blueprint
// alive too.
const Blueprint::Animation* Blueprint::FindAnimation(std::string_view name) const {
  const int index = IndexOf(animations, name);
  return index < 0 ? nullptr : &animations[static_cast<size_t>(index)];
}

int Blueprint::FindBone(std::string_view name) const { return IndexOf(bones, name); }
int Blueprint::FindPart(std::string_view name) const { return IndexOf(parts, name); }

// The sprites are resolved once, here, so that the blueprint can be made again without the assets.
Handle<SkeletonModel> SkeletonModel::Read(const JsonNode& document, AssetResolver& assets) {
  document.AllowOnly({"atlas", "size", "pivot", "bones", "parts", "animations"});
  Handle<SkeletonModel> model = Create<SkeletonModel>();
  // Destroys the half-read model when anything below throws.
  const ScopeExit cleanUp([&] { DestroyImmediate(model); });
  const std::optional<JsonNode> atlas = document.Find("atlas");
  const std::string atlasPath = atlas ? (*atlas)["asset"].Text() : "";
  // Kept so that Blueprint() can build again once the cache is cleared.
  model->m_Document = document;
  const auto resolve = [&](const JsonNode& name) -> Handle<Sprite> {
    if (name.IsNull()) return nullptr;
    const std::string& text = name.Text();
    // A sprite named by several parts or keys is resolved only once, and the list doubles as the
    // store that Blueprint() reads later.
    const auto known = std::ranges::find(model->m_Sprites, text, &std::pair<std::string, Handle<Sprite>>::first);
    if (known != model->m_Sprites.end()) return known->second;
    if (!atlas) name.Fail("a sprite needs the skeleton's atlas");
    Handle<Sprite> sprite;
    try {
      // The atlas's path and the sprite's name are joined by "#": "hero.atlas" and "arm" make
      // "hero.atlas#arm".
      sprite = assets.Resolve(atlasPath + "#" + text, TypeOf<Sprite>()).As<Sprite>();
    } catch (const Error& error) {
      // Raised again on the name's node, so that the message points at the place in the skeleton's
      // document.
      name.Fail(error.what());
    }
    if (!sprite) name.Fail(fmt::format("the atlas has no sprite \"{}\"", text));
    model->m_Sprites.emplace_back(text, sprite);
    return sprite;
  };
  model->m_Blueprint = Build(document, resolve);
  // Takes the model out before cleanUp runs, which then finds null and leaves the finished model
  // alone.
  return std::exchange(model, nullptr);
}

std::shared_ptr<const SkeletonBlueprint> SkeletonModel::Blueprint() {
  if (!m_Blueprint) {
    // The same document asks for the same names, so Read has already stored every sprite needed
    // here. This lookup answers null for an unknown name instead of failing.
    m_Blueprint = Build(m_Document, [this](const JsonNode& name) -> Handle<Sprite> {
      if (name.IsNull()) return nullptr;
      const auto known = std::ranges::find(m_Sprites, name.Text(), &std::pair<std::string, Handle<Sprite>>::first);
      return known == m_Sprites.end() ? nullptr : known->second;
    });
  }
  return m_Blueprint;
}

std::shared_ptr<SkeletonMixing> SkeletonModel::Mixing() {
  if (!m_Mixing) m_Mixing = std::make_shared<SkeletonMixing>();
  return m_Mixing;
}

// Playbacks made earlier hold on to the old mixing. The next call of Mixing() makes a new one with
// a default mix of 0, and changes to it do not reach them.
void SkeletonModel::ClearCache() {
  m_Blueprint = nullptr;
  m_Mixing = nullptr;
}

REFLECT(SkeletonModel, type) {
  type.Property("IsCached", &SkeletonModel::IsCached);
  type.Method("ClearCache", &SkeletonModel::ClearCache);
}

}  // namespace Runtime
