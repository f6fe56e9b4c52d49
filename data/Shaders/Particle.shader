// Camera-facing particle quads: vertex colour over a soft round spot (or _MainTex when set).
@queue Transparent
@blend Alpha
@fade _Color
@cull Off
@zwrite Off
@shadows Off
@property _Color Color 1 1 1 1
@property _MainTex Texture white
@property _Soft Float 1
@vertex
out vec2 vUV;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
  vUV = aUV;
  vWorldPos = aPosition;
  vColor = aColor;
  gl_Position = _ViewProjection * vec4(aPosition, 1.0);
}
@fragment
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Soft;
in vec2 vUV;
in vec4 vColor;
in vec3 vWorldPos;
out vec4 fragColor;
void main() {
  float r = length(vUV * 2.0 - 1.0);
  float spot = mix(1.0, clamp(1.0 - r, 0.0, 1.0), _Soft);
  vec4 c = vColor * _Color * texture(_MainTex, vUV);
  fragColor = vec4(Fog(c.rgb, vWorldPos), c.a * spot);
}
