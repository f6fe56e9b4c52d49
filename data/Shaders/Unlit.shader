// Main colour times main texture, no lighting.
@queue Opaque
@blend Off
@cull Back
@zwrite On
@shadows On
@property _Color Color 1 1 1 1
@property _MainTex Texture white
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
uniform sampler2D _MainTex;
in vec2 vUV;
in vec3 vWorldPos;
out vec4 fragColor;
void main() {
  vec4 c = _Color * texture(_MainTex, vUV);
  fragColor = vec4(Fog(c.rgb, vWorldPos), c.a);
}
