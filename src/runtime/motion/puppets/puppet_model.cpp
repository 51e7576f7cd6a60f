/*
 * Reads puppet models from JSON and works out the pose of a part from parameter values. Read takes
 * the parameters first, then the parts, whose keys refer to parameters by index and are laid out
 * by ReadKeys as a sorted grid. PoseOf relies on that layout: Locate finds the place of each value
 * along its axis, and the poses around it are blended by weight.
 */
#include "runtime/motion/puppets/puppet_model.h"

#include <algorithm>
#include <cmath>

#include "runtime/assets/asset_kind.h"
#include "runtime/assets/asset_record.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/sprite.h"

namespace Runtime {
namespace {

// Infinity or NaN in a model would spread through the blending, and NaN would break the sorting of
// the grid's values.
float Finite(const JsonNode& node) {
  if (!std::isfinite(node.Float())) node.Fail("expected a finite number");
  return node.Float();
}

Vector2 Pair(const JsonNode& node) {
  const std::vector<JsonNode> elements = node.Elements();
  // The elements are indexed right after this, so Fail must not return.
  if (elements.size() != 2) node.Fail("expected two numbers");
  return {Finite(elements[0]), Finite(elements[1])};
}

PuppetModel::Pose ReadPose(const JsonNode& node, AssetResolver& assets) {
  PuppetModel::Pose pose;
  // Whatever the entry leaves out keeps the default of Pose: no offset or turn, a scale and
  // opacity of one, and no sprite of its own.
  if (const auto offset = node.Find("offset")) pose.offset = Pair(*offset);
  if (const auto turn = node.Find("turn")) pose.turn = Finite(*turn);
  if (const auto scale = node.Find("scale")) pose.scale = Pair(*scale);
  if (const auto opacity = node.Find("opacity")) pose.opacity = Finite(*opacity);
  if (const auto sprite = node.Find("sprite")) pose.sprite = FromJson<Handle<Sprite>>(*sprite, AssetContext(assets));
  return pose;
}

// Poses are given with the values they are at; they are kept in the order of the grid.
void ReadKeys(PuppetModel::Part& part, const JsonNode& node, const PuppetModel& model, AssetResolver& assets) {
  node.AllowOnly({"parameters", "poses"});
  for (const JsonNode& name : node["parameters"].Elements()) {
    // Kept as an index into the model's parameters, the same order in which PoseOf receives its
    // values.
    const int index = model.FindParameter(name.Text());
    if (index < 0) name.Fail(fmt::format("there is no parameter \"{}\"", name.Text()));
    part.parameters.push_back(index);
  }
  if (part.parameters.empty() || part.parameters.size() > 2) node["parameters"].Fail("expected one or two parameters");

  struct Placed {
    float first;
    float second;
    PuppetModel::Pose pose;
  };
  std::vector<Placed> placed;
  for (const JsonNode& entry : node["poses"].Elements()) {
    entry.AllowOnly({"at", "offset", "turn", "scale", "opacity", "sprite"});
    const std::vector<JsonNode> at = entry["at"].Elements();
    if (at.size() != part.parameters.size()) entry["at"].Fail("expected a value for each parameter");
    // With a single parameter the second value is a filler that never reaches part.second.
    placed.push_back({Finite(at[0]), at.size() > 1 ? Finite(at[1]) : 0, ReadPose(entry, assets)});
  }
  for (const Placed& pose : placed) {
    part.first.push_back(pose.first);
    if (part.parameters.size() > 1) part.second.push_back(pose.second);
  }
  // Leaves the distinct values of each axis in rising order. Locate needs the order for its search
  // and the distinctness for its division.
  for (std::vector<float>* values : {&part.first, &part.second}) {
    std::ranges::sort(*values);
    values->erase(std::ranges::unique(*values).begin(), values->end());
  }
  // A part with one parameter has an empty second axis, which counts as one column.
  const size_t columns = std::max<size_t>(part.second.size(), 1);
  // Three values of the first parameter and two of the second call for six poses.
  if (placed.empty() || part.first.size() * columns != placed.size()) {
    node["poses"].Fail("the poses must fill the grid of their values, each once");
  }
  part.poses.resize(placed.size());
  for (Placed& pose : placed) {
    // The search finds the exact value, since the axes were built from these same poses. With
    // first values -30, 0, 30 and second values 0, 1, the pose at (0, 1) is in row 1, column 1 and
    // goes to 1 * 2 + 1 = 3.
    const auto row = std::ranges::lower_bound(part.first, pose.first) - part.first.begin();
    const auto column =
        part.second.empty() ? 0 : std::ranges::lower_bound(part.second, pose.second) - part.second.begin();
    part.poses[static_cast<size_t>(row) * columns + static_cast<size_t>(column)] = std::move(pose.pose);
  }
}

// Where `value` lies among sorted `values`: the one before it, and how far towards the next.
std::pair<size_t, float> Locate(const std::vector<float>& values, float value) {
  // Values off either end are held at the end pose, not extrapolated. An axis with a single value
  // answers its only place.
  if (values.size() < 2 || value <= values.front()) return {0, 0};
  if (value >= values.back()) return {values.size() - 2, 1};
  // The checks above put the value strictly inside, so both neighbours exist. Among -30, 0, 30 the
  // value 15 gives next = 2, hence place 1 and a share of 0.5.
  const auto next = static_cast<size_t>(std::ranges::upper_bound(values, value) - values.begin());
  return {next - 1, (value - values[next - 1]) / (values[next] - values[next - 1])};
}

Handle<Object> ReadPuppet(const JsonNode& document, AssetResolver& assets) {
  return PuppetModel::Read(document, assets);
}

const AssetKind kPuppets({".puppet"}, JsonDecoder(&ReadPuppet));

}  // namespace

Handle<PuppetModel> PuppetModel::Read(const JsonNode& document, AssetResolver& assets) {
  document.AllowOnly({"parameters", "parts", "hitAreas"});
  Handle<PuppetModel> model = Create<PuppetModel>();
  // Destroys the half-read model if a node fails; a finished one has left the handle by then.
  const ScopeExit cleanUp([&] { DestroyImmediate(model); });

  if (const auto parameters = document.Find("parameters")) {
    for (const JsonNode& node : parameters->Elements()) {
      node.AllowOnly({"name", "min", "max", "default"});
      Parameter parameter{.name = node["name"].Text()};
      if (model->FindParameter(parameter.name) >= 0) node["name"].Fail("a second parameter of that name");
      if (const auto min = node.Find("min")) parameter.minimum = Finite(*min);
      if (const auto max = node.Find("max")) parameter.maximum = Finite(*max);
      // Has to come before the clamp below, which is undefined for a range whose ends are swapped.
      if (parameter.maximum < parameter.minimum) node.Fail("the maximum is below the minimum");
      if (const auto initial = node.Find("default")) parameter.initial = Finite(*initial);
      // A minimum of 0.5 with no default given lifts the initial value from 0 to 0.5.
      parameter.initial = std::clamp(parameter.initial, parameter.minimum, parameter.maximum);
      model->m_Parameters.push_back(std::move(parameter));
    }
  }
  for (const JsonNode& node : document["parts"].Elements()) {
    node.AllowOnly({"name", "parent", "sprite", "position", "size", "pivot", "order", "keys"});
    Part part{.name = node["name"].Text()};
    if (const auto parent = node.Find("parent")) {
      // Only parts already read are searched, so a parent's index is below its child's and no
      // cycle can form.
      const auto found = std::ranges::find(model->m_Parts, parent->Text(), &Part::name);
      if (found == model->m_Parts.end()) parent->Fail("the parent must be a part before this one");
      part.parent = static_cast<int>(found - model->m_Parts.begin());
    }
    if (const auto sprite = node.Find("sprite")) part.sprite = FromJson<Handle<Sprite>>(*sprite, AssetContext(assets));
    if (const auto position = node.Find("position")) part.position = Pair(*position);
    part.size = Pair(node["size"]);
    if (const auto pivot = node.Find("pivot")) part.pivot = Pair(*pivot);
    if (const auto order = node.Find("order")) part.order = order->Int();
    // Resolves names against the model's parameters, which is why these are read before the parts.
    if (const auto keys = node.Find("keys")) ReadKeys(part, *keys, *model, assets);
    model->m_Parts.push_back(std::move(part));
  }
  if (const auto areas = document.Find("hitAreas")) {
    for (const JsonNode& node : areas->Elements()) {
      node.AllowOnly({"name", "rect"});
      const std::vector<JsonNode> rect = node["rect"].Elements();
      if (rect.size() != 4) node["rect"].Fail("expected x, y, width and height");
      model->m_HitAreas.push_back(
          {node["name"].Text(), {Finite(rect[0]), Finite(rect[1]), Finite(rect[2]), Finite(rect[3])}});
    }
  }
  // Hands the model over and empties the handle that the cleanup looks at.
  return std::exchange(model, nullptr);
}

int PuppetModel::FindParameter(std::string_view name) const {
  const auto found = std::ranges::find(m_Parameters, name, &Parameter::name);
  return found == m_Parameters.end() ? -1 : static_cast<int>(found - m_Parameters.begin());
}

// Linear between the poses around the values; the picture is that of the nearest pose.
PuppetModel::Pose PuppetModel::PoseOf(const Part& part, const std::vector<float>& values) const {
  // A part without keys stays at rest, with the default pose.
  if (part.poses.empty()) return {};
  const auto [row, down] = Locate(part.first, values[part.parameters[0]]);
  const auto [column, across] =
      part.second.empty() ? std::pair<size_t, float>(0, 0) : Locate(part.second, values[part.parameters[1]]);
  const size_t columns = std::max<size_t>(part.second.size(), 1);
  const size_t rows = part.first.size();

  // Scale and opacity default to one, so they are set to zero here for the weighted sums to start
  // from nothing.
  Pose blended{.scale = Vector2(), .opacity = 0};
  float heaviest = -1;
  for (int dr = 0; dr < 2; ++dr) {
    for (int dc = 0; dc < 2; ++dc) {
      // On an axis with one value both steps fall on the same pose; the limit keeps the index in
      // the grid.
      const size_t r = std::min(row + static_cast<size_t>(dr), rows - 1);
      const size_t c = std::min(column + static_cast<size_t>(dc), columns - 1);
      // The four weights add up to 1: with down 0.25 and across 0.5 they are 0.375, 0.375, 0.125
      // and 0.125.
      const float weight = (dr ? down : 1 - down) * (dc ? across : 1 - across);
      const Pose& pose = part.poses[r * columns + c];
      blended.offset = blended.offset + pose.offset * weight;
      blended.turn += pose.turn * weight;
      blended.scale = blended.scale + pose.scale * weight;
      blended.opacity += pose.opacity * weight;
      // Sprites can't be mixed, so the heaviest pose gives its own; on a tie the earlier one in
      // the grid stays.
      if (weight > heaviest) {
        heaviest = weight;
        blended.sprite = pose.sprite;
      }
    }
  }
  return blended;
}

REFLECT(PuppetModel, type) {}

}  // namespace Runtime
