/*
 * Turns a parsed .animator document into a graph and answers lookups on it. The asset kind
 * registered here hands each document to Read, which takes the states first, because the default
 * state and the transitions name states and are stored as indices into that list. Trigger names
 * are gathered from the transitions along the way.
 */
#include "runtime/motion/animator/animator_graph.h"

#include <algorithm>

#include "runtime/assets/asset_kind.h"
#include "runtime/assets/asset_record.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

AnimatorGraph::State ReadState(const JsonNode& node, AssetResolver& assets) {
  node.AllowOnly({"name", "clip", "speed", "wrap"});
  AnimatorGraph::State state{.name = node["name"].Text()};
  if (state.name.empty()) node["name"].Fail("a state needs a name");
  if (const auto clip = node.Find("clip")) state.clip = FromJson<Handle<Clip>>(*clip, AssetContext(assets));
  if (const auto speed = node.Find("speed")) {
    if (!std::isfinite(speed->Float())) speed->Fail("expected a finite number");
    state.speed = speed->Float();
  }
  if (const auto wrap = node.Find("wrap")) state.wrap = FromJson<ClipWrap>(*wrap);
  return state;
}

Handle<Object> ReadGraph(const JsonNode& document, AssetResolver& assets) {
  return AnimatorGraph::Read(document, assets);
}

const AssetKind kGraphs({".animator"}, JsonDecoder(&ReadGraph));

}  // namespace

Handle<AnimatorGraph> AnimatorGraph::Read(const JsonNode& document, AssetResolver& assets) {
  document.AllowOnly({"default", "states", "transitions"});
  Handle<AnimatorGraph> graph = Create<AnimatorGraph>();
  // Destroys a half-read graph when reading is left early. On success the final return has emptied
  // the handle before this runs, so the finished graph survives.
  const ScopeExit cleanUp([&] { DestroyImmediate(graph); });

  for (const JsonNode& node : document["states"].Elements()) {
    State state = ReadState(node, assets);
    // Names have to be unique, since FindState answers the first match and a second state of that
    // name could never be reached.
    if (graph->FindState(state.name) >= 0) node["name"].Fail(fmt::format("a second state \"{}\"", state.name));
    graph->m_States.push_back(std::move(state));
  }
  if (graph->m_States.empty()) document["states"].Fail("an animator needs a state");

  // Works only once all states are read, so a transition may name any state wherever it stands in
  // the list.
  const auto stateOf = [&](const JsonNode& node) {
    const int found = graph->FindState(node.Text());
    if (found < 0) node.Fail(fmt::format("there is no state \"{}\"", node.Text()));
    return found;
  };
  // Without this entry the default stays 0, the first state, which the check for an empty list has
  // made a valid index.
  if (const auto initial = document.Find("default")) graph->m_Default = stateOf(*initial);
  if (const auto transitions = document.Find("transitions")) {
    for (const JsonNode& node : transitions->Elements()) {
      node.AllowOnly({"from", "to", "trigger", "atEnd"});
      Transition transition{.to = stateOf(node["to"])};
      // A missing "from" and "*" both leave kAnyState in place.
      if (const auto from = node.Find("from"); from && from->Text() != "*") transition.from = stateOf(*from);
      const auto trigger = node.Find("trigger");
      const auto atEnd = node.Find("atEnd");
      // Fails when both sides are equal, so exactly one condition must be given. A trigger
      // together with "atEnd": true compares true with true, and neither compares false with
      // false. "atEnd": false counts as absent.
      if (trigger.has_value() == (atEnd && atEnd->Bool())) node.Fail("a transition waits for a trigger or the end");
      if (trigger) {
        transition.trigger = trigger->Text();
        if (transition.trigger.empty()) trigger->Fail("a trigger needs a name");
        if (std::ranges::count(graph->m_Triggers, transition.trigger) == 0) {
          graph->m_Triggers.push_back(transition.trigger);
        }
      }
      graph->m_Transitions.push_back(std::move(transition));
    }
  }
  return std::exchange(graph, nullptr);
}

int AnimatorGraph::FindState(std::string_view name) const {
  const auto found = std::ranges::find(m_States, name, &State::name);
  return found == m_States.end() ? -1 : static_cast<int>(found - m_States.begin());
}

std::vector<Handle<Clip>> AnimatorGraph::Clips() const {
  std::vector<Handle<Clip>> clips;
  for (const State& state : m_States) {
    // States without a clip are passed over, and a clip shared by two states is listed at the
    // first of them.
    if (state.clip && std::ranges::count(clips, state.clip) == 0) clips.push_back(state.clip);
  }
  return clips;
}

REFLECT(AnimatorGraph, type) {
  type.Property("Clips", &AnimatorGraph::Clips);
  type.Property("Triggers", [](const AnimatorGraph& graph) { return graph.Triggers(); });
}

}  // namespace Runtime
