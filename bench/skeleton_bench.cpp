/*
 * Measures a frame of fifty animated figures against a frame of the same thousand parts as still
 * sprites, in one application and through one camera. Both sets stay in the scene throughout, on
 * layers of their own, and the camera's culling mask picks the one to draw. The skeleton is
 * written as JSON text and read into one model that the figures share; the sheet resolves its
 * sprite names and hands the same sprites to the still parts. The warm-up has to run before
 * anything is measured.
 */
#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "bench/bench.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/motion/skeletons/skeleton_figure.h"
#include "runtime/os/screen.h"
#include "runtime/render/bitmap.h"
#include "runtime/render/camera.h"
#include "runtime/render/render_stats.h"
#include "runtime/render/renderers/sprite_renderer.h"
#include "runtime/render/sprite.h"
#include "runtime/render/texture.h"
#include "runtime/scene/application.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"

using namespace Runtime;

namespace {

constexpr int kCharacters = 50;
constexpr int kBones = 30;
constexpr int kParts = 20;
constexpr int kSide = 16;  // of a part's picture, in pixels and world units
constexpr int kFiguresLayer = 8;
constexpr int kSpritesLayer = 9;

// Twenty pictures of one texture, each a sprite that the skeleton's file names.
class Sheet final : public AssetResolver {
 public:
  Sheet() {
    Bitmap pixels(kSide * kParts, kSide);
    for (int x = 0; x < pixels.Width(); ++x) {
      // The red value wraps at 256, so x = 37 gives 259 - 256 = 3 and the columns differ across
      // the sheet.
      for (int y = 0; y < kSide; ++y) pixels.SetPixel(x, y, {static_cast<uint8_t>(x * 7), 160, 40, 230});
    }
    m_Texture = Create<ImageTexture>(pixels);
    for (int part = 0; part < kParts; ++part) {
      // Part 3 covers the pixels from x = 48 to 63. All the sprites share the one texture, which a
      // single draw call depends on.
      m_Sprites.push_back(
          Create<Sprite>(*m_Texture, Rect{float(part * kSide), 0, kSide, kSide}, Vector2(0.5f, 0.1f), 1.0f));
    }
  }
  // The index follows the '#', so a path ending in "#7" gives sprite 7. Without a '#', npos + 1
  // wraps to 0 and the whole path is read as the number. Text that is no number, or an index past
  // the last part, throws.
  Handle<Object> Resolve(std::string_view path, const Type&) override {
    return m_Sprites.at(std::stoul(std::string(path.substr(path.find('#') + 1))));
  }
  Handle<Sprite> Part(int part) const { return m_Sprites[part]; }

 private:
  Handle<ImageTexture> m_Texture;
  std::vector<Handle<Sprite>> m_Sprites;
};

// A trunk of ten bones with two limbs of ten, every bone turning in a loop of two seconds; a part on each of the first
// twenty.
std::string Document() {
  std::string bones = R"({"name": "b0"})";
  std::string keys;
  for (int bone = 1; bone < kBones; ++bone) {
    // Bones 10 and 20 both branch off b5, and the others follow the bone before them. A parent
    // thus has a lower number than its child and stands earlier in the list.
    const int parent = bone < 10 ? bone - 1 : bone == 10 || bone == 20 ? 5 : bone - 1;
    bones += fmt::format(R"(, {{"name": "b{}", "parent": "b{}", "position": [{}, {}]}})", bone, parent,
                         bone >= 20   ? 6
                         : bone >= 10 ? -6
                                      : 0,
                         bone < 10 ? 12 : 8);
    // The last key repeats the first, so the loop closes without a jump; b9, for one, turns to 10
    // + 9 % 7 = 12 at one second and back. Bones are counted from 1 here, hence the comma test
    // against 1 and no keys for b0.
    keys += fmt::format(R"({}"b{}": {{"turn": [[0, 0], [1, {}], [2, 0]], "move": [[0, 0, 0], [1, 1, 0], [2, 0, 0]]}})",
                        bone > 1 ? ", " : "", bone, 10 + bone % 7);
  }
  std::string parts;
  for (int part = 0; part < kParts; ++part) {
    // Part n hangs on bone n, which lets the still sprites look up their places by part number.
    parts += fmt::format(R"({}{{"name": "p{}", "bone": "b{}", "sprite": "{}", "order": {}}})", part ? ", " : "", part,
                         part, part, part);
  }
  // Doubled braces come out as single ones. The keys go last because the animation's bones are the
  // last placeholder.
  return fmt::format(R"({{"atlas": {{"asset": "sheet"}}, "bones": [{}], "parts": [{}],
                          "animations": [{{"name": "dance", "length": 2, "bones": {{{}}}}}]}})",
                     bones, parts, keys);
}

// Rows of ten: character 23 is in column 3 of row 2, at (40 + 270, 20 + 280) = (310, 300).
Vector3 PlaceOf(int character) { return {float(40 + (character % 10) * 90), float(20 + (character / 10) * 140), 0}; }

}  // namespace

BENCH(Skeletons) {
  Application application({.headless = true});
  Sheet sheet;
  const auto model = SkeletonModel::Read(JsonNode::Parse(Document(), "bench.skeleton"), sheet);

  const auto camera = GameObject::Make("camera")->AddComponent<Camera>();
  camera->SetOrthographic(true);
  // With half the screen's height as its size and its place at the centre, the camera shows one
  // world unit per pixel, with the origin in a corner.
  camera->SetOrthographicSize(Screen::Size().y / 2);
  camera->GetTransform()->SetPosition({Screen::Size() / 2, -10});

  // The characters, each a beat apart in its dance; and the same parts as still sprites where they rest.
  const SkeletonPose rest(model->Blueprint());
  std::vector<Handle<SkeletonFigure>> figures;
  for (int character = 0; character < kCharacters; ++character) {
    const auto object = GameObject::Make("character");
    object->SetLayer(kFiguresLayer);
    object->GetTransform()->SetPosition(PlaceOf(character));
    const auto figure = object->AddComponent<SkeletonFigure>();
    figure->SetModel(model);
    figure->SetAnimation(0, "dance", true);
    // The last character starts 49 * 0.04 = 1.96 seconds in, so the figures spread over the whole
    // loop of two seconds.
    figure->Step(character * 0.04f);
    figures.push_back(figure);

    for (int part = 0; part < kParts; ++part) {
      const auto still = GameObject::Make("part");
      still->SetLayer(kSpritesLayer);
      // Only the position of the resting bone is taken over, not its rotation.
      still->GetTransform()->SetPosition(PlaceOf(character) + rest.BonePlace(part).Position());
      const auto sprite = still->AddComponent<SpriteRenderer>();
      sprite->SetSprite(sheet.Part(part));
      sprite->SetSortingOrder(part);
    }
  }

  // Figures off camera also stop updating; otherwise the still frame would pay for their animation
  // and flatter the ratio.
  const auto show = [&](int layer) {
    camera->SetCullingMask(1 << layer);
    for (const auto& figure : figures) figure->SetUpdating(layer == kFiguresLayer);
  };
  const auto animating = [&] {
    show(kFiguresLayer);
    application.RunFrame(1.0 / 60);
    // Waits until GL has finished, so that the drawing counts in this frame's time and does not
    // spill into the next.
    glFinish();
  };
  const auto still = [&] {
    show(kSpritesLayer);
    application.RunFrame(1.0 / 60);
    glFinish();
  };
  // 130 frames of 1/60 second are about 2.17 seconds, just over the loop's two.
  for (int warm = 0; warm < 130; ++warm) animating();  // through a whole loop, so that every buffer has grown
  Bench::Compare("50 animating skeletons of 30 bones and 20 parts / 1,000 still sprites", 1.3, animating, still);
  // The comparison runs both kinds of frame, so one more animating frame makes the statistics
  // below describe the figures.
  animating();
  Bench::Report("50 animating skeletons: draw calls", RenderStats::Current().drawCalls, 1);
  Bench::Report("50 animating skeletons: allocations in a frame", Bench::CountAllocations(animating), 0);
}
