#include "runtime/render/render_pipeline.h"

#include <GLES3/gl3.h>

#include "runtime/core/console.h"
#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/os/screen.h"
#include "runtime/os/window.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/camera_passes.h"
#include "runtime/render/gl/frame_queue.h"
#include "runtime/render/gl/gpu_work.h"
#include "runtime/render/gl/painter.h"
#include "runtime/render/render_stats.h"
#include "runtime/render/shared_object.h"
#include "runtime/scene/loop_hook.h"
#include "runtime/scene/time.h"

namespace Runtime::RenderPipeline {
namespace {

constexpr int kTemporaryIdleFrames = 8;
constexpr int kScreenDepthBits = 24;
constexpr float kOverlayDepth = 100000;

const PropertyId kTime = "_Time";
const PropertyId kSinTime = "_SinTime";
const PropertyId kCosTime = "_CosTime";
const PropertyId kTimeParameters = "_TimeParameters";
const PropertyId kScreenParams = "_ScreenParams";

// The lists keep their memory, so that a frame allocates nothing.
struct Pipeline {
  int64_t drawnFrame = -1;
  bool drawing = false;
  Handle<RenderTexture> screen;
  std::vector<Handle<RenderFeature>> features;
  std::vector<Handle<Camera>> cameras;
  RenderPasses passes;
  FrameQueue queue;
};

Pipeline& State() { return Immortal<Pipeline>(); }

ScopedValue<bool> BeginDrawing() {
  if (State().drawing) throw Error("A camera cannot be drawn while another is.");
  return {State().drawing, true};
}

RenderTexture& ScreenTarget() {
  Handle<RenderTexture>& screen = State().screen;
  if (screen && screen->Size() != Screen::Size()) DestroyImmediate(screen);
  return *SharedObject(screen,
                       [] { return Create<RenderTexture>(Screen::Width(), Screen::Height(), kScreenDepthBits); });
}

// For each camera anew, since a pass may have replaced them.
void SetGlobals(const PixelRect& viewport) {
  const auto t = static_cast<float>(Time::SinceSceneLoad());
  const Vector2 size = Vector2Int{viewport.width, viewport.height}.ToFloat();
  PropertyBlock& globals = Shader::Globals();
  globals.SetVector(kTime, {t / 20, t, 2 * t, 3 * t});
  globals.SetVector(kSinTime, {std::sin(t / 8), std::sin(t / 4), std::sin(t / 2), std::sin(t)});
  globals.SetVector(kCosTime, {std::cos(t / 8), std::cos(t / 4), std::cos(t / 2), std::cos(t)});
  globals.SetVector(kTimeParameters, {t, std::sin(t), std::cos(t), 0});
  globals.SetVector(kScreenParams, {size.x, size.y, 1 / size.x, 1 / size.y});
}

// By index, here and below: whoever listens to the console may change the list.
template <class Action>
void ForEachFeature(Action action) {
  for (size_t i = 0; i < State().features.size(); ++i) {
    if (const auto feature = State().features[i]) Guarded([&] { action(*feature); });
  }
}

void SetUpPasses(const CameraFrame& frame) {
  RenderPasses& passes = State().passes;
  QueueCameraPasses(frame.camera, passes);
  ForEachFeature([&](RenderFeature& feature) {
    if (feature.IsActive()) feature.QueuePasses(frame.camera, passes);
  });
  for (const auto& pass : passes) Guarded([&] { pass->Setup(frame); });
}

void CleanUpPasses() {
  for (const auto& pass : State().passes) Guarded([&] { pass->Cleanup(); });
  State().passes.clear();
}

void RunPasses(RenderStage stage, const CameraFrame& frame, Painter& painter) {
  for (const auto& pass : State().passes) {
    if (pass->stage != stage) continue;
    Guarded([&] { pass->Execute(frame); });
    painter.Resume();
  }
}

void Draw(const CameraFrame& frame, bool stacked) {
  using enum RenderStage;
  Camera& camera = frame.camera;
  FrameQueue& queue = State().queue;
  const ScopeExit cleanUp(CleanUpPasses);
  SetGlobals(frame.viewport);
  SetUpPasses(frame);
  queue.Collect(&camera);

  Painter painter(frame.target, frame.viewport, camera.Projection() * camera.WorldToView());
  RunPasses(BeforePrePasses, frame, painter);
  const bool clearsColor = !stacked && camera.GetClearMode() == ClearMode::SolidColor;
  painter.Clear(clearsColor ? std::optional(camera.BackgroundColor()) : std::nullopt,
                camera.GetClearMode() != ClearMode::Nothing);
  RunPasses(BeforeOpaques, frame, painter);
  queue.DrawOpaque(painter);
  RunPasses(AfterOpaques, frame, painter);
  queue.DrawTransparent(painter);
  RunPasses(AfterTransparents, frame, painter);
  if (camera.RendersPostProcessing()) RunPasses(PostProcessing, frame, painter);
  RunPasses(AfterRendering, frame, painter);
}

void DrawWithStack(Camera& base) {
  RenderTexture& target = base.TargetTexture() ? *base.TargetTexture() : ScreenTarget();
  const Rect area = base.PixelArea();
  const PixelRect viewport{RoundToInt(area.x), RoundToInt(area.y), RoundToInt(area.width), RoundToInt(area.height)};
  if (viewport.IsEmpty()) return;
  Draw({base, target, viewport}, false);
  for (size_t i = 0; i < base.Stack().size(); ++i) {
    Camera* camera = base.Stack()[i].Get();
    if (camera && camera != &base && camera->IsActiveAndEnabled()) Draw({*camera, target, viewport}, true);
  }
}

// A base camera that an enabled base camera has in its stack is drawn there, and not once more by itself.
bool IsStackedByAnother(const Camera& camera, const std::vector<Handle<Camera>>& all) {
  return std::ranges::any_of(all, [&camera](const Handle<Camera>& base) {
    return base.Get() != &camera && base->Role() == CameraRole::Base &&
           std::ranges::count(base->Stack(), &camera, &Handle<Camera>::Get) > 0;
  });
}

// What draws into a texture comes first, so that the screen shows this frame's picture of it.
void ListBaseCameras(std::vector<Handle<Camera>>& cameras) {
  cameras.clear();
  const std::vector<Handle<Camera>>& all = Camera::All();
  for (const bool intoTexture : {true, false}) {
    for (const auto& camera : all) {
      if (camera->Role() == CameraRole::Base && bool(camera->TargetTexture()) == intoTexture &&
          !IsStackedByAnother(*camera, all)) {
        cameras.push_back(camera);
      }
    }
  }
}

bool FillsScreen(Handle<Camera> camera) {
  return !camera->TargetTexture() && camera->GetClearMode() == ClearMode::SolidColor &&
         camera->Viewport() == Rect{0, 0, 1, 1};
}

void DrawOverlay() {
  FrameQueue& queue = State().queue;
  queue.Collect(nullptr);
  if (queue.IsEmpty()) return;
  RenderTexture& screen = ScreenTarget();
  Painter painter(screen, screen.Area(),
                  Matrix4::Ortho(0, screen.Size().x, 0, screen.Size().y, -kOverlayDepth, kOverlayDepth));
  painter.Clear(std::nullopt, true);
  queue.DrawOpaque(painter);
  queue.DrawTransparent(painter);
}

void ShowInWindow() {
  RenderTexture& screen = ScreenTarget();
  const Vector2Int window = Screen::DisplaySize();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, screen.Width(), screen.Height(), 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  Window::Present();
}

void DrawAndShow() {
  DrawFrame();
  // Headless, nothing else keeps the driver from piling up frames.
  Window::IsOpen() ? ShowInWindow() : glFlush();
  GpuWork::EndFrame();
}

const LoopHook kDraw(Phase::Render, &DrawAndShow);
const LoopHook kTrim(Phase::EndOfFrame, [] { RenderTexture::TrimTemporaries(kTemporaryIdleFrames); });

}  // namespace

void DrawFrame() {
  const auto drawing = BeginDrawing();
  RenderStats::Current() = {};
  std::vector<Handle<Camera>>& cameras = State().cameras;
  ListBaseCameras(cameras);
  if (std::ranges::none_of(cameras, FillsScreen)) ScreenTarget().Clear(Color::Black());
  SetGlobals(ScreenTarget().Area());
  for (const auto& camera : cameras) {
    if (camera) Guarded([&] { DrawWithStack(*camera); });
  }
  DrawOverlay();
  State().drawnFrame = Time::FrameCount();
}

void DrawCamera(Camera& camera) {
  const auto drawing = BeginDrawing();
  DrawWithStack(camera);
}

Bitmap ReadScreen(PixelFormat format) {
  if (State().drawnFrame != Time::FrameCount() || !State().screen) DrawFrame();
  Bitmap opaque = State().screen->ReadPixels(PixelFormat::Rgb24);
  if (format != PixelFormat::Rgb24) return opaque.Converted(format);
  return opaque;
}

void AddFeature(RenderFeature& feature) {
  auto& features = State().features;
  if (std::ranges::find(features, Handle(&feature)) != features.end()) return;
  features.emplace_back(&feature);
  feature.SetSurvivesSceneLoad(true);
  feature.Build();
}

void RebuildFeatures() {
  ReleaseTargets();
  ForEachFeature([](RenderFeature& feature) { feature.Build(); });
}

void ReleaseTargets() { RenderTexture::TrimTemporaries(0); }

}  // namespace Runtime::RenderPipeline

namespace Runtime {
REFLECT_ENUM(RenderStage, BeforePrePasses, BeforeOpaques, AfterOpaques, AfterTransparents, PostProcessing,
             AfterRendering)
}
