// Scenery far from the play: lit per vertex (flat faces lose nothing by it) with no shadow
// lookups, and hazed towards the sky's horizon colour with distance, so it costs next to nothing
// per pixel and the distance fades into the sky.
@queue Opaque
@blend Off
@cull Back
@zwrite On
@shadows Off
@property _Color Color 1 1 1 1
@property _EmissionColor Color 0 0 0 1
@property _HazeColor Color 0.78 0.87 0.97 0.85
@property _HazeRange Vector 40 450 0 0
@vertex
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform vec4 _HazeColor;
uniform vec4 _HazeRange;
out vec3 vColor;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vec3 n = normalize(transpose(inverse(mat3(aModel))) * aNormal);
  float ndl = max(dot(n, _LightDir), 0.0);
  vec3 ambient = mix(_AmbientGround, _AmbientSky, n.y * 0.5 + 0.5);
  vec3 c = _Color.rgb * (ambient + _LightColor * ndl) + _EmissionColor.rgb;
  float dist = length(world.xyz - _WorldSpaceCameraPos);
  float haze = clamp((dist - _HazeRange.x) / max(_HazeRange.y - _HazeRange.x, 1.0), 0.0, 1.0) * _HazeColor.a;
  vColor = Fog(mix(c, _HazeColor.rgb, haze), world.xyz);
  gl_Position = _ViewProjection * world;
}
@fragment
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
