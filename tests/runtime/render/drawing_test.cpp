/*
 * Draws small scenes on a screen of 8 by 4 pixels and compares the result, letter by letter, with
 * the rows expected. The fixture's camera maps one world unit to one pixel, so a block's position
 * and size can be read off the expected strings. Rows() and BottomRow() take a new screenshot,
 * which draws a frame, and RenderStats then tells what that frame drew and sent. Overlay and
 * Copied stand for the two ways geometry gets into a DrawQueue: from a retained buffer or copied
 * into a camera's queue. State is carried from one check to the next within a test, so the order
 * of the steps matters.
 */
#include <set>

#include "runtime/os/app_settings.h"
#include "runtime/os/screen.h"
#include "runtime/os/window.h"
#include "runtime/render/blit.h"
#include "runtime/render/camera.h"
#include "runtime/render/mesh.h"
#include "runtime/render/quality.h"
#include "runtime/render/render_pipeline.h"
#include "runtime/render/render_stats.h"
#include "runtime/render/renderers/line_renderer.h"
#include "runtime/render/renderers/mesh_renderer.h"
#include "runtime/render/renderers/sorting_group.h"
#include "runtime/render/renderers/sprite_renderer.h"
#include "runtime/render/shader_source.h"
#include "runtime/scene/game_object.h"
#include "runtime/scene/transform.h"
#include "tests/support/pixels.h"
#include "tests/support/test_app.h"

namespace Runtime {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;

// Draws retained batches on the overlay, as a canvas does.
class Overlay final : public Drawable {
 public:
  Overlay() { SetDrawn(true); }

  void Add(Rect area, Color color, DrawState state = {}) {
    // The batch starts at the present end of the indices, so it has to be recorded before AddQuad
    // appends the quad's six. Batches are drawn in the order they were added, which the stencil
    // test depends on.
    m_Batches.push_back({state, static_cast<uint32_t>(m_Buffer.Get().indices.size()), 6});
    m_Buffer.Edit().AddQuad(area, color);
  }
  // The batches hold offsets into the buffer, so both must be emptied together.
  void Clear() {
    m_Batches.clear();
    m_Buffer.Edit().Clear();
  }
  void Submit(DrawQueue& queue) override {
    // A queue without a camera is the overlay's. Leaving the others alone keeps the quads from
    // being drawn once more for each camera.
    if (queue.GetCamera()) return;
    queue.Begin({});
    queue.Add(m_Buffer, m_Batches, toWorld);
  }

  Matrix4 toWorld;

 private:
  GeometryBuffer m_Buffer;
  std::vector<Batch> m_Batches;
};

// Copies its geometry into the camera's queue, as particles and lines do.
class Copied final : public Drawable {
 public:
  Copied() { SetDrawn(true); }

  void Submit(DrawQueue& queue) override {
    // The reverse of Overlay's test: this geometry belongs to cameras and stays out of the
    // overlay.
    if (!queue.GetCamera()) return;
    queue.Begin({});
    queue.Add(geometry, {.material = material}, Matrix4::Identity());
  }

  Geometry geometry;
  Handle<Material> material;
};

// A screen of 8 x 4, on which the first camera shows one world unit in each pixel, from the origin up and right.
class DrawingTest : public testing::Test {
 protected:
  DrawingTest() {
    // The names run from back to front, and the sorting test relies on "Back" lying under
    // "Default" and "Front" over it.
    AppSettings::Override("render.sortingLayers", "Back,Default,Front");
    Screen::SetDisplaySize(8, 4);
    camera = AddCamera();
  }

  // A glyph texture of three columns, covered in its top row, that `overlay` has drawn in red once.
  static Handle<ImageTexture> DrawGlyphs(Overlay& overlay) {
    const auto glyphs = Create<ImageTexture>(3, 4, PixelFormat::Alpha8);
    glyphs->Paste(PaintTexture({"KKK"})->Pixels(), 0, 3);
    overlay.Add({0, 0, 3, 4}, Color::Red(), {.texture = glyphs});
    // The frame is drawn but not read back, so the GPU may still be reading the texture when this
    // returns. A Screenshot() here would wait for it and take away the case that the callers test.
    RenderPipeline::DrawFrame();
    return glyphs;
  }

  template <class T>
  static Handle<T> Add(Vector3 position = {}, Handle<Component> parent = nullptr) {
    const auto object = GameObject::Make("thing");
    // The parent is set first, so that the position that follows is the final one in the world.
    if (parent) object->GetTransform()->SetParent(parent->GetTransform());
    object->GetTransform()->SetPosition(position);
    return object->AddComponent<T>();
  }

  static Handle<Camera> AddCamera() {
    const auto added = Add<Camera>({4, 2, -10});
    added->SetOrthographic(true);
    // The size is half the height: 2 units up and down from y 2 cover 0 to 4, and the screen's 2:1
    // shape gives 4 units either side of x 4, which is 0 to 8.
    added->SetOrthographicSize(2);
    return added;
  }

  static Handle<SpriteRenderer> AddSprite(Texture& texture, Vector3 position, Handle<Component> parent = nullptr) {
    const auto renderer = Add<SpriteRenderer>(position, parent);
    // The pivot is the lower left corner and one texel measures one unit, so a sprite at (x, y)
    // starts at that very pixel.
    renderer->SetSprite(Create<Sprite>(texture, Rect::FromSize({}, texture.Size()), Vector2(), 1.0f));
    return renderer;
  }

  static Handle<SpriteRenderer> AddBlock(Color color, Rect area, int order = 0, Handle<Component> parent = nullptr) {
    const auto renderer = AddSprite(*ImageTexture::White(), area.Position(), parent);
    // The block's size is carried by its scale. Code that changes the scale of a block changes its
    // width and height in pixels.
    renderer->GetTransform()->SetLocalScale({area.Size(), 1});
    renderer->SetColor(color);
    renderer->SetSortingOrder(order);
    return renderer;
  }

  // The shader's name is fixed, and the test of compile errors looks for it in the message.
  static Handle<Material> MaterialOf(std::string_view shader) {
    return Create<Material>(*Create<Shader>(ShaderSource::Parse(shader, "Test/Shader")));
  }

  // In the letters of PaintTexture, the top row first.
  static std::vector<std::string> Rows(const Bitmap& picture = Screenshot()) { return Letters(picture); }
  // A new frame is drawn at each call, so statistics read after it belong to this frame and not to
  // one before.
  static std::string BottomRow() { return Rows().back(); }

  TestApp app;
  Handle<Camera> camera;
};

constexpr std::string_view kSolid =
    "#queue 2000\n#pass\n#blend off\n#depth write\n#fragment\nvec4 Shade() { return v_Color; }";

TEST_F(DrawingTest, NothingNeedsAContextUntilSomebodyLooks) {
  AddBlock(Color::Red(), {0, 0, 1, 1});
  app.Step();
  // Stepping must not create the context by itself; it comes into being with the screenshot below.
  EXPECT_FALSE(Window::HasContext());
  EXPECT_EQ(BottomRow(), "RKKKKKKK");
}

TEST_F(DrawingTest, SpritesAreUprightTintedAndFlippedAboutTheirPivot) {
  const auto texture = PaintTexture({"RG", "W."});
  AddSprite(*texture, {0, 0});
  // Flipping about the left edge lays the sprite over columns 2 and 3, to the left of its
  // position.
  AddSprite(*texture, {4, 2})->SetFlipX(true);
  const auto tinted = AddSprite(*texture, {6, 2});
  // Flipped about its lower edge, it hangs below y 2, in rows 0 and 1, with the texture's top row
  // lowest. The green tint turns white to green and red to black, so row 0 ends in "KG".
  tinted->SetFlipY(true);
  tinted->OwnMaterial()->SetMainColor(Color::Green());
  EXPECT_THAT(Rows(), ElementsAre("KKGRKKKK", "KKKWKKKK", "RGKKKKGK", "WKKKKKKG"));
  EXPECT_EQ(tinted->GetBounds(), Bounds({7, 1}, {2, 2}));

  const auto own = tinted->OwnMaterial();
  DestroyImmediate(tinted);
  // The material made for this renderer goes with it, and the handle tells so by testing false.
  EXPECT_FALSE(own);
  DestroyImmediate(texture);
  EXPECT_EQ(BottomRow(), "KKKKKKKK");
}

// White ones are drawn without their colour where the shader allows, so the colour a vertex stage gives must stay, and
// a call that joins white and coloured ones must have the colour of each.
TEST_F(DrawingTest, WhiteSpritesKeepTheColourOfTheirVertexStageAndJoinColouredOnes) {
  // The vertex stage clears red and blue, so white comes out green. If its colour were replaced by
  // plain white afterwards, the first pixel would read W.
  AddBlock(Color::White(), {0, 0, 1, 1})
      ->SetSharedMaterial(MaterialOf("#pass\n#vertex\nvec3 Place(vec3 p) { v_Color.rb = vec2(0.0); return p; }\n"
                                     "#fragment\nvec4 Shade() { return v_Color; }"));
  AddBlock(Color::White(), {1, 0, 1, 1});
  AddBlock(Color::Red(), {2, 0, 1, 1});
  AddBlock(Color::White(), {3, 0, 1, 1});
  EXPECT_EQ(BottomRow(), "GWRWKKKK");
  // One call for the block with its own shader, and one for the other three, white and red
  // together.
  EXPECT_EQ(RenderStats::Current().drawCalls, 2);
}

TEST_F(DrawingTest, LayerComesBeforeOrderAndOrderBeforeDistance) {
  // The blocks share their left edge and differ in width, so the row lists them from the topmost
  // down: a wider one shows just where it sticks out beyond those above it.
  AddBlock(Color::Red(), {0, 0, 1, 1}, -5)->SetSortingLayerName("Front");
  AddBlock(Color::Green(), {0, 0, 2, 1}, 1);
  AddBlock(Color::Blue(), {0, 0, 3, 1})->GetTransform()->SetPosition({0, 0, -1});
  // White and yellow agree in layer, order and distance. The one added later is drawn over the
  // other, so yellow hides four of white's five columns.
  const auto tied = AddBlock(Color::White(), {0, 0, 5, 1});
  AddBlock(Color::Yellow(), {0, 0, 4, 1});
  AddBlock(Color::Magenta(), {0, 0, 6, 1}, 99)->SetSortingLayerName("Back");
  EXPECT_EQ(BottomRow(), "RGBYWMKK");
  EXPECT_EQ(RenderStats::Current().drawCalls, 1);
  tied->SetEnabled(false);
  EXPECT_EQ(BottomRow(), "RGBYMMKK");
}

TEST_F(DrawingTest, CopiedGeometryHasItsExtraChannelsOrZero) {
  const auto material = MaterialOf("#pass\n#fragment\nvec4 Shade() { return vec4(v_Uv1.x, v_Uv1.w, v_Uv2.z, 1.0); }");
  Copied channels, plain;
  for (Copied* copied : {&channels, &plain}) copied->material = material;
  channels.geometry.AddQuad({0, 0, 1, 1}, Color::White());
  // The shader turns uv1.x into red and uv1.w into green, so (1, 0, 0, 1) gives yellow. uv2 is set
  // nowhere here and must read as zero, or blue would show as well.
  for (Vertex& vertex : channels.geometry.vertices) vertex.uv1 = {1, 0, 0, 1};
  plain.geometry.AddQuad({1, 0, 1, 1}, Color::White());
  EXPECT_EQ(BottomRow(), "YKKKKKKK");
}

TEST_F(DrawingTest, AGroupSortsAsOneAndNests) {
  const auto outer = Add<SortingGroup>();
  const auto inner = Add<SortingGroup>({}, outer);
  inner->SetSortingOrder(1);
  AddBlock(Color::Red(), {0, 0, 1, 1}, 5);
  AddBlock(Color::Green(), {0, 0, 2, 1}, 7, outer);
  AddBlock(Color::Blue(), {0, 0, 3, 1}, 9, inner);
  AddBlock(Color::White(), {0, 0, 4, 1}, -1);
  // Outer, with order 0, lies between white at -1 and red at 5, whatever its members say. Inside
  // it inner counts as 1, so blue lies under green's 7 in spite of its own 9.
  EXPECT_EQ(BottomRow(), "RGBWKKKK");
  outer->SetSortingOrder(6);
  EXPECT_EQ(BottomRow(), "GGBWKKKK");
  inner->SetEnabled(false);
  // Without the inner group blue competes in the outer one with its own order, and 9 beats green's
  // 7.
  EXPECT_EQ(BottomRow(), "BBBWKKKK");
}

TEST_F(DrawingTest, CamerasKeepToTheirViewportsMasksAndStacks) {
  AddBlock(Color::Red(), {0, 0, 1, 1});
  AddBlock(Color::Green(), {0, 0, 2, 2})->GetGameObject()->SetLayer(5);
  camera->SetCullingMask(1 << 5);
  camera->SetBackgroundColor(Color::Blue());
  const auto stacked = AddCamera();
  stacked->SetRole(CameraRole::Stacked);
  stacked->SetCullingMask(1);
  const auto inset = AddCamera();
  // The height of 9 is cut to the screen, which leaves columns 4 and 5 of the upper two rows. This
  // camera shows x from 2 to 6 there, so neither block is in its view.
  inset->SetViewport({0.5f, 0.5f, 0.25f, 9});
  inset->SetBackgroundColor(Color::White());
  // A stacked camera that is in no stack draws nothing, so the red block of layer 0 is missing.
  EXPECT_THAT(Rows(), ElementsAre("BBBBWWBB", "BBBBWWBB", "GGBBBBBB", "GGBBBBBB"));

  // The empty entry and the camera itself must be passed over; otherwise the stack would fail or
  // never end.
  camera->Stack() = {nullptr, camera, stacked};
  // With the lower depth the inset is drawn first, and the main camera's background then covers
  // it.
  inset->SetDepth(-1);
  EXPECT_THAT(Rows(), ElementsAre("BBBBBBBB", "BBBBBBBB", "GGBBBBBB", "RGBBBBBB"));
  camera->SetEnabled(false);
  EXPECT_THAT(Rows(), ElementsAre("KKKKWWKK", "KKKKWWKK", "KKKKKKKK", "KKKKKKKK"));
}

// As the UI's camera is when a world camera takes it into its stack: drawn there, once, and by itself again after.
TEST_F(DrawingTest, ABaseCameraInAnotherBasesStackIsDrawnOnlyThere) {
  AddBlock(Color(1, 0, 0, 0.5f), {0, 0, 8, 4})->GetGameObject()->SetLayer(5);
  camera->SetCullingMask(0);
  camera->SetBackgroundColor(Color::Blue());
  const auto ui = AddCamera();
  ui->SetCullingMask(1 << 5);
  ui->SetDepth(1);
  ui->SetClearMode(ClearMode::DepthOnly);
  camera->Stack() = {ui};
  // Half red over blue gives 128 of each. Drawn a second time, red would rise to about 191 and
  // blue fall to about 64.
  EXPECT_THAT(Screenshot().Pixel(0, 0), IsColor({128, 0, 128}));
  camera->SetEnabled(false);
  EXPECT_THAT(Screenshot().Pixel(0, 0), IsColor({128, 0, 0}));
}

TEST_F(DrawingTest, AStackedCameraTakesTheShapeOfItsBasesViewport) {
  AddBlock(Color::Red(), {4, 0, 2, 1});
  const auto stacked = AddCamera();
  stacked->SetRole(CameraRole::Stacked);
  camera->Stack() = {stacked};
  camera->SetCullingMask(0);
  camera->SetBackgroundColor(Color::Blue());
  camera->SetViewport({0.5f, 0, 0.5f, 1});
  // The right half is 4 by 4 pixels, so the stacked camera shows x from 2 to 6 in it. The block
  // from 4 to 6 lands on columns 6 and 7; with the screen's own shape it would be squeezed.
  EXPECT_THAT(Rows(), ElementsAre("KKKKBBBB", "KKKKBBBB", "KKKKBBBB", "KKKKBBRR"));
  // x 5 is three units from the view's left edge at 2, and the viewport starts at pixel 4: 4 + 3 =
  // 7.
  EXPECT_FLOAT_EQ(stacked->WorldToScreenPoint({5, 0, 0}).x, 7);
}

TEST_F(DrawingTest, APerspectiveCameraDrawsWhereItsConversionsSay) {
  Screen::SetDisplaySize(64, 32);
  camera->SetOrthographic(false);
  camera->SetViewport({0.25f, 0, 0.75f, 1});
  camera->GetTransform()->SetRotation(Quaternion::Euler(10, -15, 30));
  // The camera's scale must not change what it shows, neither in drawing nor in the conversions.
  camera->GetTransform()->SetLocalScale({3, 3, 3});
  const Vector3 middle{1, 1, 0};
  AddBlock(Color::Red(), {0.5f, 0.5f, 1, 1});

  const Vector3 onScreen = camera->WorldToScreenPoint(middle);
  EXPECT_THAT(Screenshot().Pixel(FloorToInt(onScreen.x), FloorToInt(onScreen.y)), IsColor(Color::Red()));
  // The block must stay small on the screen, or the red pixel above would prove little about the
  // position.
  EXPECT_LT(CountPixels(Screenshot(), IsColor(Color::Red())), 12);
  // The way back needs the depth that WorldToScreenPoint left in z, not just the pixel.
  EXPECT_LT(Vector3::Distance(camera->ScreenToWorldPoint(onScreen), middle), 1e-4);
  const Ray ray = camera->ScreenPointToRay(onScreen);
  EXPECT_LT(Vector3::Distance(ray.GetPoint(Vector3::Distance(ray.origin, middle)), middle), 1e-4);
}

TEST_F(DrawingTest, ACameraDrawsIntoATextureThatKeepsItsAlphaAndShowsInTheSameFrame) {
  const auto target = Create<RenderTexture>(4, 4, 24);
  const auto portrait = AddCamera();
  // Standing at x 102, it shows x from 100 to 104 in its square target, far outside the main
  // camera's view.
  portrait->GetTransform()->SetPosition({102, 2, -10});
  portrait->SetTargetTexture(target);
  portrait->SetBackgroundColor(Color::Clear());
  AddBlock(Color::Red(), {100, 0, 2, 1});
  AddBlock(Color::Green().WithAlpha(0.5f), {100, 3, 1, 1});
  AddSprite(*target, {4, 0});
  camera->SetBackgroundColor(Color::Blue());
  // The sprite at x 4 shows this frame's portrait, so the target has to be drawn before the camera
  // that shows it.
  EXPECT_EQ(BottomRow(), "BBBBRRBB");
  EXPECT_THAT(Rows(target->ReadPixels()), ElementsAre("?...", "....", "....", "RR.."));
  EXPECT_NEAR(target->ReadPixels({0, 3, 1, 1}).Pixel(0, 0).a, 128, 1);
  // Half green over blue gives 0.5 of each. If the stored colour were multiplied by alpha again,
  // green would fall to a quarter.
  EXPECT_THAT(Screenshot().Pixel(4, 3), IsColor(Color(0, 0.5f, 0.5f))) << "alpha counts once";

  portrait->SetEnabled(false);
  target->Release();
  EXPECT_EQ(BottomRow(), "BBBBBBBB");
  // A camera that is switched off can still be drawn by hand, and its picture stays in the target
  // for the next frame.
  portrait->Render();
  EXPECT_EQ(BottomRow(), "BBBBRRBB");
}

TEST_F(DrawingTest, BlitsScaleAndCropThroughPooledTextures) {
  const auto temporary = RenderTexture::GetTemporary(4, 2);
  // Scale 0.5 and offset 0.25 take columns 1 and 2 of the lower row, "RG", and stretch them over
  // four columns and two rows.
  Blit(*PaintTexture({"WWWW", "WRGW"}), *temporary, {0.5f, 0.5f}, {0.25f, 0});
  EXPECT_THAT(Rows(temporary->ReadPixels()), ElementsAre("RRGG", "RRGG"));
  EXPECT_THROW(Blit(*temporary, *temporary), Error);
  EXPECT_THROW(Blit(*ImageTexture::White(), *temporary, *Material::DefaultUi(), 1), Error);
  EXPECT_THROW(temporary->ReadPixels({3, 0, 2, 1}), Error);

  RenderTexture::ReleaseTemporary(temporary);
  // Released twice, the texture must go into the pool once. Otherwise both requests below would
  // get the same one, and two users would draw over each other.
  RenderTexture::ReleaseTemporary(temporary);
  EXPECT_EQ(RenderTexture::GetTemporary(4, 2), temporary);
  EXPECT_NE(RenderTexture::GetTemporary(4, 2), temporary);
  RenderTexture::ReleaseTemporary(temporary);
  // After lying unused in the pool for several frames the texture is destroyed.
  app.Step(10);
  EXPECT_FALSE(temporary);
}

TEST_F(DrawingTest, TheOverlayClipsInItsOwnSpaceAndMasksByShape) {
  using enum Stencil::Mode;
  const auto ring = PaintTexture({"WWWW", "W..W", "W..W", "WWWW"});
  Overlay overlay;
  overlay.toWorld = Matrix4::Translate({1, 0});
  // The clip is given before toWorld is applied, so its column 5 appears at 6 on the screen.
  overlay.Add({-9, -9, 99, 99}, Color::Blue(), {.clip = Rect{5, 1, 1, 2}});
  // The false keeps the ring from being drawn: it just marks the pixels its texture covers, and
  // its transparent middle stays unmarked.
  overlay.Add({0, 0, 4, 4}, Color::White(), {.texture = ring, .stencil = {Push, 0, false}});
  // Pushed inside level 1, this marks level 2 where the ring and the lower two rows overlap, and
  // is itself drawn in yellow there.
  overlay.Add({0, 0, 9, 2}, Color::Yellow(), {.stencil = {Push, 1}});
  overlay.Add({2, 0, 9, 9}, Color::Red(), {.stencil = {Test, 2}});
  // The same area as the push takes level 2 back to 1. Without it the green quad, which tests for
  // 1, would be missing in the lower two rows.
  overlay.Add({0, 0, 9, 2}, Color::White(), {.stencil = {Pop, 2, false}});
  overlay.Add({-1, 0, 2, 3}, Color::Green(), {.stencil = {Test, 1}});
  EXPECT_THAT(Rows(), ElementsAre("KKKKKKKK", "KGKKKKBK", "KGKKRKBK", "KGYRRKKK"));
}

TEST_F(DrawingTest, OnlyWhatChangedIsUploaded) {
  const auto glyphs = Create<ImageTexture>(3, 4, PixelFormat::Alpha8);
  Overlay overlay;
  overlay.Add({0, 0, 3, 4}, Color::Red(), {.texture = glyphs});
  Screenshot();
  Screenshot();
  // The second of two equal frames sends nothing.
  EXPECT_EQ(RenderStats::Current().uploadedBytes, 0u);
  glyphs->Paste(PaintTexture({"K", "K"})->Pixels(), 1, 1);
  EXPECT_THAT(Rows(), ElementsAre("KKKKKKKK", "KRKKKKKK", "KRKKKKKK", "KKKKKKKK"));
  // Whole rows are sent: the change touches two rows of three one-byte pixels, although it is one
  // pixel wide.
  EXPECT_EQ(RenderStats::Current().uploadedBytes, 6u);
}

// Sprites that move send only their corners; those that change the order of drawing or leave send their triangles too.
TEST_F(DrawingTest, CopiedTrianglesAreSentOnlyWhenTheyChange) {
  const auto red = AddBlock(Color::Red(), {0, 0, 2, 1});
  const auto green = AddBlock(Color::Green(), {1, 0, 2, 1});
  const auto sent = [] { return RenderStats::Current().uploadedBytes; };
  EXPECT_EQ(BottomRow(), "RGGKKKKK");
  constexpr size_t kCorners = 2 * 4 * sizeof(SlimVertex);
  constexpr size_t kTriangles = 2 * 6 * sizeof(uint32_t);

  // The drawing order stays the same, so the triangles of the frame before still fit and the
  // corners alone are sent.
  red->GetTransform()->SetPosition({4, 0});
  EXPECT_EQ(BottomRow(), "KGGKRRKK");
  EXPECT_EQ(sent(), kCorners);
  red->GetTransform()->SetPosition({2, 0});
  EXPECT_EQ(BottomRow(), "KGGRKKKK");
  // Red now comes after green, so the triangles refer to the corners in another order and have to
  // be sent again.
  red->SetSortingOrder(1);
  EXPECT_EQ(BottomRow(), "KGRRKKKK");
  EXPECT_EQ(sent(), kCorners + kTriangles);
  green->SetEnabled(false);
  EXPECT_EQ(BottomRow(), "KKRRKKKK");
  // One block is left: 4 corners and 6 indices, half of what two need.
  EXPECT_EQ(sent(), (kCorners + kTriangles) / 2);
}

TEST_F(DrawingTest, APictureSentAheadInPartsIsWholeAtItsNextDraw) {
  const auto picture = PaintTexture({"RRRR", "GGGG", "BBBB", "WWWW"});
  // Nothing is sent before the first draw, which makes the GPU's context.
  EXPECT_FALSE(picture->UploadPart(1));
  EXPECT_FALSE(Window::HasContext());
  Overlay overlay;
  overlay.Add({0, 0, 4, 4}, Color::White(), {.texture = picture});
  EXPECT_THAT(Rows(), ElementsAre("RRRRKKKK", "GGGGKKKK", "BBBBKKKK", "WWWWKKKK"));

  picture->SetPixels(PaintTexture({"BBBB", "WWWW", "RRRR", "GGGG"})->Pixels());
  // These uploads happen outside a frame and add to the count of the last one, so they are
  // measured as a difference.
  const size_t before = RenderStats::Current().uploadedBytes;
  // The result tells whether something is still to be sent. The second call sends the rest and
  // returns false; together they make 4 rows of 4 pixels of 4 bytes.
  EXPECT_TRUE(picture->UploadPart(3));
  EXPECT_FALSE(picture->UploadPart(3));
  EXPECT_EQ(RenderStats::Current().uploadedBytes - before, 4u * 4 * 4);
  EXPECT_THAT(Rows(), ElementsAre("BBBBKKKK", "WWWWKKKK", "RRRRKKKK", "GGGGKKKK"));
  // The draw finds the texture complete and must not send it again.
  EXPECT_EQ(RenderStats::Current().uploadedBytes, 0u);
}

// Once drawn, it reads back from the GPU as it was sent, in each format, and a change is made to what it read back.
TEST_F(DrawingTest, APictureLeftToTheGpuReadsBackAsItWasAndTakesChanges) {
  const Bitmap painted = PaintTexture({"RG..", "BW.R"})->Pixels();
  for (const PixelFormat format : {PixelFormat::Rgba32, PixelFormat::Rgb24, PixelFormat::Alpha8}) {
    const auto picture = Create<ImageTexture>(painted.Converted(format));
    // The pixels need not be kept in memory after the upload, so Pixels() below has to fetch them
    // from the GPU.
    picture->SetKeepsPixels(false);
    Overlay overlay;
    overlay.Add({0, 0, 4, 2}, Color::White(), {.texture = picture});
    Screenshot();
    EXPECT_TRUE(std::ranges::equal(picture->Pixels().Data(), painted.Converted(format).Data())) << int(format);

    picture->SetPixel(3, 1, Color::Clear());
    picture->Paste(PaintTexture({"W"})->Pixels().Converted(format), 0, 0);
    Screenshot();
    // The same two changes made to a plain bitmap give the expected bytes, so this also checks
    // that untouched pixels came through the way back.
    Bitmap changed = painted.Converted(format);
    changed.SetPixel(3, 1, {0, 0, 0, 0});
    changed.Paste(PaintTexture({"W"})->Pixels(), 0, 0);
    EXPECT_TRUE(std::ranges::equal(picture->Pixels().Data(), changed.Data())) << int(format);
  }
}

TEST_F(DrawingTest, AChangeThatAnUnfinishedFrameReadsGoesWholeToANewTexture) {
  Overlay overlay;
  const auto glyphs = DrawGlyphs(overlay);
  glyphs->Paste(PaintTexture({"K", "K"})->Pixels(), 1, 1);
  RenderPipeline::DrawFrame();
  // Two changed rows would be 6 bytes, but the frame drawn by DrawGlyphs may still read the old
  // texture. All 3 x 4 bytes go to another one instead of waiting for it.
  EXPECT_EQ(RenderStats::Current().uploadedBytes, 12u);
  EXPECT_THAT(Rows(), ElementsAre("RRRKKKKK", "KRKKKKKK", "KRKKKKKK", "KKKKKKKK"));
}

// The copy that an earlier change left behind takes the next change whole, with the ones that it missed meanwhile.
TEST_F(DrawingTest, ChangesWhileFramesReadATextureTakeTurnsBetweenTwoCopies) {
  Overlay overlay;
  const auto glyphs = DrawGlyphs(overlay);
  // Upload() returns the texture that is current, which lets the test tell the two copies apart.
  const unsigned first = glyphs->Upload();
  glyphs->Paste(PaintTexture({"K"})->Pixels(), 0, 1);
  RenderPipeline::DrawFrame();
  const unsigned second = glyphs->Upload();
  EXPECT_NE(second, first);
  EXPECT_THAT(Rows(), ElementsAre("RRRKKKKK", "KKKKKKKK", "RKKKKKKK", "KKKKKKKK"));

  glyphs->Paste(PaintTexture({"K"})->Pixels(), 1, 2);
  RenderPipeline::DrawFrame();
  // The screenshot above has finished the earlier frames, so this change can go into the second
  // copy directly, as one row of 3 bytes.
  EXPECT_EQ(RenderStats::Current().uploadedBytes, 3u);
  EXPECT_EQ(glyphs->Upload(), second);
  // Now the second copy is in use by the frame just drawn. The first one takes over, and lacks the
  // two earlier changes, so all 12 bytes are sent.
  glyphs->Paste(PaintTexture({"K"})->Pixels(), 2, 0);
  RenderPipeline::DrawFrame();
  EXPECT_EQ(RenderStats::Current().uploadedBytes, 12u);
  EXPECT_EQ(glyphs->Upload(), first);
  EXPECT_THAT(Rows(), ElementsAre("RRRKKKKK", "KRKKKKKK", "RKKKKKKK", "KKRKKKKK"));
}

// Between the changes, each frame would draw what the screen already holds: it draws nothing.
TEST_F(DrawingTest, AFrameIsDrawnOnlyWhenWhatItReadsHasChanged) {
  const auto texture = PaintTexture({"W"});
  const auto tinted =
      MaterialOf("#pass\n#fragment\nuniform vec4 _Tint;\nvec4 Shade() { return MainColor(v_Uv0) * v_Color * _Tint; }");
  tinted->SetColor("_Tint", Color::White());
  const auto sprite = AddSprite(*texture, {0, 0});
  sprite->SetSharedMaterial(tinted);
  Shader::Globals().SetColor("_Shown", Color::Green());
  AddBlock(Color::White(), {2, 0, 1, 1})
      ->SetSharedMaterial(MaterialOf("#pass\n#fragment\nuniform vec4 _Shown;\nvec4 Shade() { return _Shown; }"));
  Overlay overlay;
  overlay.Add({4, 0, 1, 1}, Color::Blue());

  // The changes add up: each expected row includes those before it, so entries cannot be reordered
  // or left out without changing the later rows.
  const std::tuple<std::string_view, std::function<void()>, std::string_view> changes[] = {
      {"a sprite moves", [&] { sprite->GetTransform()->SetPosition({1, 0}); }, "KWGKBKKK"},
      {"a texture's pixels", [&] { texture->SetPixel(0, 0, Color::Yellow()); }, "KYGKBKKK"},
      {"a sprite's colour", [&] { sprite->SetColor(Color::Red()); }, "KRGKBKKK"},
      {"a material's value", [&] { tinted->SetColor("_Tint", Color::Clear()); }, "KKGKBKKK"},
      {"a global that a shader reads", [&] { Shader::Globals().SetColor("_Shown", Color::Red()); }, "KKRKBKKK"},
      {"retained geometry", [&] { overlay.Add({5, 0, 1, 1}, Color::White()); }, "KKRKBWKK"},
      {"the camera", [&] { camera->SetBackgroundColor(Color::White()); }, "WWRWBWWW"},
  };
  EXPECT_EQ(BottomRow(), "WKGKBKKK");
  for (const auto& [change, make, shown] : changes) {
    SCOPED_TRACE(change);
    // Nothing has changed since the last frame, so this one must make no draw call. That shows
    // that the calls counted below come from the change.
    Screenshot();
    EXPECT_EQ(RenderStats::Current().drawCalls, 0);
    make();
    EXPECT_EQ(BottomRow(), shown);
    EXPECT_GT(RenderStats::Current().drawCalls, 0);
  }
}

// Geometry built anew each frame is told by its content, however it moved in the frames before: also a change to
// one quad among many that lie off the screen.
TEST_F(DrawingTest, GeometryBuiltAnewIsDrawnWhenItsContentHasChanged) {
  Overlay overlay;
  const auto build = [&](float away, Color shown) {
    overlay.Clear();
    for (int quad = 0; quad < 40; ++quad) {
      const bool seen = quad == 1;
      // All quads but one are moved off to the left, the nearest at -away, so just the quad at
      // index 1 can be seen.
      overlay.Add(seen ? Rect{0, 0, 1, 1} : Rect{-away - static_cast<float>(quad), 0, 1, 1},
                  seen ? shown : Color::White());
    }
  };
  const auto drawCalls = [] { return RenderStats::Current().drawCalls; };
  build(10, Color::White());
  EXPECT_EQ(BottomRow(), "WKKKKKKK");
  for (const float away : {20, 30, 40}) {
    build(away, Color::White());
    Screenshot();
    // The visible quad is the same as before, but the content differs, and that alone must cause
    // drawing.
    EXPECT_GT(drawCalls(), 0);
  }
  for (int frame = 0; frame < 2; ++frame) {
    build(40, Color::White());
    Screenshot();
  }
  // The buffer was cleared and filled again for both frames, yet with equal content, so the last
  // one draws nothing.
  EXPECT_EQ(drawCalls(), 0);

  // The second red frame is the one that must not be drawn, though its geometry was built anew.
  // The others differ from their predecessor in one quad of forty.
  const std::tuple<Color, std::string_view, bool> frames[] = {
      {Color::Red(), "RKKKKKKK", true}, {Color::Red(), "RKKKKKKK", false}, {Color::Green(), "GKKKKKKK", true}};
  for (const auto& [color, row, drawn] : frames) {
    build(40, color);
    EXPECT_EQ(BottomRow(), row);
    EXPECT_EQ(drawCalls() > 0, drawn);
  }
}

// A texture that is drawn into, and a screen that was drawn on outside the frame, are not followed by a print.
// A frame takes a buffer whose version it saw before to be unchanged, whatever kind of vertex it holds.
TEST_F(DrawingTest, BuffersOfEitherKindOfVertexNeverShareAVersion) {
  GeometryBuffer full;
  SlimGeometryBuffer slim;
  std::set<uint64_t> versions;
  for (int edit = 0; edit < 10'000; ++edit) {
    full.Edit();
    slim.Edit();
    // 10,000 edits of each buffer must give 20,000 different numbers. If the two kinds counted
    // separately, equal numbers would make a frame take a changed buffer for the one it had seen.
    versions.insert({full.Version(), slim.Version()});
  }
  EXPECT_EQ(versions.size(), 20'000U);
}

TEST_F(DrawingTest, WhatAFrameCannotVouchForIsDrawnEveryTime) {
  const auto target = Create<RenderTexture>(8, 4);
  AddBlock(Color::Red(), {0, 0, 1, 1});
  Overlay overlay;
  overlay.Add({1, 0, 1, 1}, Color::White(), {.texture = target});
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_EQ(BottomRow(), "RKKKKKKK");
    // Nothing changes between these frames, but a texture that can be drawn into may have new
    // content without the frame knowing.
    EXPECT_GT(RenderStats::Current().drawCalls, 0);
  }

  DestroyImmediate(target);
  Screenshot();
  Screenshot();
  EXPECT_EQ(RenderStats::Current().drawCalls, 0);
  camera->SetBackgroundColor(Color::Blue());
  // This paints the screen blue outside a frame. The background is then set back, so the scene
  // looks unchanged, and a frame that was skipped would leave the blue.
  RenderPipeline::DrawCamera(*camera);
  camera->SetBackgroundColor(Color::Black());
  // The quad whose texture was destroyed is drawn in plain white.
  EXPECT_EQ(BottomRow(), "RWKKKKKK");
}

TEST_F(DrawingTest, AValueComesFromTheSlotTheRendererTheMaterialOrTheGlobals) {
  const auto material = MaterialOf("#pass\n#fragment\nuniform vec4 _Tint;\nvec4 Shade() { return _Tint; }");
  const auto copy = material->Copy();
  Shader::Globals().SetColor("_Tint", Color::White());
  copy->SetColor("_Tint", Color::Blue());
  // This material has no value of its own and so gets the global white; the copy brings its blue.
  AddBlock(Color::Black(), {0, 0, 1, 1})->SetSharedMaterial(material);
  AddBlock(Color::Black(), {1, 0, 1, 1})->SetSharedMaterial(copy);

  const auto mesh = Create<Mesh>();
  mesh->Edit().AddQuad({0, 0, 1, 1}, Color::Black());
  mesh->Edit().AddQuad({1, 0, 1, 1}, Color::Black());
  // Six indices make the first part, and the remaining six the second, which gives the renderer
  // two slots.
  mesh->SetParts({6});
  const auto renderer = Add<MeshRenderer>({2, 0});
  renderer->SetMesh(mesh);
  renderer->SetSharedMaterials({copy, copy});
  PropertyBlock block;
  block.SetColor("_Tint", Color::Red());
  renderer->SetPropertyBlock(block);
  // The same block is changed and set again for slot 1. Slot 0 must keep the red it was given, so
  // the first call may not depend on the block staying as it was.
  block.SetColor("_Tint", Color::Green());
  renderer->SetPropertyBlock(block, 1);
  EXPECT_EQ(BottomRow(), "WBRGKKKK");

  // The mesh has 8 vertices. Just the last index is bad, yet both of its parts are left out.
  mesh->Edit().indices.back() = 1000;
  EXPECT_EQ(BottomRow(), "WBKKKKKK") << "an index that names no vertex must not reach the driver";
}

TEST_F(DrawingTest, OpaqueThingsHideWhatIsBehindThemAndShadersCanSeeThem) {
  const auto wall = AddBlock(Color::Red(), {0, 0, 2, 1}, 9);
  wall->SetSharedMaterial(MaterialOf(kSolid));
  // The wall writes depth, so this block, one unit behind, is hidden in columns 0 and 1 in spite
  // of its higher order, and shows in column 2.
  AddBlock(Color::Green(), {0, 0, 3, 1}, 10)->GetTransform()->SetPosition({0, 0, 1});
  AddBlock(Color::Blue(), {0, 0, 1, 1})->GetTransform()->SetPosition({0, 0, -1});
  camera->SetRequiresDepthTexture(true);
  camera->SetRequiresColorTexture(true);
  AddBlock(Color::White(), {0, 3, 8, 1})->SetSharedMaterial(MaterialOf(R"(
    #pass
    #fragment
    uniform sampler2D _CameraDepthTexture, _CameraOpaqueTexture;
    vec4 Shade() {
      vec2 bottom = vec2(v_Uv0.x, 0.125);
      return vec4(texture(_CameraOpaqueTexture, bottom).r, texture(_CameraDepthTexture, bottom).r < 0.5, 0.0, 1.0);
    })"));
  // 0.125 is the middle of the lowest of four rows. There the opaque picture is red and the depth
  // is near in the wall's two columns, which gives yellow. Blue is not in that picture, or column
  // 0 would not be yellow.
  EXPECT_THAT(Rows(), ElementsAre("YYKKKKKK", "KKKKKKKK", "KKKKKKKK", "BRGKKKKK"));
}

TEST_F(DrawingTest, AShaderThatDoesNotCompileIsNamedOnceAndDrawsMagenta) {
  AddBlock(Color::Red(), {0, 0, 1, 1})
      ->SetSharedMaterial(MaterialOf("#pass\n#fragment\n\nvec4 Shade() { return oops; }"));
  AddBlock(Color::Green(), {1, 0, 1, 1});
  // With the BottomRow() that follows, two frames use the broken shader, and the error must be
  // reported just once.
  Screenshot();
  EXPECT_EQ(BottomRow(), "MGKKKKKK");
  // The fault is on the fourth line of the text given to MaterialOf, counting its '#' lines and
  // the empty one, so the message can be matched to the source.
  EXPECT_THAT(app.TakeErrors(), ElementsAre(AllOf(HasSubstr("'Test/Shader'"), HasSubstr("0:4("), HasSubstr("oops"))));
}

TEST_F(DrawingTest, LinesHaveSquareCornersAndNoOverlap) {
  const auto line = Add<LineRenderer>({1, 0});
  line->SetUsesWorldSpace(false);
  // The second and third points are equal, and this piece without length must not spoil the
  // corner. The positions are relative to the object at x 1.
  line->SetPositions({{0.5f, 0.5f}, {0.5f, 3.5f}, {0.5f, 3.5f}, {4.5f, 3.5f}, {4.5f, 0.5f}});
  line->SetLoops(true);
  EXPECT_THAT(Rows(), ElementsAre("KWWWWWKK", "KWKKKWKK", "KWKKKWKK", "KWWWWWKK"));
  line->SetColors(Color::White().WithAlpha(0.5f), Color::White().WithAlpha(0.5f));
  // A frame of 5 by 4 pixels has 2 * 5 + 2 * 2 = 14. At half strength a corner covered twice would
  // be brighter than grey and drop out of the count.
  EXPECT_EQ(CountPixels(Screenshot(), IsColor(Color::Gray())), 14);
  // One point makes no line, and index 1 is then out of range.
  line->SetPositionCount(1);
  EXPECT_EQ(BottomRow(), "KKKKKKKK");
  EXPECT_THROW(line->SetPosition(1, {}), Error);
}

// Swaps red and green in what has been drawn so far.
struct SwapPass final : RenderPass {
  void Execute(const CameraFrame& frame) override {
    // A texture cannot be blitted onto itself, so the picture goes through a pooled copy. Cleanup
    // gives the copy back.
    copy = RenderTexture::GetTemporary(frame.target.Width(), frame.target.Height());
    Blit(frame.target, *copy);
    Blit(*copy, frame.target, *material);
  }
  void Cleanup() override { RenderTexture::ReleaseTemporary(copy); }

  Handle<Material> material;
  Handle<RenderTexture> copy;
};

struct SwapFeature final : RenderFeature {
  void Build() override { ++builds; }
  void QueuePasses(Camera& asking, RenderPasses& passes) override {
    // The pass is handed out for one camera. Without this test it would be queued for whichever
    // camera asks.
    if (&asking == camera.Get()) passes.push_back(pass);
  }

  // The test keeps changing stage and material through this pointer, and the queue gets the same
  // object, so the changes hold from the next frame.
  std::shared_ptr<SwapPass> pass = std::make_shared<SwapPass>();
  Handle<Camera> camera;
  int builds = 0;
};

TEST_F(DrawingTest, AFeaturesPassRunsAtItsStageOfItsCamera) {
  AddBlock(Color::Red(), {0, 0, 1, 1})->SetSharedMaterial(MaterialOf(kSolid));
  AddBlock(Color::Red(), {1, 0, 1, 1});
  AddBlock(Color::Red(), {2, 0, 1, 1})->GetGameObject()->SetLayer(5);
  const auto popup = AddCamera();
  popup->SetRole(CameraRole::Stacked);
  popup->SetCullingMask(1 << 5);
  camera->SetCullingMask(1);
  camera->Stack() = {popup};
  const auto feature = Create<SwapFeature>();
  feature->camera = camera;
  feature->pass->material =
      MaterialOf("#pass\n#blend off\n#fragment\nvec4 Shade() { return texture(_MainTex, v_Uv0).grba; }");
  RenderPipeline::AddFeature(*feature);

  using enum RenderStage;
  // Swapped red is green. The pass reaches what has been drawn by then: nothing, the opaque block,
  // or both blocks of the main camera. The popup's block at column 2 comes later and stays red.
  // PostProcessing does nothing while the camera does not ask for it.
  for (const auto& [stage, row] : {std::pair{BeforeOpaques, "RRRKKKKK"},
                                   {AfterOpaques, "GRRKKKKK"},
                                   {PostProcessing, "RRRKKKKK"},
                                   {AfterRendering, "GGRKKKKK"}}) {
    feature->pass->stage = stage;
    EXPECT_EQ(BottomRow(), row);
  }
  feature->pass->stage = PostProcessing;
  camera->SetRendersPostProcessing(true);
  EXPECT_EQ(BottomRow(), "GGRKKKKK");
  feature->SetActive(false);
  EXPECT_EQ(BottomRow(), "RRRKKKKK");

  Quality::SetLevel(0);
  Quality::SetLevel(-3);
  // The count covers the whole test, with the adding of the feature and both requests for a level.
  EXPECT_EQ(feature->builds, 2);
}

TEST_F(DrawingTest, LowQualityDropsFineMipmapsAndAntialiasing) {
  const auto detailed = Create<ImageTexture>(PaintTexture({"WK", "KW"})->Pixels(), true);
  const auto sprite = AddSprite(*detailed, {0, 0});
  EXPECT_EQ(BottomRow(), "KWKKKKKK");
  Quality::SetLevel(0);
  // Without the finest level the checks are averaged into a mixture, for which there is no letter.
  EXPECT_EQ(BottomRow(), "??KKKKKK");

  sprite->SetEnabled(false);
  // Turned by 20 degrees, its edge crosses the screen at a slant, so there are pixels that
  // smoothing can soften.
  AddBlock(Color::White(), {0, 0, 20, 20})->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 20));
  camera->SetAntialiasing(Antialiasing::Fast);
  // A tolerance of 110 around grey takes in whatever is clearly neither black nor white.
  const auto softened = [] { return CountPixels(Screenshot(), IsColor(Color::Gray(), 110)); };
  // At the lowest level the edge stays hard although the camera asks for antialiasing.
  EXPECT_EQ(softened(), 0);
  Quality::SetLevel(1);
  EXPECT_GT(softened(), 4);
}

}  // namespace
}  // namespace Runtime
