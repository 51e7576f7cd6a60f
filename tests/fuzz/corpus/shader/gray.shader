// An interface image without its colour: what is not available yet.
#shader UI/Gray
#property _Amount 1
#pass
#fragment
vec4 Shade() {
  vec4 color = texture(_MainTex, v_Uv0) * v_Color;
  return vec4(mix(color.rgb, vec3(dot(color.rgb, vec3(0.299, 0.587, 0.114))), _Amount), color.a);
}
