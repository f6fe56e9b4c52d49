// A chapter's day sky, drawn by a camera's Skybox: horizon to zenith, a haze below the horizon
// that the course fades into, the sun where the light comes from and soft drifting clouds, all
// from the view direction (no textures). Low quality shades the corners of the backend's sky grid
// (cells of about 40 pixels) and blends between them: the same sky, softer sun and clouds, at a
// fraction of the cost on a software renderer.
@queue Opaque
@blend Off
@cull Off
@zwrite Off
@shadows Off
@property _ZenithColor Color 0.24 0.46 0.86 1
@property _HorizonColor Color 0.78 0.87 0.97 1
@property _GroundColor Color 0.62 0.7 0.82 1
@property _SunColor Color 1 0.95 0.82 1
@property _CloudColor Color 1 1 1 0.45
@common
uniform vec4 _ZenithColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform vec4 _SunColor;
uniform vec4 _CloudColor;

float Hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1, 0)), f.x), mix(Hash(i + vec2(0, 1)), Hash(i + vec2(1, 1)), f.x), f.y);
}

// The view ray through a point of the screen (clip-space x and y), from the camera.
vec3 SkyRay(vec2 ndc) {
  vec4 p = _InvViewProjection * vec4(ndc, 1.0, 1.0);
  return p.xyz / p.w - _WorldSpaceCameraPos;
}

vec3 SkyColor(vec3 d) {
  float up = d.y;
  vec3 c = up > 0.0 ? mix(_HorizonColor.rgb, _ZenithColor.rgb, pow(up, 0.6))
                    : mix(_HorizonColor.rgb, _GroundColor.rgb, smoothstep(0.0, 0.3, -up));
  float toSun = max(dot(d, _LightDir), 0.0);
#ifdef RUNCUBE_LOW_QUALITY
  // Between vertices a sun disc would break into cells: a wider glow stands in for it.
  c += _SunColor.rgb * (pow(toSun, 60.0) * 0.5 + pow(toSun, 10.0) * 0.22);
#else
  c += _SunColor.rgb * (pow(toSun, 800.0) * 2.0 + pow(toSun, 10.0) * 0.22);
#endif
  if (up > 0.0 && _CloudColor.a > 0.0) {
    // Clouds on a far ceiling: coordinates shrink towards the horizon, drift slowly.
    vec2 uv = d.xz / (up + 0.18) * 1.4 + vec2(_Time.x * 0.5, _Time.x * 0.2);
    float n = Noise(uv) * 0.62 + Noise(uv * 2.7 + 3.1) * 0.28;
#ifndef RUNCUBE_LOW_QUALITY
    n += Noise(uv * 6.3 + 7.7) * 0.10;
#else
    n += 0.05;
#endif
    float cover = smoothstep(1.0 - _CloudColor.a, 1.25 - _CloudColor.a, n) * smoothstep(0.0, 0.2, up);
    vec3 cloud = _CloudColor.rgb * (0.82 + 0.18 * up) + _SunColor.rgb * pow(toSun, 4.0) * 0.15;
    c = mix(c, cloud, cover * 0.85);
  }
  return c;
}
@vertex
#ifdef RUNCUBE_LOW_QUALITY
out vec3 vColor;
#else
out vec2 vNdc;
#endif
void main() {
#ifdef RUNCUBE_LOW_QUALITY
  vColor = SkyColor(normalize(SkyRay(aPosition.xy)));
#else
  vNdc = aPosition.xy;
#endif
  gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
@fragment
#ifdef RUNCUBE_LOW_QUALITY
in vec3 vColor;
#else
in vec2 vNdc;
#endif
out vec4 fragColor;
void main() {
#ifdef RUNCUBE_LOW_QUALITY
  fragColor = vec4(vColor, 1.0);
#else
  fragColor = vec4(SkyColor(normalize(SkyRay(vNdc))), 1.0);
#endif
}
