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
void main() {
  vUV = aUV;
  gl_Position = _ViewProjection * aModel * vec4(aPosition, 1.0);
}
@fragment
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = _Color * texture(_MainTex, vUV); }
