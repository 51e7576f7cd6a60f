/*
 * Loads the input as a skeleton and, inside LoadAsset's callback, drives one playback and one pose
 * through its animations. An Error thrown there counts as a refusal, while a failed Require ends
 * the process.
 */
#include "runtime/motion/skeletons/skeleton_playback.h"
#include "runtime/motion/skeletons/skeleton_pose.h"
#include "tests/fuzz/support/fuzz_app.h"

// A skeleton from a bundle, its sprites from the built-in shapes; each of its animations is played, on two tracks and
// mixed, through steps of every size, and meshed.
extern "C" int LLVMFuzzerTestOneInput(const char* data, size_t size) {
  using namespace Runtime;
  Fuzzing::LoadAsset("Assets/Main/fuzz.skeleton", {data, size}, {}, [](const std::vector<Handle<Object>>& objects) {
    const auto model = objects.front().As<SkeletonModel>();
    Fuzzing::Require(bool(model));
    model->ClearCache();
    SkeletonPose pose(model->Blueprint());
    SkeletonPlayback playback(model->Blueprint(), model->Mixing());
    model->Mixing()->defaultMix = 0.3f;
    int heard = 0;
    playback.Completed.Add([&](const PlaybackEntryPtr& entry) { heard += entry->completed ? 1 : 2; });
    playback.Cued.Add([&](const PlaybackEntryPtr&, const std::string&) { ++heard; });
    Geometry mesh;
    std::vector<SkeletonPose::Run> runs;
    for (const SkeletonBlueprint::Animation& animation : pose.Blueprint().animations) {
      // The playback outlives each turn of the loop, so a later animation is set on tracks that
      // still hold the previous one.
      Fuzzing::Require(playback.SetAnimation(0, animation.name, true) &&
                       playback.SetAnimation(1, animation.name, false));
      // The time played adds up to 0, 0.01, 0.51, 3.51 and then over a million, so the steps fall
      // on both sides of the 0.3 mix.
      for (const float step : {0.f, 0.01f, 0.5f, 3.f, 1e6f}) {
        playback.Update(step);
        pose.ResetToRest();
        playback.Apply(pose);
        pose.UpdatePlaces();
        pose.BuildMesh(mesh, runs, 100, Color::White());
        Fuzzing::Require(AreIndicesSound(mesh.indices, mesh.vertices.size()));
      }
    }
  });
  return 0;
}
