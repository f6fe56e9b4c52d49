// The sky of space courses: a dark gradient with a faint nebula band and fixed stars in three
// sizes, drawn by a camera's Skybox. Stars are hashed from the view direction on a cube of cells,
// so they hold still as the camera turns. Low quality shades the gradient and the nebula at the
// corners of the backend's sky grid and draws the two larger sizes of stars alone.
@queue Opaque
@blend Off
@cull Off
@zwrite Off
@shadows Off
@property _Color Color 0.012 0.014 0.035 1
@property _HorizonColor Color 0.05 0.04 0.11 1
@property _NebulaColor Color 0.32 0.12 0.42 1
@property _StarDensity Float 0.06
@common
uniform vec4 _Color;
uniform vec4 _HorizonColor;
uniform vec4 _NebulaColor;
uniform float _StarDensity;

vec3 SkyRay(vec2 ndc) {
  vec4 p = _InvViewProjection * vec4(ndc, 1.0, 1.0);
  return p.xyz / p.w - _WorldSpaceCameraPos;
}

// The gradient and a faint band of nebula across the sky.
vec3 Backdrop(vec3 d) {
  vec3 c = mix(_HorizonColor.rgb, _Color.rgb, smoothstep(-0.15, 0.6, abs(d.y)));
  float band = exp(-pow((d.y - 0.25 * sin(d.x * 2.0 + d.z)) * 3.0, 2.0));
  float cloud = 0.5 + 0.5 * sin(d.x * 7.0 + sin(d.z * 5.0) * 2.0) * sin(d.z * 6.0 + d.y * 4.0);
  return c + _NebulaColor.rgb * band * cloud * 0.35;
}
@vertex
out vec3 vRay;
#ifdef RUNCUBE_LOW_QUALITY
out vec3 vBackdrop;
#endif
void main() {
  vRay = SkyRay(aPosition.xy);
#ifdef RUNCUBE_LOW_QUALITY
  vBackdrop = Backdrop(normalize(vRay));
#endif
  gl_Position = vec4(aPosition.xy, 1.0, 1.0);
}
@fragment
in vec3 vRay;
#ifdef RUNCUBE_LOW_QUALITY
in vec3 vBackdrop;
#endif
out vec4 fragColor;

float Hash(vec3 p) {
  p = fract(p * vec3(0.1031, 0.1030, 0.0973));
  p += dot(p, p.yxz + 33.33);
  return fract((p.x + p.y) * p.z);
}

// Brightness of the stars of one cell size around direction d.
float Stars(vec3 d, float cells, float density, float sharpness) {
  vec3 p = d * cells;
  vec3 cell = floor(p);
  float h = Hash(cell);
  if (h > density) return 0.0;
  vec3 centre = cell + 0.5 + (vec3(Hash(cell + 1.7), Hash(cell + 3.1), Hash(cell + 5.3)) - 0.5) * 0.6;
  float r = length(p - centre);
  float twinkle = 0.75 + 0.25 * sin(_Time.y * (1.0 + 3.0 * Hash(cell + 9.0)) + h * 40.0);
  return pow(max(1.0 - r * sharpness, 0.0), 3.0) * (0.5 + 0.5 * Hash(cell + 7.0)) * twinkle;
}

void main() {
  vec3 d = normalize(vRay);
#ifdef RUNCUBE_LOW_QUALITY
  vec3 c = vBackdrop;
  float s = Stars(d, 90.0, _StarDensity, 3.0) + Stars(d, 40.0, _StarDensity * 0.4, 4.0) * 1.4;
#else
  vec3 c = Backdrop(d);
  float s = Stars(d, 90.0, _StarDensity, 3.0) + Stars(d, 220.0, _StarDensity * 1.5, 2.5) * 0.7 +
            Stars(d, 40.0, _StarDensity * 0.4, 4.0) * 1.4;
#endif
  vec3 tint = mix(vec3(0.75, 0.85, 1.0), vec3(1.0, 0.9, 0.75), Hash(floor(d * 90.0) + 11.0));
  c += tint * s;
  fragColor = vec4(c, 1.0);
}
