// Depth fog over a camera's image. Each pixel's world position is rebuilt from the depth texture:
// the camera position plus the linear depth times the view ray, interpolated across the screen
// from the four corner rays of _FrustumCornersRay (rows: bottom left, bottom right, top right,
// top left; one unit long along the view direction). The fog grows from nothing at _FogStart to
// its full strength at _FogEnd, distances from the camera, scaled by _FogDensity; the sky, at the
// far plane, takes the full fog. _ViewProjectionInverseMatrix (clip to world) is set alongside for
// effects that rebuild positions from clip space instead.
@queue Opaque
@blend Off
@cull Off
@zwrite Off
@shadows Off
@property _MainTex Texture white
@property _FogDensity Float 1
@property _FogColor Color 1 1 1 1
@property _FogStart Float 0
@property _FogEnd Float 2
@vertex
uniform mat4 _FrustumCornersRay;
out vec2 vUV;
out vec3 vRay;
void main() {
  vUV = aUV;
  int row = aUV.x < 0.5 ? (aUV.y < 0.5 ? 0 : 3) : (aUV.y < 0.5 ? 1 : 2);
  vRay = vec3(_FrustumCornersRay[0][row], _FrustumCornersRay[1][row], _FrustumCornersRay[2][row]);
  gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
@fragment
uniform sampler2D _MainTex;
uniform mat4 _ViewProjectionInverseMatrix;
uniform float _FogDensity;
uniform vec4 _FogColor;
uniform float _FogStart;
uniform float _FogEnd;
in vec2 vUV;
in vec3 vRay;
out vec4 fragColor;
void main() {
  float eyeDepth = LinearEyeDepth(texture(_CameraDepthTexture, vUV).r);
  // The pixel's world position less the camera's.
  vec3 fromCamera = eyeDepth * vRay;
  float distanceFromCamera = length(fromCamera);
  float fog = clamp((distanceFromCamera - _FogStart) / max(_FogEnd - _FogStart, 1e-4) * _FogDensity, 0.0, 1.0);
  vec4 color = texture(_MainTex, vUV);
  fragColor = vec4(mix(color.rgb, _FogColor.rgb, fog * _FogColor.a), color.a);
}
