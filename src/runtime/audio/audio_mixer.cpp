/*
 * Builds a mixer's tree of groups from a JSON file and works out their volumes. DecodeMixer parses
 * the text at once and leaves making the objects to its finish step, where ReadGroup walks the
 * tree and puts every group into one flat list. The mixer searches that list by name or parameter,
 * while each group reaches upwards through its parent for its gain.
 */
#include "runtime/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "runtime/assets/asset_kind.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

constexpr float kLoudest = 20;

using Groups = std::vector<Handle<AudioMixerGroup>>;

void ReadGroup(const JsonNode& node, Handle<AudioMixerGroup> parent, Groups& groups) {
  node.AllowOnly({"name", "parameter", "volume", "groups"});
  const std::string& name = node["name"].Text();
  const std::string parameter = node.Find("parameter") ? node["parameter"].Text() : "";
  // The list holds the groups read so far from the whole tree, so names and parameters are unique
  // across the file and not just among siblings.
  for (const auto& other : groups) {
    if (other->Name() == name) node.Fail("another group has this name");
    if (!parameter.empty() && other->Parameter() == parameter) node.Fail("another group has this parameter");
  }

  // A copy of the handle, not a reference: reading the children grows the vector and may move its
  // elements.
  const auto group = groups.emplace_back(Create<AudioMixerGroup>(parent, parameter));
  group->SetName(name);
  if (const auto volume = node.Find("volume")) group->SetDecibels(volume->Float());
  if (const auto children = node.Find("groups")) {
    for (const JsonNode& child : children->Elements()) ReadGroup(child, group, groups);
  }
}

DecodedAsset DecodeMixer(const AssetFile& file) {
  return {.finish = [document = JsonNode::Parse(file.bytes, file.path)](AssetResolver&) {
    Groups groups;
    // Destroys the groups made so far if ReadGroup throws. On success the exchange below has
    // emptied the list, and nothing is destroyed.
    const ScopeExit cleanUp([&] { std::ranges::for_each(groups, &DestroyImmediate); });
    ReadGroup(document, nullptr, groups);
    std::vector<Handle<Object>> objects(groups.begin(), groups.end());
    // The mixer goes first, ahead of its groups.
    objects.insert(objects.begin(), Create<AudioMixer>(std::exchange(groups, {})));
    return objects;
  }};
}

const AssetKind kMixers({".mixer"}, &DecodeMixer);

}  // namespace

void AudioMixerGroup::SetDecibels(float decibels) {
  // NaN fails the comparison and so becomes silence too.
  m_Decibels = decibels > AudioMixer::kSilence ? std::min(decibels, kLoudest) : AudioMixer::kSilence;
}

float AudioMixerGroup::Gain() const {
  // 0 dB gives 1, 20 gives 10 and -20 gives 0.1; silence is exactly 0. Gains multiply up the tree,
  // so -20 under a parent at -20 gives 0.01.
  const float own = m_Decibels > AudioMixer::kSilence ? std::pow(10.0f, m_Decibels / 20) : 0;
  return m_Parent ? own * m_Parent->Gain() : own;
}

// The logarithm has no finite value at 0, hence the fixed floor.
float AudioMixer::ToDecibels(float gain) { return gain > 0 ? 20 * std::log10(gain) : kSilence; }

Handle<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
  const auto found = std::ranges::find_if(m_Groups, [&](const auto& group) { return group && group->Name() == name; });
  return found == m_Groups.end() ? nullptr : *found;
}

Handle<AudioMixerGroup> AudioMixer::FindByParameter(std::string_view parameter) const {
  const auto found =
      std::ranges::find_if(m_Groups, [&](const auto& group) { return group && group->Parameter() == parameter; });
  // An empty parameter would match the first group that offers none, so it finds nothing.
  return parameter.empty() || found == m_Groups.end() ? nullptr : *found;
}

bool AudioMixer::SetVolume(std::string_view parameter, float decibels) {
  const auto group = FindByParameter(parameter);
  if (group) group->SetDecibels(decibels);
  return bool(group);
}

std::optional<float> AudioMixer::GetVolume(std::string_view parameter) const {
  const auto group = FindByParameter(parameter);
  return group ? std::optional(group->Decibels()) : std::nullopt;
}

REFLECT(AudioMixerGroup, type) { type.Property("Decibels", &AudioMixerGroup::Decibels, &AudioMixerGroup::SetDecibels); }

REFLECT(AudioMixer, type) {
  type.Method("FindGroup", &AudioMixer::FindGroup);
  type.Method("SetVolume", &AudioMixer::SetVolume);
  type.Method("GetVolume", &AudioMixer::GetVolume);
}

}  // namespace Runtime
