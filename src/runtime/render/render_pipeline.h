#pragma once

#include "runtime/render/render_feature.h"

// Draws each frame: the base cameras by depth, each followed by its stack, and then the overlay. The screen is a
// texture, which the window shows when there is one.
namespace Runtime::RenderPipeline {

void DrawFrame();
// A base camera and its stack.
void DrawCamera(Camera& camera);

// The next frame is drawn even if it would show what the screen already holds: for measures of a drawn frame's work.
void ForgetShownFrame();

// This frame's picture, opaque. It is drawn now if it has not been.
Bitmap ReadScreen(PixelFormat format = PixelFormat::Rgb24);

// The feature then outlives scenes.
void AddFeature(RenderFeature& feature);
void RebuildFeatures();
// Frees the intermediate textures that passes keep from frame to frame.
void ReleaseTargets();

}  // namespace Runtime::RenderPipeline
