// A portal's window onto the far side. _MainTex is the image of the camera at the other portal,
// drawn at screen size, and each pixel shows the texel at its own place on the screen: seen from
// the player's camera the far side lines up with the world around the portal.
@queue Opaque
@blend Off
@cull Back
@zwrite On
@shadows Off
@property _MainTex Texture black
@vertex
out vec3 vWorldPos;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  gl_Position = _ViewProjection * world;
}
@fragment
uniform sampler2D _MainTex;
in vec3 vWorldPos;
out vec4 fragColor;
void main() { fragColor = vec4(Fog(texture(_MainTex, gl_FragCoord.xy / _ScreenParams.xy).rgb, vWorldPos), 1.0); }
