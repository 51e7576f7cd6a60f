// Labels with emoji: the text's glyphs with an optional outline, and, where the second coordinate names a cell, that
// cell of the emoji atlas in its own colours.
#shader UI/Emoji
#property _EmojiTex texture
#property _OutlineColor 0 0 0 0
#property _OutlineWidth 0
#pass
#fragment
uniform vec4 _MainTex_TexelSize;

vec4 Shade() {
  if (v_Uv1.x > 0.0 || v_Uv1.y > 0.0) return texture(_EmojiTex, v_Uv1.xy) * vec4(1.0, 1.0, 1.0, v_Color.a);
  vec4 glyph = MainColor(v_Uv0) * v_Color;
  if (_OutlineWidth <= 0.0) return glyph;
  // The outline is the glyph's coverage spread by the width, in texels of the glyph atlas.
  vec2 reach = _MainTex_TexelSize.xy * _OutlineWidth;
  float around = 0.0;
  for (int i = 0; i < 8; ++i) {
    float angle = float(i) * 0.7853982;
    around = max(around, MainColor(v_Uv0 + vec2(cos(angle), sin(angle)) * reach).a);
  }
  float outline = _OutlineColor.a * around * v_Color.a;
  float alpha = glyph.a + outline * (1.0 - glyph.a);
  vec3 rgb = alpha > 0.0 ? (glyph.rgb * glyph.a + _OutlineColor.rgb * outline * (1.0 - glyph.a)) / alpha : vec3(0.0);
  return vec4(rgb, alpha);
}
