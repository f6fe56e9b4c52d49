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
void main() { gl_Position = _ViewProjection * aModel * vec4(aPosition, 1.0); }
@fragment
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() { fragColor = vec4(texture(_MainTex, gl_FragCoord.xy / _ScreenParams.xy).rgb, 1.0); }
