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
#include "runtime/render/gl/frame_print.h"
#include "runtime/render/gl/frame_queue.h"
#include "runtime/render/gl/gpu_work.h"
#include "runtime/render/gl/painter.h"
#include "runtime/render/quality.h"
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

// A camera as a frame draws it: a base camera, or one in the stack of a base camera.
struct View {
  Handle<Camera> camera;
  Handle<RenderTexture> target;
  PixelRect viewport;
  bool stacked = false;
  bool ready = false;  // set up and collected without an error
};

// The lists keep their memory, so that a frame allocates nothing.
struct Pipeline {
  int64_t drawnFrame = -1;
  bool drawing = false;
  Handle<RenderTexture> screen;
  std::vector<Handle<RenderFeature>> features;
  std::vector<Handle<Camera>> cameras;
  std::vector<View> views;
  RenderPasses passes;
  // One for each view, and then the overlay's.
  std::vector<std::unique_ptr<FrameQueue>> queues;
  // The shader globals that the draws of each view read, and then those of the overlay.
  std::vector<PropertyBlock> globals;
  // Knows the frame that the screen holds.
  FramePrint print;
  // The screen's count of writes just after that frame was drawn.
  uint64_t shownWrites = 0;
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

FrameQueue& QueueFor(size_t index) {
  auto& queues = State().queues;
  while (queues.size() <= index) queues.push_back(std::make_unique<FrameQueue>());
  return *queues[index];
}

PropertyBlock& GlobalsFor(size_t index) {
  auto& globals = State().globals;
  if (globals.size() <= index) globals.resize(index + 1);
  return globals[index];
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

void QueuePasses(Camera& camera, RenderPasses& passes) {
  QueueCameraPasses(camera, passes);
  ForEachFeature([&](RenderFeature& feature) {
    if (feature.IsActive()) feature.QueuePasses(camera, passes);
  });
}

void SetUpPasses(const CameraFrame& frame) {
  RenderPasses& passes = State().passes;
  QueuePasses(frame.camera, passes);
  for (const auto& pass : passes) Guarded([&] { pass->Setup(frame); });
}

void CleanUpPasses() {
  for (const auto& pass : State().passes) Guarded([&] { pass->Cleanup(); });
  State().passes.clear();
}

void RunPasses(RenderStage stage, const CameraFrame& frame, Painter* painter = nullptr) {
  for (const auto& pass : State().passes) {
    if (pass->stage != stage) continue;
    Guarded([&] { pass->Execute(frame); });
    if (painter) painter->Resume();
  }
}

Matrix4 WorldToClip(const Camera& camera) { return camera.Projection() * camera.WorldToView(); }

void Clear(Painter& painter, const Camera& camera, bool stacked) {
  const bool clearsColor = !stacked && camera.GetClearMode() == ClearMode::SolidColor;
  painter.Clear(clearsColor ? std::optional(camera.BackgroundColor()) : std::nullopt,
                camera.GetClearMode() != ClearMode::Nothing);
}

// A camera with all its passes, collected just before it is drawn.
void Draw(const CameraFrame& frame, bool stacked, FrameQueue& queue) {
  using enum RenderStage;
  Camera& camera = frame.camera;
  const ScopeExit cleanUp(CleanUpPasses);
  SetGlobals(frame.viewport);
  SetUpPasses(frame);
  queue.Collect(&camera);

  Painter painter(frame.target, frame.viewport, WorldToClip(camera));
  RunPasses(BeforePrePasses, frame, &painter);
  Clear(painter, camera, stacked);
  RunPasses(BeforeOpaques, frame, &painter);
  queue.DrawOpaque(painter);
  RunPasses(AfterOpaques, frame, &painter);
  queue.DrawTransparent(painter);
  RunPasses(AfterTransparents, frame, &painter);
  if (camera.RendersPostProcessing()) RunPasses(PostProcessing, frame, &painter);
  RunPasses(AfterRendering, frame, &painter);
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

// Each base camera, followed by its stack.
void ListViews(Camera& base, std::vector<View>& views) {
  RenderTexture& target = base.TargetTexture() ? *base.TargetTexture() : ScreenTarget();
  const Rect area = base.PixelArea();
  const PixelRect viewport{RoundToInt(area.x), RoundToInt(area.y), RoundToInt(area.width), RoundToInt(area.height)};
  if (viewport.IsEmpty()) return;
  views.push_back({&base, &target, viewport, false});
  for (size_t i = 0; i < base.Stack().size(); ++i) {
    Camera* camera = base.Stack()[i].Get();
    if (camera && camera != &base && camera->IsActiveAndEnabled()) views.push_back({camera, &target, viewport, true});
  }
}

bool FillsScreen(Handle<Camera> camera) {
  return !camera->TargetTexture() && camera->GetClearMode() == ClearMode::SolidColor &&
         camera->Viewport() == Rect{0, 0, 1, 1};
}

Matrix4 OverlayToClip(const RenderTexture& screen) {
  return Matrix4::Ortho(0, screen.Size().x, 0, screen.Size().y, -kOverlayDepth, kOverlayDepth);
}

void DrawOverlay(FrameQueue& queue) {
  if (queue.IsEmpty()) return;
  RenderTexture& screen = ScreenTarget();
  Painter painter(screen, screen.Area(), OverlayToClip(screen));
  painter.Clear(std::nullopt, true);
  queue.DrawOpaque(painter);
  queue.DrawTransparent(painter);
}

// Whether the frame may be drawn from what its views are known to read: it may not when a view has a pass that draws,
// or draws into a texture, whose later use a print cannot follow.
bool CanBePrinted(const std::vector<View>& views) {
  RenderPasses& passes = State().passes;
  bool printable = true;
  for (const View& view : views) {
    printable = printable && view.target == State().screen;
    if (printable && view.camera) QueuePasses(*view.camera, passes);
    printable = printable && std::ranges::all_of(passes, [](const auto& pass) {
                  return pass->OnlySetsGlobals() && pass->stage == RenderStage::BeforePrePasses;
                });
    passes.clear();
  }
  return printable;
}

// Sets each view up and collects it, with the globals that its draws will read, and prints what it would draw.
void PrepareViews(std::vector<View>& views, FramePrint& print) {
  for (size_t i = 0; i < views.size(); ++i) {
    View& view = views[i];
    const ScopeExit cleanUp(CleanUpPasses);
    Guarded([&] {
      Camera& camera = *view.camera;
      const CameraFrame frame{camera, *view.target, view.viewport};
      SetGlobals(view.viewport);
      SetUpPasses(frame);
      RunPasses(RenderStage::BeforePrePasses, frame);
      QueueFor(i).Collect(&camera);
      GlobalsFor(i) = Shader::Globals();
      const Matrix4 toClip = WorldToClip(camera);
      print.Add(view.viewport);
      print.Add(view.stacked);
      print.Add(camera.GetClearMode());
      print.Add(camera.BackgroundColor());
      print.Add(toClip);
      QueueFor(i).Describe(print, *view.target, toClip);
      view.ready = true;
    });
    if (!view.ready) print.Refuse();
  }
}

// The same frame, drawn from what was prepared.
void DrawPrepared(const std::vector<View>& views) {
  for (size_t i = 0; i < views.size(); ++i) {
    const View& view = views[i];
    if (!view.ready || !view.camera || !view.target) continue;
    Guarded([&] {
      Shader::Globals() = GlobalsFor(i);
      Painter painter(*view.target, view.viewport, WorldToClip(*view.camera));
      Clear(painter, *view.camera, view.stacked);
      QueueFor(i).DrawOpaque(painter);
      QueueFor(i).DrawTransparent(painter);
    });
  }
}

void DrawInTurn(const std::vector<View>& views) {
  for (size_t i = 0; i < views.size(); ++i) {
    const View& view = views[i];
    if (view.camera && view.target) {
      Guarded([&] { Draw({*view.camera, *view.target, view.viewport}, view.stacked, QueueFor(i)); });
    }
  }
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

// A frame that would draw what the screen already holds is left out: a software rasteriser would spend most of the
// frame's time on it.
void DrawFrame() {
  const auto drawing = BeginDrawing();
  RenderStats::Current() = {};
  Pipeline& pipeline = State();
  ListBaseCameras(pipeline.cameras);
  pipeline.views.clear();
  for (const auto& camera : pipeline.cameras) {
    if (camera) Guarded([&] { ListViews(*camera, pipeline.views); });
  }
  RenderTexture& screen = ScreenTarget();
  const bool clearsScreen = std::ranges::none_of(pipeline.cameras, FillsScreen);
  SetGlobals(screen.Area());

  // Once prepared, the views are drawn from what was prepared, even when the print was refused: the passes that set
  // their globals have run.
  const bool prepared = CanBePrinted(pipeline.views);
  FramePrint& printing = pipeline.print;
  FrameQueue& overlay = QueueFor(pipeline.views.size());
  if (prepared) {
    printing.Restart();
    printing.Add(screen.Id());
    printing.Add(clearsScreen);
    printing.Add(Quality::Current().skippedMipmaps);
    printing.Add(Quality::Current().blendsMipmaps);
    PrepareViews(pipeline.views, printing);
    overlay.Collect(nullptr);
    GlobalsFor(pipeline.views.size()) = Shader::Globals();
    overlay.Describe(printing, screen, OverlayToClip(screen));
    if (printing.MatchesShown() && screen.Writes() == pipeline.shownWrites) {
      pipeline.drawnFrame = Time::FrameCount();
      return;
    }
  }

  if (clearsScreen) screen.Clear(Color::Black());
  if (prepared) {
    DrawPrepared(pipeline.views);
    Shader::Globals() = GlobalsFor(pipeline.views.size());
  } else {
    DrawInTurn(pipeline.views);
    overlay.Collect(nullptr);
  }
  DrawOverlay(overlay);
  prepared ? printing.MarkShown() : printing.ForgetShown();
  pipeline.shownWrites = ScreenTarget().Writes();
  pipeline.drawnFrame = Time::FrameCount();
}

void ForgetShownFrame() { State().print.ForgetShown(); }

void DrawCamera(Camera& camera) {
  const auto drawing = BeginDrawing();
  std::vector<View> views;
  ListViews(camera, views);
  for (const View& view : views) Draw({*view.camera, *view.target, view.viewport}, view.stacked, QueueFor(0));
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
