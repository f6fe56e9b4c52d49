// The disc around a black hole: spiral arms winding inwards as the disc turns, a bright
// lensing ring at the edge of the dark and a fade to nothing at the rim. Added onto what is behind;
// drawn on the built-in Plane (uv 0..1 across it), seen from both sides.
@queue Transparent
@blend Additive
@fade _Color
@cull Off
@zwrite Off
@shadows Off
@property _Color Color 0.75 0.35 1 1
@property _RingColor Color 1 0.8 0.55 1
@property _Arms Float 2
@property _Speed Float 1.6
@property _CoreRadius Float 0.1
@vertex
out vec2 vUV;
out vec3 vWorldPos;
void main() {
  vUV = aUV;
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  gl_Position = _ViewProjection * world;
}
@fragment
uniform vec4 _Color;
uniform vec4 _RingColor;
uniform float _Arms;
uniform float _Speed;
uniform float _CoreRadius;
in vec2 vUV;
in vec3 vWorldPos;
out vec4 fragColor;
void main() {
  vec2 p = vUV * 2.0 - 1.0;
  float r = length(p);
  if (r > 1.0) discard;
  float a = atan(p.y, p.x);
  // Arms wind tighter towards the core; the whole disc turns at one rate, as a turn that grew
  // towards the core would wind the arms into rings over time.
  float spiral = sin(a * _Arms + log(max(r, 0.02)) * 3.2 + _Time.y * _Speed);
  // Soft arms: a wide ramp keeps distant discs from shimmering.
  float arms = (0.35 + 0.65 * smoothstep(-0.6, 1.0, spiral)) * smoothstep(1.0, 0.3, r) *
               smoothstep(_CoreRadius, _CoreRadius * 2.5, r);
  float ring = exp(-pow((r - _CoreRadius * 1.35) / (_CoreRadius * 0.25), 2.0));
  float glow = smoothstep(1.0, 0.0, r) * 0.25 * smoothstep(_CoreRadius, _CoreRadius * 3.0, r);
  vec3 c = _Color.rgb * (arms * 0.9 + glow) + _RingColor.rgb * ring * 1.6;
  fragColor = vec4(FogFade(c * _Color.a, vWorldPos), 1.0);
}
