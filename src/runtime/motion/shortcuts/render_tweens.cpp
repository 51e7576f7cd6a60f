/*
 * Builds tweens for sprites, materials and cameras by handing a getter and a setter to
 * Tweens::Property, directly or, for fades, through TweenAlphaOf. The tween then reads and writes
 * its target through that pair. The registrations at the end add the same functions to the target
 * types as script methods.
 */
#include "runtime/motion/shortcuts/render_tweens.h"

#include "runtime/motion/shortcuts/parts.h"
#include "runtime/reflect/reflect.h"
#include "runtime/render/camera.h"
#include "runtime/render/material.h"
#include "runtime/render/renderers/sprite_renderer.h"

namespace Runtime {

TweenerPtr TweenColor(SpriteRenderer& renderer, Color to, float duration) {
  return Tweens::Property(renderer, &SpriteRenderer::GetColor, &SpriteRenderer::SetColor, to, duration);
}

TweenerPtr TweenFade(SpriteRenderer& renderer, float alpha, float duration) {
  // Each step reads the colour afresh and replaces its alpha only, so red, green and blue set by
  // others meanwhile remain.
  return TweenAlphaOf(renderer, &SpriteRenderer::GetColor, &SpriteRenderer::SetColor, alpha, duration);
}

TweenerPtr TweenColor(Material& material, Color to, float duration) {
  return Tweens::Property(material, &Material::MainColor, &Material::SetMainColor, to, duration);
}

TweenerPtr TweenFade(Material& material, float alpha, float duration) {
  return TweenAlphaOf(material, &Material::MainColor, &Material::SetMainColor, alpha, duration);
}

TweenerPtr TweenFloat(Material& material, std::string_view property, float to, float duration) {
  // Made once and captured by value, so the tween does not hold on to the caller's text, which may
  // be gone when it plays.
  const PropertyId id(property);
  return Tweens::Property(
      material, [id](Material& self) { return self.GetFloat(id); },
      [id](Material& self, float value) { self.SetFloat(id, value); }, to, duration);
}

TweenerPtr TweenOrthographicSize(Camera& camera, float to, float duration) {
  return Tweens::Property(camera, &Camera::OrthographicSize, &Camera::SetOrthographicSize, to, duration);
}

REFLECT_MORE(SpriteRenderer, type) {
  // TweenColor and TweenFade each name two functions here, so the parameter types pick the one to
  // register.
  type.Method("TweenColor", Overloaded<SpriteRenderer&, Color, float>(&TweenColor));
  type.Method("TweenFade", Overloaded<SpriteRenderer&, float, float>(&TweenFade));
}

REFLECT_MORE(Material, type) {
  type.Method("TweenColor", Overloaded<Material&, Color, float>(&TweenColor));
  type.Method("TweenFade", Overloaded<Material&, float, float>(&TweenFade));
  type.Method("TweenFloat", &TweenFloat);
}

REFLECT_MORE(Camera, type) { type.Method("TweenOrthographicSize", &TweenOrthographicSize); }

}  // namespace Runtime
