// The tutorial's overlay: its colour everywhere but inside up to three holes, each a rectangle of the world (least x,
// least y, width, height) with rounded corners and a soft edge. The corner ratio and the feather are fractions of the
// hole's shorter side. A rectangle without area is no hole.
#shader UI/GuideMask
#property _HighlightRect0 0 0 0 0
#property _HighlightRect1 0 0 0 0
#property _HighlightRect2 0 0 0 0
#property _HighlightCount 0
#property _HighlightColor 0 0 0 0.6
#property _Feather 0.02
#property _CornerRatio 0.3
#pass
#fragment
// How far outside the hole the point lies: 0 within it, 1 well beyond its edge.
float Outside(vec4 hole, vec2 point) {
  if (hole.z <= 0.0 || hole.w <= 0.0) return 1.0;
  vec2 halfSize = hole.zw * 0.5;
  float shorter = min(halfSize.x, halfSize.y);
  float radius = clamp(_CornerRatio, 0.0, 1.0) * shorter;
  vec2 q = abs(point - (hole.xy + halfSize)) - halfSize + radius;
  float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
  float feather = max(_Feather * shorter * 2.0, 1.0);
  return smoothstep(-feather * 0.5, feather * 0.5, distance);
}

vec4 Shade() {
  float visible = 1.0;
  if (_HighlightCount > 0.5) {
    vec2 point = v_World.xy;
    visible = min(Outside(_HighlightRect0, point), min(Outside(_HighlightRect1, point), Outside(_HighlightRect2, point)));
  }
  return vec4(_HighlightColor.rgb, _HighlightColor.a * v_Color.a * visible);
}
