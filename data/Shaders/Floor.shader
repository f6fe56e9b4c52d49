// The course floor: lit like Standard, with world-space grid lines so players feel their speed.
@queue Opaque
@blend Off
@cull Back
@zwrite On
@shadows On
@property _Color Color 1 1 1 1
@property _LineColor Color 0.32 0.37 0.45 1
@property _CellSize Float 2
@vertex
out vec3 vWorldPos;
out vec3 vNormal;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
  gl_Position = _ViewProjection * world;
}
@fragment
uniform vec4 _Color;
uniform vec4 _LineColor;
uniform float _CellSize;
in vec3 vWorldPos;
in vec3 vNormal;
out vec4 fragColor;
void main() {
  // Anti-aliased lines: distance to the nearest cell edge in screen-space units.
  vec2 cell = vWorldPos.xz / _CellSize;
  vec2 d = abs(fract(cell - 0.5) - 0.5) / fwidth(cell);
  float line = 1.0 - clamp(min(d.x, d.y) - 0.5, 0.0, 1.0);
  vec3 albedo = mix(_Color.rgb, _LineColor.rgb, line * 0.8);
  fragColor = vec4(Fog(LitColor(albedo, vNormal, vWorldPos), vWorldPos), 1.0);
}
