#pragma once

#include "runtime/motion/tweens.h"

// Tweens of what is drawn in the world. The first argument becomes the target; scripts call them as its methods.
namespace Runtime {

class Camera;
class Material;
class SpriteRenderer;

TweenerPtr TweenColor(SpriteRenderer& renderer, Color to, float duration);
TweenerPtr TweenFade(SpriteRenderer& renderer, float alpha, float duration);

// The first two change its main colour.
TweenerPtr TweenColor(Material& material, Color to, float duration);
TweenerPtr TweenFade(Material& material, float alpha, float duration);
TweenerPtr TweenFloat(Material& material, std::string_view property, float to, float duration);

TweenerPtr TweenOrthographicSize(Camera& camera, float to, float duration);

}  // namespace Runtime
