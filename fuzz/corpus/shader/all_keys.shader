@common
float Helper(float x) { return x; }
@queue Transparent
@blend Alpha
@fade _Color
@cull Off
@zwrite Off
@shadows Off
@property _Color Color 1 1 1 0.5
@property _MainTex Texture white
@property _Size Float 2.5
@vertex
void main(){}
@fragment
void main(){}
