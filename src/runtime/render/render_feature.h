#pragma once

#include <memory>
#include <vector>

#include "runtime/core/object.h"
#include "runtime/render/bitmap.h"

namespace Runtime {

class Camera;
class RenderTexture;

// The moments in the drawing of one camera, in order. The target is cleared after BeforePrePasses. Passes at
// PostProcessing run only for a camera that renders post-processing.
enum class RenderStage {
  BeforePrePasses,
  BeforeOpaques,
  AfterOpaques,
  AfterTransparents,
  PostProcessing,
  AfterRendering
};

// One camera being drawn. The target of a camera that draws on the screen is a texture too.
struct CameraFrame {
  Camera& camera;
  RenderTexture& target;
  PixelRect viewport;
};

// Work done at a stage of a camera's drawing, with Blit and the shader globals.
class RenderPass {
 public:
  virtual ~RenderPass() = default;

  // Before the camera draws anything. It may still change the stage.
  virtual void Setup(const CameraFrame&) {}
  virtual void Execute(const CameraFrame& frame) = 0;
  // After the camera, whatever happened.
  virtual void Cleanup() {}
  // True for a pass that draws nothing and changes nothing but the shader globals. The frame is then left as it was
  // when all that it draws reads the same, and the pass may run before the camera's target is taken up.
  virtual bool OnlySetsGlobals() const { return false; }

  RenderStage stage = RenderStage::AfterRendering;
};

using RenderPasses = std::vector<std::shared_ptr<RenderPass>>;

// Adds passes to the drawing of cameras, from RenderPipeline::AddFeature until it is destroyed.
class RenderFeature : public Object {
 public:
  // When it is added, and after each change of the quality level.
  virtual void Build() {}
  // For each camera in each frame, while it is active. Passes of one stage run in the order they were queued.
  virtual void QueuePasses(Camera& camera, RenderPasses& passes) = 0;

  bool IsActive() const { return m_Active; }
  void SetActive(bool active) { m_Active = active; }

 private:
  bool m_Active = true;
};

}  // namespace Runtime
