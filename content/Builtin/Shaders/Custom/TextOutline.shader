// A label's glyphs with an outline around them, drawn inside quads that have grown by the outline's width. The
// glyph's own box in the atlas comes in the second and third channels: nothing outside it is sampled, so that a
// neighbouring glyph never bleeds into the outline.
#shader Custom/TextOutline
#property _OutlineColor 1 1 1 1
#property _OutlineWidth 0
#pass
#fragment
uniform vec4 _MainTex_TexelSize;

vec4 Glyph(vec2 uv) {
  if (uv.x < v_Uv1.x || uv.y < v_Uv1.y || uv.x > v_Uv2.x || uv.y > v_Uv2.y) return vec4(0.0);
  return MainColor(uv);
}

vec4 Shade() {
  vec4 glyph = Glyph(v_Uv0) * v_Color;
  if (_OutlineWidth <= 0.0) return glyph;
  // The glyph's coverage spread over the width, on two rings, in texels of the glyph atlas.
  vec2 reach = _MainTex_TexelSize.xy * _OutlineWidth;
  float around = 0.0;
  for (int i = 0; i < 12; ++i) {
    float angle = float(i) * 0.5235988;
    vec2 toward = vec2(cos(angle), sin(angle)) * reach;
    around = max(around, max(Glyph(v_Uv0 + toward).a, Glyph(v_Uv0 + toward * 0.5).a));
  }
  float outline = _OutlineColor.a * around * v_Color.a;
  float alpha = glyph.a + outline * (1.0 - glyph.a);
  vec3 rgb = alpha > 0.0 ? (glyph.rgb * glyph.a + _OutlineColor.rgb * outline * (1.0 - glyph.a)) / alpha : vec3(0.0);
  return vec4(rgb, alpha);
}
