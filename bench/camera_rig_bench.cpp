#include <GLES3/gl3.h>

#include "bench/bench.h"
#include "runtime/os/screen.h"
#include "runtime/render/camera.h"
#include "runtime/render/render_pipeline.h"
#include "runtime/render/renderers/sprite_renderer.h"
#include "runtime/render/rig/camera_brain.h"
#include "runtime/render/rig/impulse.h"
#include "runtime/render/rig/virtual_camera.h"
#include "runtime/render/sprite.h"
#include "runtime/render/texture.h"
#include "runtime/scene/application.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

using namespace Runtime;

namespace {

constexpr int kSprites = 400;

// A field of sprites, seen by one real camera whose brain follows the shots below.
struct Field {
  Field() {
    Bitmap pixels(16, 16);
    pixels.Fill({90, 160, 220, 255});
    texture = Create<ImageTexture>(pixels);
    const auto sprite = Create<Sprite>(*texture, Rect{0, 0, 16, 16}, Vector2(0.5f, 0.5f), 16.0f);
    for (int i = 0; i < kSprites; ++i) {
      const auto object = GameObject::Make("sprite");
      object->AddComponent<SpriteRenderer>()->SetSprite(sprite);
      object->GetTransform()->SetPosition({static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 10, 0});
    }
    const auto lens = GameObject::Make("lens");
    lens->AddComponent<Camera>()->SetOrthographic(true);
    brain = lens->AddComponent<CameraBrain>();
  }

  Handle<VirtualCamera> Shot(Vector3 position, float size) {
    const auto object = GameObject::Make("shot");
    object->GetTransform()->SetPosition(position);
    const auto shot = object->AddComponent<VirtualCamera>();
    shot->Lens().orthographicSize = size;
    return shot;
  }

  Handle<ImageTexture> texture;
  Handle<CameraBrain> brain;
};

}  // namespace

BENCH(CameraRig) {
  Application application({.headless = true});
  Field field;

  // The rig at its busiest: always blending from one shot to the other, with two shakes felt.
  const auto wide = field.Shot({0, 0, -20}, 12);
  const auto close = field.Shot({3, 2, -10}, 6);
  close->GetGameObject()->AddComponent<ImpulseListener>();
  const auto shaker = GameObject::Make("shaker")->AddComponent<ImpulseSource>();
  shaker->Definition().envelope = {0.1f, 1000, 0.5f};
  field.brain->DefaultBlend() = {1000, Ease::InOutSine};
  // The still shot of the baseline: one virtual camera, which never moves, and no shakes.
  const auto still = field.Shot({0, 0, -20}, 12);
  still->SetPriority(0);

  int frame = 0;
  // Drawn even when the still shot shows what the screen holds.
  const auto run = [&] {
    ++frame;
    RenderPipeline::ForgetShownFrame();
    application.RunFrame(1.0 / 60);
    glFinish();
  };
  const auto busy = [&] {
    field.brain->DefaultBlend().seconds = 1000;
    still->SetEnabled(false);
    wide->SetEnabled(true);
    close->SetEnabled(true);
    if (ImpulseSource::LiveCount() < 2) {
      shaker->GenerateImpulse({1, 0, 0});
      shaker->GenerateImpulse({0, 1, 0});
    }
    run();
  };
  const auto calm = [&] {
    field.brain->DefaultBlend().seconds = 0;
    wide->SetEnabled(false);
    close->SetEnabled(false);
    still->SetEnabled(true);
    run();
  };
  // Each first frame of a side switches the leader, which a blend of 1,000 seconds then keeps blending. Each side runs
  // two frames, so that neither is measured only on frames of one parity.
  busy();
  calm();
  Bench::Compare(
      "a frame with a blend and two shakes / one still shot", 1.05, [&] { busy(), busy(); }, [&] { calm(), calm(); });
  busy();
  Bench::Report("blending and shaking: live shakes", ImpulseSource::LiveCount(), 2);
  Bench::Report("blending and shaking: allocations in a frame", Bench::CountAllocations(busy), 0);
}
