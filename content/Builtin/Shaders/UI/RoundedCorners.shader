// An interface image with rounded corners, cut by the signed distance to a rounded box. One radius for all corners
// (`_WidthHeightRadius` holds the width, the height and twice the radius), or one for each corner (`_halfSize` and
// `_r`: top left, top right, bottom left, bottom right). With `_SdfUseOuterUV` the box spans the sprite's place in
// its atlas rather than the whole texture.
#shader UI/RoundedCorners
#property _Mode 0
#property _WidthHeightRadius 100 100 0 0
#property _OuterUV 0 0 1 1
#property _SdfUseOuterUV 1
#property _halfSize 50 50 0 0
#property _r 0 0 0 0
#property _rect2props 0 0 0 0
#pass
#fragment
float CornerRadius(vec2 p, vec2 halfSize) {
  float r;
  if (_Mode < 0.5) {
    r = _WidthHeightRadius.z * 0.5;
  } else {
    r = p.x < 0.0 ? (p.y > 0.0 ? _r.x : _r.z) : (p.y > 0.0 ? _r.y : _r.w);
  }
  return clamp(r, 0.0, min(halfSize.x, halfSize.y));
}

vec4 Shade() {
  vec2 size = _Mode < 0.5 ? _WidthHeightRadius.xy : _halfSize.xy * 2.0;
  vec2 uv = v_Uv0;
  if (_SdfUseOuterUV > 0.5) uv = (uv - _OuterUV.xy) / max(_OuterUV.zw - _OuterUV.xy, vec2(1e-6));
  vec2 halfSize = size * 0.5;
  vec2 p = (uv - 0.5) * size;
  float r = CornerRadius(p, halfSize);
  vec2 q = abs(p) - halfSize + r;
  float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float edge = max(fwidth(distance), 1e-4);
  vec4 color = MainColor(v_Uv0) * v_Color;
  return vec4(color.rgb, color.a * clamp(0.5 - distance / edge, 0.0, 1.0));
}
