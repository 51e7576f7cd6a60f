/*
 * Compares a whole engine frame of five thousand moving sprites with a bare GL loop that draws the
 * same picture. Both take their places from one function of sprite and frame number, and the
 * engine's frame advances that number. One frame of each is checked for equal pixels before any
 * timing, since a ratio between different pictures would mean nothing.
 */
#include <GLES3/gl3.h>

#include "bench/bare_quads.h"
#include "bench/bench.h"
#include "runtime/core/error.h"
#include "runtime/os/screen.h"
#include "runtime/render/camera.h"
#include "runtime/render/render_pipeline.h"
#include "runtime/render/render_stats.h"
#include "runtime/render/render_texture.h"
#include "runtime/render/renderers/sprite_renderer.h"
#include "runtime/render/sprite.h"
#include "runtime/scene/application.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

using namespace Runtime;

namespace {

constexpr int kSprites = 5000;
constexpr int kSide = 16;

// Each frame moves a sprite one pixel along both axes: sprite 3 at frame 10 has x = 111 + 10 = 121
// before the remainder. The remainder keeps the whole square on the screen, and integer places
// keep both renderers on the same pixels.
Vector2 PlaceOf(int sprite, int frame) {
  return Vector2Int{(sprite * 37 + frame) % (Screen::Width() - kSide),
                    (sprite * 101 + frame) % (Screen::Height() - kSide)}
      .ToFloat();
}

// The least that GL needs to draw the same picture: one program, one buffer, one call.
class BareLoop {
 public:
  // Only the GL name is kept, so the texture has to outlive this object.
  explicit BareLoop(Texture& texture)
      : m_Texture(texture.Upload()),
        m_Quads(R"(#version 300 es
      layout(location = 0) in vec4 corner;
      out vec2 uv;
      void main() { uv = corner.zw; gl_Position = vec4(corner.xy, 0.0, 1.0); })",
                Bench::BareQuads::kTexturedFragment) {
    std::vector<uint32_t> indices;
    for (uint32_t sprite = 0; sprite < kSprites; ++sprite) {
      // Each sprite owns four consecutive corners, so sprite 2 adds 8 to the pattern. The indices
      // never change between frames and are set just once.
      for (const uint32_t corner : kQuadIndices) indices.push_back(sprite * 4 + corner);
    }
    m_Quads.SetIndices(indices);
  }

  void Draw(int frame) {
    const Vector2 screen = Screen::Size();
    // Clearing keeps the capacity, so later frames fill the vector without allocating.
    m_Corners.clear();
    for (int sprite = 0; sprite < kSprites; ++sprite) {
      const Vector2 place = PlaceOf(sprite, frame);
      // The order of these corners has to suit kQuadIndices, or the two triangles would not cover
      // the square.
      for (const Vector2 uv : {Vector2(0, 0), {0, 1}, {1, 1}, {1, 0}}) {
        // Maps pixels to clip space: 0 becomes -1, half the screen 0 and the full screen 1.
        const Vector2 corner = (place + uv * kSide) / screen * 2 - Vector2::One();
        m_Corners.emplace_back(corner.x, corner.y, uv.x, uv.y);
      }
    }
    m_Quads.Begin(m_Texture);
    m_Quads.SetCorners(m_Corners, GL_STREAM_DRAW);
    Bench::BareQuads::DrawIndices(0, kSprites * 6);
    glFinish();
  }

  Bitmap Picture() const { return m_Quads.Picture(); }

 private:
  GLuint m_Texture;
  Bench::BareQuads m_Quads;
  std::vector<Vector4> m_Corners;
};

std::vector<Handle<Transform>> MakeScene(Texture& texture) {
  const auto camera = GameObject::Make("camera")->AddComponent<Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(Screen::Size().y / 2);
  camera->GetTransform()->SetPosition({Screen::Size() / 2, -10});
  // One sprite serves all the renderers. Its zero pivot makes a transform's position the square's
  // corner, as in the bare loop.
  const auto sprite = Create<Sprite>(texture, Rect{0, 0, kSide, kSide}, Vector2(), 1.0f);
  std::vector<Handle<Transform>> transforms;
  for (int i = 0; i < kSprites; ++i) {
    const auto object = GameObject::Make("sprite");
    object->AddComponent<SpriteRenderer>()->SetSprite(sprite);
    transforms.push_back(object->GetTransform());
  }
  return transforms;
}

}  // namespace

BENCH(Sprites) {
  Application application({.headless = true});
  Bitmap pixels(kSide, kSide);
  // The alpha of 200 makes overlapping sprites blend, so the pixel check also catches a different
  // drawing order or blend mode.
  pixels.Fill({255, 160, 40, 200});
  const auto texture = Create<ImageTexture>(pixels);
  const auto transforms = MakeScene(*texture);
  BareLoop bare(*texture);

  int frame = 0;
  const auto wholeFrame = [&] {
    ++frame;
    for (int i = 0; i < kSprites; ++i) transforms[i]->SetLocalPosition(PlaceOf(i, frame));
    application.RunFrame(1.0 / 60);
    glFinish();
  };
  // Our frame comes first: the bare loop relies on the viewport, blending and filters that it leaves.
  wholeFrame();
  // Uses the frame number that the engine has just drawn; any other would shift the sprites and
  // fail the check.
  bare.Draw(frame);
  if (!std::ranges::equal(bare.Picture().Data(), RenderPipeline::ReadScreen().Data())) {
    throw Error("The bare loop does not draw the same picture.");
  }
  // Leaves the frame number alone, yet computes and uploads all the corners again on each call.
  const Bench::Work bareFrame = [&] { bare.Draw(frame); };
  Bench::Compare("5,000 moving sprites / bare GL loop", 1.3, wholeFrame, bareFrame);
  // The rasteriser's threads hide much of the frame: what the main thread spends is the engine's own cost.
  Bench::CompareThreadTime("5,000 moving sprites, main thread's processor time / the bare loop's", 1.3, wholeFrame,
                           bareFrame);
  Bench::Report("5,000 moving sprites: draw calls", RenderStats::Current().drawCalls, 1);
  Bench::Report("5,000 moving sprites: allocations in a frame", Bench::CountAllocations(wholeFrame), 0);
}
