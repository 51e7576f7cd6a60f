/*
 * Reads timelines from JSON and plays them on scene objects. Play resolves each track's target
 * once and keeps it in m_Bound, at the same index as its track. Update then moves the time on and
 * Apply brings the targets to it, until the length is reached and Stop puts activated objects
 * back. Scene calls and handlers may stop the player midway, so the state is set before such calls
 * and checked after them.
 */
#include "runtime/motion/timeline.h"

#include "runtime/assets/asset_kind.h"
#include "runtime/assets/asset_record.h"
#include "runtime/audio/audio_clip.h"
#include "runtime/audio/audio_source.h"
#include "runtime/core/json.h"
#include "runtime/motion/clips/clip_player.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/time.h"
#include "runtime/scene/transform.h"

namespace Runtime {

Handle<Object> ReadTimeline(const JsonNode& document, AssetResolver& assets) {
  document.AllowOnly({"length", "tracks"});
  const auto timeline = Create<TimelineAsset>();
  timeline->m_Length = document["length"].Float();
  if (timeline->m_Length < 0) document["length"].Fail("a length is not negative");
  if (const auto tracks = document.Find("tracks")) {
    for (const JsonNode& node : tracks->Elements()) {
      node.AllowOnly({"activate", "clip", "target", "sound", "start", "end"});
      TimelineAsset::Track track;
      if (const auto start = node.Find("start")) track.start = start->Float();
      // The key that is present picks the kind, and the first match wins: activate, then clip,
      // then sound. An activation names its target in "activate" itself and keeps the default
      // kind; only it reads "end".
      if (const auto activate = node.Find("activate")) {
        track.target = activate->Text();
        track.end = node["end"].Float();
      } else if (const auto clip = node.Find("clip")) {
        track.kind = TimelineAsset::Track::Kind::Clip;
        track.clip = clip->Text();
        track.target = node["target"].Text();
      } else if (const auto sound = node.Find("sound")) {
        track.kind = TimelineAsset::Track::Kind::Sound;
        track.sound = FromJson<Handle<AudioClip>>(*sound, AssetContext(assets));
      } else {
        node.Fail("a track activates, plays a clip or plays a sound");
      }
      timeline->m_Tracks.push_back(std::move(track));
    }
  }
  return timeline;
}

namespace {
const AssetKind kTimelines({".playable"}, JsonDecoder(&ReadTimeline));
}  // namespace

void TimelinePlayer::SetAsset(Handle<TimelineAsset> asset) {
  Stop();
  m_Asset = asset;
}

Handle<GameObject> TimelinePlayer::Find(const std::string& name) const {
  // The first object of that name below the root wins, and the whole scene is searched only when
  // there is none. The result may be null, and Apply then leaves the target alone.
  const auto root = m_BindingRoot ? m_BindingRoot : GetGameObject();
  for (const auto& transform : root->GetComponentsInChildren<Transform>(true)) {
    if (transform->GetGameObject()->Name() == name) return transform->GetGameObject();
  }
  return GameObject::Find(name);
}

void TimelinePlayer::Play() {
  Stop();
  if (!m_Asset || !IsActiveAndEnabled()) return;
  m_Bound.clear();
  for (const auto& track : m_Asset->Tracks()) {
    Bound bound;
    if (!track.target.empty()) bound.target = Find(track.target);
    if (bound.target) bound.wasActive = bound.target->IsActiveSelf();
    // Added even without a target, to keep the indices in step with the tracks. The active states
    // are all noted before the first Apply, so two tracks on one object both remember its state
    // from before playing.
    m_Bound.push_back(bound);
  }
  m_Time = 0;
  m_Playing = true;
  // Starting from -1 puts time 0 inside the interval, so tracks that start at 0 begin at once and
  // not a frame later.
  Apply(-1, 0);
}

void TimelinePlayer::Stop() {
  if (!m_Playing) return;
  // Cleared first because SetActive below can disable this player, whose OnDisable calls Stop
  // again; that second call then returns at once.
  m_Playing = false;
  if (m_Asset) {
    for (size_t i = 0; i < m_Bound.size() && i < m_Asset->Tracks().size(); ++i) {
      const Bound& bound = m_Bound[i];
      if (m_Asset->Tracks()[i].kind == TimelineAsset::Track::Kind::Activation && bound.target) {
        bound.target->SetActive(bound.wasActive);
      }
    }
  }
  if (m_Speaker) m_Speaker->Stop();
  // Emptied before the event, so that a handler may call Play and keep the bindings it makes.
  m_Bound.clear();
  OnStopped.RaiseGuarded(this);
}

void TimelinePlayer::Update() {
  if (!m_Playing) return;
  const float from = m_Time;
  m_Time += Runtime::Time::Delta();
  Apply(from, m_Time);
  // Apply may have stopped the player already, hence the second look at m_Playing. The tracks are
  // applied before the end is tested, so with a length of 2 and a step from 1.99 to 2.01, a clip
  // that starts at 2 is still started.
  if (m_Playing && m_Time >= m_Asset->Length()) Stop();
}

// The tracks as they stand at `to`, with what starts in (from, to].
void TimelinePlayer::Apply(float from, float to) {
  const auto& tracks = m_Asset->Tracks();
  // The size of m_Bound is read on each round because a Stop during Apply empties it, which ends
  // the loop.
  for (size_t i = 0; i < tracks.size() && i < m_Bound.size(); ++i) {
    const auto& track = tracks[i];
    Bound& bound = m_Bound[i];
    switch (track.kind) {
      case TimelineAsset::Track::Kind::Activation:
        // Set again on each update, over any change made elsewhere. The end is exclusive: from 1
        // to 2 the object is shown at 1 and hidden at 2. If two tracks share a target, the later
        // one decides.
        if (bound.target) bound.target->SetActive(to >= track.start && to < track.end);
        break;
      case TimelineAsset::Track::Kind::Clip:
        if (!bound.started && to >= track.start && from < track.start + 1e-6f) {
          // Marked before the player is looked up, so a target without a ClipPlayer is tried once
          // and not on each frame.
          bound.started = true;
          if (const auto clips = bound.target ? bound.target->GetComponent<ClipPlayer>() : nullptr) {
            clips->Play(track.clip);
          }
        }
        break;
      case TimelineAsset::Track::Kind::Sound:
        if (!bound.started && to >= track.start && track.sound) {
          bound.started = true;
          // One source, made at the first sound and kept for later plays, serves all sound tracks;
          // a new sound takes the place of the clip set before it.
          if (!m_Speaker) m_Speaker = GetGameObject()->AddComponent<AudioSource>();
          m_Speaker->SetClip(track.sound);
          m_Speaker->Play();
        }
        break;
    }
  }
}

REFLECT(TimelinePlayer, type) {
  type.Saved("m_Asset", &TimelinePlayer::m_Asset);
  type.Property("Asset", &TimelinePlayer::Asset, &TimelinePlayer::SetAsset);
  type.Property("IsPlaying", &TimelinePlayer::IsPlaying);
  type.Property("Time", &TimelinePlayer::Time);
  type.Method("Play", &TimelinePlayer::Play);
  type.Method("Stop", &TimelinePlayer::Stop);
  type.Field("OnStopped", &TimelinePlayer::OnStopped);
}

REFLECT(TimelineAsset, type) { type.Property("Length", &TimelineAsset::Length); }

}  // namespace Runtime
