// The edge of a space course: a glowing grid whose strength is the main colour's alpha, so a
// plane at alpha 0 cannot be seen. Seen from both sides.
@queue Transparent
@blend Alpha
@fade _Color
@cull Off
@zwrite Off
@shadows Off
@property _Color Color 0.3 0.85 1 0
@property _CellSize Float 4
@vertex
out vec3 vWorldPos;
out vec2 vUV;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vUV = aUV;
  gl_Position = _ViewProjection * world;
}
@fragment
uniform vec4 _Color;
uniform float _CellSize;
in vec3 vWorldPos;
in vec2 vUV;
out vec4 fragColor;
void main() {
  // Lines on whichever two world axes the plane spans.
  vec3 cell = vWorldPos / _CellSize;
  vec3 d = abs(fract(cell - 0.5) - 0.5) / max(fwidth(cell), vec3(1e-4));
  vec3 onLine = 1.0 - clamp(d - 0.5, 0.0, 1.0);
  vec3 w = fwidth(cell);
  // An axis along which the plane does not extend changes nothing across a pixel: leave it out.
  vec3 spans = step(vec3(1e-5), w);
  float line = max(max(onLine.x * spans.x, onLine.y * spans.y), onLine.z * spans.z);
  float a = _Color.a * (0.35 + 0.65 * line);
  fragColor = vec4(Fog(_Color.rgb * (1.0 + line), vWorldPos), clamp(a * 2.0, 0.0, 1.0));
}
