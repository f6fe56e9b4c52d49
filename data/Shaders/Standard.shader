// Lit by the directional light with its shadow map; main colour times main texture. A rim colour
// (alpha: its strength) lights the silhouette, so deadly pieces glow at their edges.
@queue Opaque
@blend Off
@cull Back
@zwrite On
@shadows On
@property _Color Color 1 1 1 1
@property _MainTex Texture white
@property _EmissionColor Color 0 0 0 1
@property _RimColor Color 0 0 0 0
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
uniform vec4 _EmissionColor;
uniform vec4 _RimColor;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
out vec4 fragColor;
void main() {
  vec4 albedo = _Color * texture(_MainTex, vUV);
  vec3 c = LitColor(albedo.rgb, vNormal, vWorldPos) + _EmissionColor.rgb +
           _RimColor.rgb * (_RimColor.a * Fresnel(vNormal, vWorldPos));
  fragColor = vec4(Fog(c, vWorldPos), albedo.a);
}
