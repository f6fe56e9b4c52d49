// Base of full-screen image effects: copies _MainTex tinted by _Color. Effects start from this
// vertex stage (aPosition is the quad in clip space) and read _CameraDepthTexture as they need.
@queue Opaque
@blend Off
@cull Off
@zwrite Off
@shadows Off
@property _Color Color 1 1 1 1
@property _MainTex Texture white
@vertex
out vec2 vUV;
void main() {
  vUV = aUV;
  gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
@fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV) * _Color; }
