// Lit, blended by the main colour's alpha; drawn after opaque things, back to front.
@queue Transparent
@blend Alpha
@fade _Color
@cull Back
@zwrite Off
@shadows Off
@property _Color Color 1 1 1 0.5
@property _MainTex Texture white
@vertex
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = transpose(inverse(mat3(aModel))) * aNormal;
  vUV = aUV;
  gl_Position = _ViewProjection * world;
}
@fragment
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
out vec4 fragColor;
void main() {
  vec4 albedo = _Color * texture(_MainTex, vUV);
  fragColor = vec4(Fog(LitColor(albedo.rgb, vNormal, vWorldPos), vWorldPos), albedo.a);
}
