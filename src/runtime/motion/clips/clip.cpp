/*
 * Reads .clip documents into curve tracks and timed cues, checking them here so that playback can
 * rely on them. Each track is resolved to a component type and a saved field while loading, but
 * its path stays text, because the objects are known only to the player. Clip::Read derives the
 * length last, when it is not given, from the tracks and cues already read.
 */
#include "runtime/motion/clips/clip.h"

#include "runtime/assets/asset_kind.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/component.h"

namespace Runtime {
namespace {

float ReadAmount(const JsonNode& node) {
  // Zero passes. NaN is not less than zero, so it takes the second test to refuse it.
  if (node.Float() < 0 || !std::isfinite(node.Float())) node.Fail("expected a number that is not negative");
  return node.Float();
}

Clip::Track ReadTrack(const JsonNode& node) {
  node.AllowOnly({"path", "type", "field", "keys"});
  Clip::Track track{.curve = FromJson<Curve>(node["keys"])};
  // LastTime takes the last key of each track without looking whether there is one.
  if (track.curve.Keys().empty()) node["keys"].Fail("a track needs a key");
  if (const auto path = node.Find("path")) track.path = path->Text();

  const std::string& name = node["field"].Text();
  // Returns with no component and no field, which makes ClipState::Pose switch the object itself.
  // With a "type", "active" is looked up like any other field.
  if (name == "active" && !node.Find("type")) return track;

  track.component = Type::Find(node["type"].Text());
  if (!track.component || !track.component->IsA(TypeOf<Component>())) {
    node["type"].Fail(fmt::format("\"{}\" is no component", node["type"].Text()));
  }
  const auto field = FindSavedPath(*track.component, name);
  // Playback writes each value through setNumber, so a field whose shape has none cannot be
  // driven.
  if (!field || !field->shape->setNumber) {
    node["field"].Fail(fmt::format("{} has no saved number or boolean \"{}\"", track.component->ShortName(), name));
  }
  track.field = *field;
  return track;
}

Clip::Cue ReadCue(const JsonNode& node) {
  node.AllowOnly({"time", "method", "argument"});
  const auto argument = node.Find("argument");
  return {ReadAmount(node["time"]), node["method"].Text(), argument ? ToValue(argument->Raw()) : Value()};
}

Handle<Object> ReadClip(const JsonNode& document, AssetResolver&) { return Clip::Read(document); }

const AssetKind kClips({".clip"}, JsonDecoder(&ReadClip));

}  // namespace

Handle<Clip> Clip::Read(const JsonNode& document) {
  document.AllowOnly({"length", "frameRate", "wrap", "tracks", "events"});
  Handle<Clip> clip = Create<Clip>();
  const ScopeExit cleanUp([&] { DestroyImmediate(clip); });

  if (const auto tracks = document.Find("tracks")) {
    for (const JsonNode& track : tracks->Elements()) clip->m_Tracks.push_back(ReadTrack(track));
  }
  if (const auto events = document.Find("events")) {
    for (const JsonNode& event : events->Elements()) clip->m_Cues.push_back(ReadCue(event));
  }
  if (const auto wrap = document.Find("wrap")) clip->m_Wrap = FromJson<ClipWrap>(*wrap);
  if (const auto rate = document.Find("frameRate")) clip->m_FrameRate = ReadAmount(*rate);
  const auto length = document.Find("length");
  // Has to follow the tracks and events, which LastTime goes through. Keys up to 1.5 and a cue at
  // 2 give a length of 2. A given length may be shorter than that, and cues beyond it are then not
  // sent.
  clip->m_Length = length ? ReadAmount(*length) : clip->LastTime();
  return std::exchange(clip, nullptr);
}

float Clip::LastTime() const {
  float last = 0;
  for (const Track& track : m_Tracks) last = std::max(last, track.curve.Keys().back().time);
  for (const Cue& cue : m_Cues) last = std::max(last, cue.time);
  return last;
}

REFLECT_ENUM(ClipWrap, Default, Once, Loop, PingPong, Hold)

REFLECT(Clip, type) {
  type.Property("Length", &Clip::Length);
  type.Property("FrameRate", &Clip::FrameRate);
  type.Property("WrapMode", &Clip::Wrap);
}

}  // namespace Runtime
