/*
 * Draws camera passes and full-screen effects with OpenGL 3.3 in an SDL window. BeginFrame frees
 * released GPU objects and sizes the frame, DrawPass renders shadows, sky, meshes and dynamic
 * triangles, Blit runs an image effect, and Present resolves, shows and paces the frame. Impl
 * caches meshes, textures, targets and programs by resource id and rebuilds the first three when
 * their version changes. UseProgram must come before ApplyMaterial, since uniforms go to the
 * current program; it reads the camera through Impl's pass pointer, which DrawPass and Blit set.
 */
#include "platform/render/gl_backend.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace {

// Shadow map sides by quality level.
constexpr int kShadowSizeHigh = 2048;
constexpr int kShadowSizeLow = 1024;
// How far from the camera the near shadow cascade reaches (the followed player sits about 10 away).
constexpr float kNearCascadeDistance = 22;
// How far shadows reach at low quality, with the near cascade alone.
constexpr float kLowShadowDistance = 40;
// Units 6 and 7 are kept for the camera depth and the shadow map. Material textures take 0 to 5,
// and ApplyMaterial stops at kDepthUnit so they cannot displace these two.
constexpr int kShadowUnit = 7;
constexpr int kDepthUnit = 6;
constexpr int kFirstMaterialUnit = 0;
// The sky is drawn as a grid over the screen rather than one quad, so a sky shader can shade its
// vertices and let the rasteriser blend between them (what the low quality level does): cells of
// about 40 pixels at 1280 x 720.
constexpr int kSkyColumns = 32;
constexpr int kSkyRows = 18;

// The backend the shader compile check asks. While it is null the check accepts any shader.
GlBackend* g_backend = nullptr;

// Goes first in both stages because GLSL wants #version ahead of everything else. The uniform
// names must match those UseProgram sets. PassFogAmount repeats DistanceFog::Amount and multiplies
// by the colour's alpha, so the two formulas must change together: with start 0, end 2, density 1
// and alpha 0.5, a point at distance 1 gets 0.5 * 0.5 = 0.25 of the fog colour.
const char* kCommon = R"(#version 330 core
uniform mat4 _View;
uniform mat4 _Projection;
uniform mat4 _ViewProjection;
uniform vec3 _WorldSpaceCameraPos;
uniform vec4 _Time;
uniform vec4 _ScreenParams;
uniform vec3 _LightDir;
uniform vec3 _LightColor;
uniform vec3 _AmbientSky;
uniform vec3 _AmbientGround;
uniform mat4 _ShadowMatrix;
uniform mat4 _ShadowMatrixFar;
uniform float _ShadowStrength;
uniform float _ShadowNormalOffset;
uniform float _ShadowNormalOffsetFar;
uniform vec4 _ProjectionParams;
uniform vec4 _ZBufferParams;
uniform mat4 _InvViewProjection;
uniform vec4 _PassFog;       // start, end, density, 1 when the pass draws a fog itself
uniform vec4 _PassFogColor;
// The pass's own distance fog, when it draws one: a surface's colour towards the fog's by its
// distance from the camera (FogFade: an additive colour fading out instead).
float PassFogAmount(vec3 worldPos) {
  float d = length(worldPos - _WorldSpaceCameraPos);
  return clamp((d - _PassFog.x) / max(_PassFog.y - _PassFog.x, 1e-4) * _PassFog.z, 0.0, 1.0) * _PassFogColor.a;
}
vec3 Fog(vec3 c, vec3 worldPos) {
  return _PassFog.w > 0.0 ? mix(c, _PassFogColor.rgb, PassFogAmount(worldPos)) : c;
}
vec3 FogFade(vec3 c, vec3 worldPos) {
  return _PassFog.w > 0.0 ? c * (1.0 - PassFogAmount(worldPos)) : c;
}
)";

// The attribute locations every vertex buffer here is laid out for. A mat4 takes four of them, so
// aModel fills 4 to 7, which BindInstances feeds per instance. The closing #line restarts the
// numbering, so compile errors give lines of the shader's own body.
const char* kVertexInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
#line 1
)";

// ShadowAt shifts the point along its normal against self-shadowing, then tries the near cascade
// and, at high quality, the far one; outside them it returns 1, fully lit. At a strength of 0.6 a
// covered point keeps mix(1, 0, 0.6) = 0.4 of the light. For a 4096 x 2048 atlas the margin is
// 2/4096 across and 2/2048 up. LitColor looks shadows up only where the surface faces the light,
// since elsewhere ndl is already zero.
const char* kFragmentHelpers = R"(
uniform sampler2DShadow _ShadowMap;
uniform sampler2D _CameraDepthTexture;
float Linear01Depth(float d) { return 1.0 / (_ZBufferParams.x * d + _ZBufferParams.y); }
float LinearEyeDepth(float d) { return 1.0 / (_ZBufferParams.z * d + _ZBufferParams.w); }
// Two cascades side by side in one map: the near one (left half) is crisp around the player, the
// far one (right half) reaches out to the shadow distance.
float ShadowLookup(vec3 p, float lo) {
#ifdef RUNCUBE_LOW_QUALITY
  // One filtered lookup: the sampler blends the four nearest texels.
  return texture(_ShadowMap, vec3(p.xy, p.z - lo));
#else
  vec2 texel = 1.0 / vec2(textureSize(_ShadowMap, 0));
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) sum += texture(_ShadowMap, vec3(p.xy + vec2(x, y) * texel, p.z - lo));
  return sum / 9.0;
#endif
}
float ShadowAt(vec3 worldPos, vec3 n) {
  if (_ShadowStrength <= 0.0) return 1.0;
  // Two texels of margin keep the filter inside its own half.
  vec2 margin = 2.0 / vec2(textureSize(_ShadowMap, 0));
  vec4 sp = _ShadowMatrix * vec4(worldPos + n * _ShadowNormalOffset, 1.0);
  vec3 p = sp.xyz / sp.w;
  if (p.x > margin.x && p.x < 0.5 - margin.x && p.y > margin.y && p.y < 1.0 - margin.y && p.z < 1.0)
    return mix(1.0, ShadowLookup(p, 0.0006), _ShadowStrength);
#ifdef RUNCUBE_LOW_QUALITY
  return 1.0;  // low quality draws the near cascade alone
#endif
  sp = _ShadowMatrixFar * vec4(worldPos + n * _ShadowNormalOffsetFar, 1.0);
  p = sp.xyz / sp.w;
  if (p.x <= 0.5 + margin.x || p.x >= 1.0 - margin.x || p.y <= margin.y || p.y >= 1.0 - margin.y || p.z >= 1.0) return 1.0;
  return mix(1.0, ShadowLookup(p, 0.0008), _ShadowStrength);
}
// How much a surface turns away from the eye: 0 facing it, 1 at the silhouette.
float Fresnel(vec3 n, vec3 worldPos) {
  vec3 v = normalize(_WorldSpaceCameraPos - worldPos);
  return pow(1.0 - clamp(dot(normalize(n), v), 0.0, 1.0), 3.0);
}
vec3 LitColor(vec3 albedo, vec3 n, vec3 worldPos) {
  n = normalize(n);
  float ndl = max(dot(n, _LightDir), 0.0);
  float lit = ndl > 0.0 ? ShadowAt(worldPos, n) : 1.0;
  // Hemisphere ambient: the sky's colour from above, the ground's from below.
  vec3 ambient = mix(_AmbientGround, _AmbientSky, n.y * 0.5 + 0.5);
  // A broad, soft highlight rather than a pin-point (none at low quality).
#ifdef RUNCUBE_LOW_QUALITY
  float specular = 0.0;
#else
  vec3 h = normalize(_LightDir + normalize(_WorldSpaceCameraPos - worldPos));
  float specular = pow(max(dot(n, h), 0.0), 24.0) * 0.18 * ndl * lit;
#endif
  // Side faces catch a little of the sky at their edges, so shapes stand off the background;
  // floors seen at a glancing angle do not wash out.
  float rim = Fresnel(n, worldPos) * 0.25 * (1.0 - abs(n.y));
  return albedo * (ambient + _LightColor * ndl * lit) + _LightColor * specular + _AmbientSky * rim;
}
#line 1
)";

// With z and w both 1 the depth is exactly 1, the far plane, so under the depth test the sky shows
// only where nothing nearer was drawn.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() { vNdc = aPosition.xy; gl_Position = vec4(aPosition.xy, 1.0, 1.0); }
)";
// Takes the screen point back to the far plane in world space; the direction from the camera to it
// picks the colour.
const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
void main() {
  vec4 p = _InvViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(p.xyz / p.w - _WorldSpaceCameraPos);
  vec3 horizon = vec3(0.80, 0.86, 0.93), zenith = vec3(0.30, 0.50, 0.80), ground = vec3(0.42, 0.42, 0.44);
  vec3 c = dir.y > 0.0 ? mix(horizon, zenith, pow(dir.y, 0.55)) : mix(horizon, ground, pow(-dir.y, 0.35));
  c += _LightColor * pow(max(dot(dir, _LightDir), 0.0), 300.0) * 0.8;
  fragColor = vec4(c, 1.0);
}
)";
// Has a matrix of its own because _ViewProjection belongs to the camera. RenderShadowMap sets it
// once per cascade.
const char* kShadowVertex = R"(
uniform mat4 _ShadowViewProjection;
void main() { gl_Position = _ShadowViewProjection * aModel * vec4(aPosition, 1.0); }
)";
// Writes no colour: the shadow framebuffer has only a depth attachment, and depth is stored
// without the fragment shader's help.
const char* kShadowFragment = "void main() {}\n";
const char* kCopyVertex = R"(
out vec2 vUV;
void main() { vUV = aUV; gl_Position = vec4(aPosition.xy, 0.0, 1.0); }
)";
const char* kCopyFragment = R"(
uniform sampler2D _MainTex;
in vec2 vUV;
out vec4 fragColor;
void main() { fragColor = texture(_MainTex, vUV); }
)";

// A linked program with a cache of its uniform locations. Names the program does not use are
// cached as -1, so they are asked for once; glUniform calls ignore location -1, which lets
// UseProgram set everything without checks.
struct Program {
  GLuint id = 0;
  bool ok = false;
  std::unordered_map<std::string, GLint> locations;
  GLint Loc(const std::string& name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint l = glGetUniformLocation(id, name.c_str());
    locations.emplace(name, l);
    return l;
  }
};

// Returns 0 on failure and appends the driver's message to `log`, so Link can report both stages
// in one error.
GLuint CompileStage(GLenum type, const std::string& src, std::string& log) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    log += buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Joins the common code, the quality define, the stage's helpers and the body in that order: the
// define must precede the helpers, whose #ifdef lines read it. A failure is logged, not thrown,
// and comes back as ok == false.
Program Link(const std::string& vertexBody, const std::string& fragmentBody, const std::string& name,
             RenderQuality quality) {
  Program p;
  std::string log;
  const char* defines = quality == RenderQuality::Low ? "#define RUNCUBE_LOW_QUALITY 1\n" : "";
  GLuint vs = CompileStage(GL_VERTEX_SHADER, std::string(kCommon) + defines + kVertexInputs + vertexBody, log);
  GLuint fs = CompileStage(GL_FRAGMENT_SHADER, std::string(kCommon) + defines + kFragmentHelpers + fragmentBody, log);
  if (vs && fs) {
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char buf[2048];
      glGetProgramInfoLog(p.id, sizeof buf, nullptr, buf);
      log += buf;
    }
    p.ok = ok;
  }
  // A program keeps its attached shaders alive, so this only marks them to go when the program is
  // deleted.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!p.ok) Log::Error("Shader '" + name + "' does not compile: " + log);
  return p;
}

// The buffers of one mesh and the mesh version they were filled from.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  std::uint64_t version = 0;
};
struct GpuTexture {
  GLuint tex = 0;
  std::uint64_t version = 0;
};
// `depth` stays 0 when the render texture asks for none. `drawn` turns true once BindTarget
// selects the target, so ReadPixels can refuse one that holds no picture yet.
struct GpuTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int w = 0, h = 0;
  std::uint64_t version = 0;
  bool drawn = false;
};

// Works on the texture bound to the active unit. Pass `mips` as true only when the mip levels
// exist, since a mipmap filter makes a texture without them incomplete. Point filtering reads the
// base level alone.
void SetTextureParams(FilterMode filter, TextureWrapMode wrap, bool mips) {
  GLint f = filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mips && f == GL_LINEAR ? GL_LINEAR_MIPMAP_LINEAR : f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  GLint w = wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
}

}  // namespace

// The GL objects, caches and per-pass state behind GlBackend. Inserting into an unordered_map
// leaves references to its other elements valid, and DrawPass relies on that when it holds the
// sky's Program while looking up more. The two counters point at GlBackend's own, so helpers in
// here can count their draws.
struct GlBackend::Impl {
  RenderConfig config;
  RenderQuality quality = RenderQuality::High;
  int shadowSize = kShadowSizeHigh;
  int msaa = 0;  // samples for the frame
  std::unordered_map<std::uint64_t, GpuMesh> meshes;
  std::unordered_map<std::uint64_t, GpuTexture> textures;
  std::unordered_map<std::uint64_t, GpuTarget> targets;
  std::unordered_map<std::uint64_t, Program> programs;
  // Ids queued by the release hook, which makes no GL calls itself. They wait for BeginFrame,
  // where the context is current.
  std::vector<std::uint64_t> released;
  Program sky, shadow, copy;
  GLuint instanceVbo = 0, dynamicVao = 0, dynamicVbo = 0, quadVao = 0, quadVbo = 0;
  GLuint skyVao = 0, skyVbo = 0, skyIbo = 0;
  GLsizei skyIndexCount = 0;
  GLuint white = 0;
  GLuint shadowFbo = 0, shadowTex = 0;
  // The frame: drawn into msaaFbo (== resolveFbo without multisampling), resolved for showing
  // and screenshots.
  GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
  GLuint resolveFbo = 0, resolveColor = 0, resolveDepth = 0;
  int frameW = 0, frameH = 0;
  // Cleared when the frame's textures are rebuilt and set by Present. Screenshot refuses while it
  // is false.
  bool framePresented = false;
  std::chrono::steady_clock::time_point lastPresent = std::chrono::steady_clock::now();
  int* drawCalls = nullptr;
  int* shadowDrawCalls = nullptr;

  // Per-pass state the programs read.
  const PassDesc* pass = nullptr;
  // Per cascade (near, far): world to atlas coordinates, and the normal offset against acne.
  Matrix4x4 shadowMatrix[2] = {Matrix4x4::Identity(), Matrix4x4::Identity()};
  float shadowOffset[2] = {0, 0};
  float shadowStrength = 0;
  // The program last made current, so consecutive draws with one program skip the pass uniforms.
  GLuint boundProgram = 0;

  // An id does not tell what kind of resource it was, so it is looked up in all four caches. One
  // that was never uploaded matches nothing and is passed over.
  void ProcessReleased() {
    for (std::uint64_t id : released) {
      if (auto it = meshes.find(id); it != meshes.end()) {
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        meshes.erase(it);
      }
      if (auto it = textures.find(id); it != textures.end()) {
        glDeleteTextures(1, &it->second.tex);
        textures.erase(it);
      }
      if (auto it = targets.find(id); it != targets.end()) {
        DeleteTarget(it->second);
        targets.erase(it);
      }
      if (auto it = programs.find(id); it != programs.end()) {
        glDeleteProgram(it->second.id);
        programs.erase(it);
      }
    }
    released.clear();
  }

  // Resets the struct too, so the zero fbo tells TargetOf to build it anew.
  static void DeleteTarget(GpuTarget& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteTextures(1, &t.depth);
    t = {};
  }

  // Uploads only when the mesh's version has moved. Missing normals become up and missing uvs
  // zero, so a partly filled mesh still gives 8 floats for each vertex.
  GpuMesh& MeshOf(const Mesh& m) {
    GpuMesh& g = meshes[m.GpuId()];
    if (g.version == m.Version()) return g;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ebo);
    }
    std::vector<float> data;
    data.reserve(m.vertices.size() * 8);
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {
      Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3::Up();
      Vector2 t = i < m.uv.size() ? m.uv[i] : Vector2{0, 0};
      data.insert(data.end(), {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z, n.x, n.y, n.z, t.x, t.y});
    }
    std::vector<std::uint32_t> idx;
    idx.reserve(m.triangles.size());
    for (auto i : m.triangles)
      if (i < m.vertices.size()) idx.push_back(i);
    // The index buffer binding is stored in the vertex array. The array is therefore bound before
    // the buffer, and unbound at the end so later index buffer binds cannot change it.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * 4, idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The stride of 32 is 8 floats of 4 bytes: position at 0, normal at 12, uv at 24. It must
    // match the order of the insert above.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(idx.size());
    g.version = m.Version();
    return g;
  }

  // A changed version throws the old target away and builds one at the current size. Its contents
  // are undefined, so `drawn` goes back to false. Depth is a texture and not a renderbuffer
  // because Blit lets effects sample it.
  GpuTarget& TargetOf(const RenderTexture& rt) {
    GpuTarget& t = targets[rt.GpuId()];
    if (t.fbo && t.version == rt.Version()) return t;
    if (t.fbo) DeleteTarget(t);
    t.w = rt.Width();
    t.h = rt.Height();
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetTextureParams(rt.filterMode, rt.wrapMode, false);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    if (rt.Depth() > 0) {
      glGenTextures(1, &t.depth);
      glBindTexture(GL_TEXTURE_2D, t.depth);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, t.w, t.h, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
      // Nearest filtering, because blending two depths across an edge gives a distance at which
      // there is no surface.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("RenderTexture: framebuffer incomplete");
    t.version = rt.Version();
    t.drawn = false;
    return t;
  }

  // A null texture or an unknown kind gives white, which leaves a colour multiplied by it
  // unchanged. A render texture gives its colour attachment. A Texture2D is uploaded on first use
  // and again, mipmaps included, when its version changes.
  GLuint TextureOf(const Texture* tex) {
    if (!tex) return white;
    if (auto* rt = dynamic_cast<const RenderTexture*>(tex)) return TargetOf(*rt).color;
    auto* t2 = dynamic_cast<const Texture2D*>(tex);
    if (!t2) return white;
    GpuTexture& g = textures[t2->GpuId()];
    if (g.tex && g.version == t2->Version()) return g.tex;
    if (!g.tex) glGenTextures(1, &g.tex);
    glBindTexture(GL_TEXTURE_2D, g.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->Width(), t2->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t2->Pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    SetTextureParams(t2->filterMode, t2->wrapMode, true);
    g.version = t2->Version();
    return g.tex;
  }

  // Links on first use and keeps failures as well, so a broken shader is compiled and logged once
  // and then gives null. DrawPass skips such draws or uses the built-in sky, and Blit returns.
  Program* ProgramOf(const Shader& s) {
    auto it = programs.find(s.GpuId());
    if (it == programs.end()) it = programs.emplace(s.GpuId(), Link(s.VertexSource(), s.FragmentSource(), s.Name(), quality)).first;
    return it->second.ok ? &it->second : nullptr;
  }

  // Rebuilds the frame's buffers when the drawable size changes. msaaFbo may be just another name
  // for resolveFbo, so its own objects are deleted only when the two differ.
  void EnsureFrame(int w, int h) {
    if (w == frameW && h == frameH && resolveFbo) return;
    if (resolveFbo) {
      glDeleteFramebuffers(1, &resolveFbo);
      glDeleteTextures(1, &resolveColor);
      glDeleteRenderbuffers(1, &resolveDepth);
      if (msaaFbo != resolveFbo) {
        glDeleteFramebuffers(1, &msaaFbo);
        glDeleteRenderbuffers(1, &msaaColor);
        glDeleteRenderbuffers(1, &msaaDepth);
      }
    }
    frameW = w;
    frameH = h;
    framePresented = false;
    glGenFramebuffers(1, &resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
    glGenTextures(1, &resolveColor);
    glBindTexture(GL_TEXTURE_2D, resolveColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SetTextureParams(FilterMode::Bilinear, TextureWrapMode::Clamp, false);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
    // The resolve buffer needs depth as well, because without multisampling the passes draw
    // straight into it.
    glGenRenderbuffers(1, &resolveDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, resolveDepth);
    msaaFbo = resolveFbo;
    if (msaa > 1) {
      GLint maxSamples = 0;
      glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
      // The driver's limit caps the wish: 8 asked for with a limit of 4 gives 4. With a result of
      // 1 msaaFbo stays equal to resolveFbo.
      int samples = std::min(msaa, static_cast<int>(maxSamples));
      if (samples > 1) {
        glGenFramebuffers(1, &msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
          Log::Warning("Renderer: no multisampling here");
          msaaFbo = resolveFbo;
        }
      }
    }
  }

  // A null `rt` means the window's frame, which is msaaFbo and not framebuffer 0; Present copies
  // it there later. The size of the chosen target comes back in w and h.
  void BindTarget(RenderTexture* rt, int& w, int& h) {
    if (rt) {
      GpuTarget& t = TargetOf(*rt);
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      t.drawn = true;
      w = t.w;
      h = t.h;
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
      w = frameW;
      h = frameH;
    }
    glViewport(0, 0, w, h);
  }

  // Makes the program current and gives it the pass's camera, light, fog and shadows. Uniforms are
  // kept per program, so a program used in an earlier pass still holds that pass's values until
  // this runs again.
  void UseProgram(Program& p) {
    glUseProgram(p.id);
    boundProgram = p.id;
    if (!pass) return;
    const CameraView& v = pass->view;
    Matrix4x4 vp = v.projection * v.view;
    glUniformMatrix4fv(p.Loc("_View"), 1, GL_FALSE, v.view.m);
    glUniformMatrix4fv(p.Loc("_Projection"), 1, GL_FALSE, v.projection.m);
    glUniformMatrix4fv(p.Loc("_ViewProjection"), 1, GL_FALSE, vp.m);
    // The inverse is computed only for programs that read it.
    if (GLint inv = p.Loc("_InvViewProjection"); inv >= 0) glUniformMatrix4fv(inv, 1, GL_FALSE, vp.Inverse().m);
    glUniform3f(p.Loc("_WorldSpaceCameraPos"), v.position.x, v.position.y, v.position.z);
    float t = pass->time;
    glUniform4f(p.Loc("_Time"), t / 20, t, t * 2, t * 3);
    glUniform4f(p.Loc("_ScreenParams"), float(v.width), float(v.height), 1 + 1.0f / v.width, 1 + 1.0f / v.height);
    // Without a light the direction still has length 1 and the colour is black, so LitColor needs
    // no special case and simply adds nothing from the light.
    Vector3 l = pass->light.present ? pass->light.towardsLight.Normalized() : Vector3{0, 1, 0};
    Color lc = pass->light.present ? pass->light.color : Color::Black();
    glUniform3f(p.Loc("_LightDir"), l.x, l.y, l.z);
    glUniform3f(p.Loc("_LightColor"), lc.r, lc.g, lc.b);
    glUniform3f(p.Loc("_AmbientSky"), pass->ambientSky.r, pass->ambientSky.g, pass->ambientSky.b);
    glUniform3f(p.Loc("_AmbientGround"), pass->ambientGround.r, pass->ambientGround.g, pass->ambientGround.b);
    const DistanceFog& fog = pass->fog;
    glUniform4f(p.Loc("_PassFog"), fog.start, fog.end, fog.density, pass->fogged ? 1.0f : 0.0f);
    glUniform4f(p.Loc("_PassFogColor"), fog.colour.r, fog.colour.g, fog.colour.b, fog.colour.a);
    glUniformMatrix4fv(p.Loc("_ShadowMatrix"), 1, GL_FALSE, shadowMatrix[0].m);
    glUniformMatrix4fv(p.Loc("_ShadowMatrixFar"), 1, GL_FALSE, shadowMatrix[1].m);
    glUniform1f(p.Loc("_ShadowStrength"), shadowStrength);
    glUniform1f(p.Loc("_ShadowNormalOffset"), shadowOffset[0]);
    glUniform1f(p.Loc("_ShadowNormalOffsetFar"), shadowOffset[1]);
    float n = v.nearClip, f = v.farClip;
    glUniform4f(p.Loc("_ProjectionParams"), 1, n, f, 1 / f);
    // Feeds Linear01Depth and LinearEyeDepth. With near 1 and far 100 the values are -99, 100,
    // -0.99 and 1: depth 0 gives 1/100 of the range and 1 unit, depth 1 gives 1 / (100 - 99) = 1
    // and 1 / (1 - 0.99) = 100 units. The near clip must not be zero, as it is a divisor here.
    glUniform4f(p.Loc("_ZBufferParams"), 1 - f / n, f / n, (1 - f / n) / f, (f / n) / f);
    glUniform1i(p.Loc("_ShadowMap"), kShadowUnit);
    glUniform1i(p.Loc("_CameraDepthTexture"), kDepthUnit);
  }

  // Material parameters; returns the next free texture unit.
  int ApplyMaterial(Program& p, const Material& m) {
    // The program must already be current. The shader's declared properties go first, then
    // whatever else the material holds.
    int unit = kFirstMaterialUnit;
    const Shader& s = *m.Shader();
    for (const ShaderProperty& prop : s.Properties()) {
      GLint loc = p.Loc(prop.name);
      if (loc < 0) continue;
      switch (prop.type) {
        case ShaderProperty::Type::Float: glUniform1f(loc, m.GetFloat(prop.name)); break;
        case ShaderProperty::Type::Color:
        case ShaderProperty::Type::Vector: {
          Vector4 v = m.GetVector(prop.name);
          glUniform4f(loc, v.x, v.y, v.z, v.w);
          break;
        }
        case ShaderProperty::Type::Texture: break;
      }
    }
    // A material may also hold values under names its shader does not declare. They go to the
    // uniform of that name, while declared ones were set above.
    for (const auto& [name, value] : m.Floats())
      if (!s.FindProperty(name)) glUniform1f(p.Loc(name), value);
    for (const auto& [name, v] : m.Vectors())
      if (!s.FindProperty(name)) glUniform4f(p.Loc(name), v.x, v.y, v.z, v.w);
    for (const auto& [name, mat] : m.Matrices()) glUniformMatrix4fv(p.Loc(name), 1, GL_FALSE, mat.m);
    // Textures: declared ones (with their defaults) and any others set.
    auto bindTex = [&](const std::string& name, const Texture* tex, bool blackDefault) {
      GLint loc = p.Loc(name);
      // A texture the program does not read takes up no unit. Once units 0 to 5 are taken, further
      // textures are left out.
      if (loc < 0 || unit >= kDepthUnit) return;
      // The unit is made active before TextureOf runs, because an upload binds its texture to the
      // active unit and would otherwise replace one bound earlier.
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, tex ? TextureOf(tex) : (blackDefault ? BlackTex() : white));
      glUniform1i(loc, unit);
      if (tex && !dynamic_cast<const RenderTexture*>(tex)) {
        // nothing more: Texture2D params were set on upload
      }
      ++unit;
    };
    for (const ShaderProperty& prop : s.Properties())
      if (prop.type == ShaderProperty::Type::Texture)
        bindTex(prop.name, m.GetTexture(prop.name).get(), prop.textureDefault == "black");
    for (const auto& [name, tex] : m.Textures()) {
      // Declared textures are bound already; a second bind would use up another unit.
      const ShaderProperty* prop = s.FindProperty(name);
      if (!prop || prop->type != ShaderProperty::Type::Texture) bindTex(name, tex.get(), false);
    }
    glActiveTexture(GL_TEXTURE0);
    return unit;
  }

  GLuint black = 0;
  // Made on first use, for unset texture properties whose declared default is black.
  GLuint BlackTex() {
    if (!black) {
      glGenTextures(1, &black);
      glBindTexture(GL_TEXTURE_2D, black);
      const std::uint8_t px[4] = {0, 0, 0, 255};
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
      SetTextureParams(FilterMode::Point, TextureWrapMode::Repeat, false);
    }
    return black;
  }

  void ApplyState(const Shader& s) {
    switch (s.Blend()) {
      case BlendMode::Off: glDisable(GL_BLEND); break;
      case BlendMode::Alpha:
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that an opaque target stays opaque: half-transparent
        // over alpha 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.5 * 0.5 + 1
        // * 0.5 = 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Additive:
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        break;
    }
    switch (s.Cull()) {
      case CullMode::Back: glEnable(GL_CULL_FACE); glCullFace(GL_BACK); break;
      case CullMode::Front: glEnable(GL_CULL_FACE); glCullFace(GL_FRONT); break;
      case CullMode::Off: glDisable(GL_CULL_FACE); break;
    }
    // The mask outlasts the draw and also governs glClear, so DrawPass and Blit turn depth writes
    // back on before they return.
    glDepthMask(s.ZWrite() ? GL_TRUE : GL_FALSE);
  }

  // Points aModel at the first matrix of one run. OpenGL 3.3 draws have no base instance, so the
  // byte offset does that job: a run that starts at matrix 3 begins at 3 * 64 = 192. The setting
  // is stored in the bound vertex array, so the mesh's own must be bound first. Divisor 1 moves on
  // by one matrix per copy.
  void BindInstances(GLintptr offsetBytes) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (int i = 0; i < 4; ++i) {
      glEnableVertexAttribArray(4 + i);
      glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(offsetBytes + 16 * i));
      glVertexAttribDivisor(4 + i, 1);
    }
  }

  // The upload with a null pointer gives the buffer new storage, so the driver need not wait for
  // draws still reading the old matrices. Everything in it is replaced, which is why DrawPass
  // uploads its matrices only after RenderShadowMap is done.
  void UploadInstances(const std::vector<Matrix4x4>& m) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, m.size() * sizeof(Matrix4x4), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, m.size() * sizeof(Matrix4x4), m.data());
  }

  void DrawQuad() {
    glBindVertexArray(quadVao);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++*drawCalls;
  }

  void DrawSkyGrid() {
    glBindVertexArray(skyVao);
    glDrawElements(GL_TRIANGLES, skyIndexCount, GL_UNSIGNED_INT, nullptr);
    ++*drawCalls;
  }

  // Clip-space positions and uvs of the sky grid, the same interface as the full-screen quad.
  void MakeSkyGrid() {
    // 33 x 19 corners make 627 vertices of four floats each.
    std::vector<float> vertices;
    for (int r = 0; r <= kSkyRows; ++r)
      for (int c = 0; c <= kSkyColumns; ++c) {
        const float u = float(c) / kSkyColumns, v = float(r) / kSkyRows;
        vertices.insert(vertices.end(), {2 * u - 1, 2 * v - 1, u, v});
      }
    std::vector<GLuint> indices;
    for (int r = 0; r < kSkyRows; ++r)
      for (int c = 0; c < kSkyColumns; ++c) {
        // a is the cell's lower left corner, b lies to its right, d above a and e above b. The
        // first cell has 0, 1, 33 and 34 and gives the triangles 0-1-34 and 0-34-33. The whole
        // grid has 32 * 18 * 6 = 3456 indices.
        const GLuint a = r * (kSkyColumns + 1) + c, b = a + 1, d = a + kSkyColumns + 1, e = d + 1;
        indices.insert(indices.end(), {a, b, e, a, e, d});
      }
    skyIndexCount = static_cast<GLsizei>(indices.size());
    glGenVertexArrays(1, &skyVao);
    glGenBuffers(1, &skyVbo);
    glGenBuffers(1, &skyIbo);
    glBindVertexArray(skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(float), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(GLuint), indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
    glBindVertexArray(0);
  }

  // The light's view-projection of one cascade: a sphere around the view frustum between
  // distances `from` and `to`, so the map neither grows nor shrinks as the camera turns.
  Matrix4x4 CascadeViewProjection(float from, float to, float& texel) const {
    const PassDesc& p = *pass;
    const CameraView& v = p.view;
    // In a perspective projection these diagonal entries are one over the tangents of the half
    // angles, so the reciprocals tell how far the view spreads per unit of distance. A spread of
    // 0.5 puts the edge 5 units off the axis at distance 10.
    float tanY = 1.0f / std::max(1e-4f, v.projection.m[5]);
    float tanX = 1.0f / std::max(1e-4f, v.projection.m[0]);
    Vector3 corners[8];
    int k = 0;
    for (float d : {from, to})
      for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f}) corners[k++] = v.position + v.forward * d + v.right * (sx * tanX * d) + v.up * (sy * tanY * d);
    Vector3 centre = Vector3::Zero();
    for (auto& c : corners) centre += c;
    centre = centre / 8.0f;
    float radius = 0;
    for (auto& c : corners) radius = std::max(radius, Vector3::Distance(c, centre));
    // Turning the camera leaves the true radius alone, but rounding errors shift it slightly. A
    // whole number hides most of that and keeps the texel size steady.
    radius = std::ceil(radius);
    Vector3 lightFwd = -p.light.towardsLight.Normalized();
    // The up vector must not be parallel to the direction, so a light that shines almost straight
    // up or down takes forward instead.
    Quaternion rot = Quaternion::LookRotation(lightFwd, std::abs(lightFwd.y) > 0.99f ? Vector3::Forward() : Vector3::Up());
    // Snap the centre to whole shadow texels so the edges do not crawl as the camera moves.
    texel = 2 * radius / shadowSize;
    Matrix4x4 lightRot = Matrix4x4::Rotate(rot);
    // Snapping happens in the light's own axes, where the map's texels lie along x and y. With
    // radius 20 and a side of 2048 a texel is 40 / 2048, about 0.0195 units. z is left alone, as
    // it does not move the texels.
    Vector3 local = lightRot.Inverse().MultiplyVector(centre);
    local.x = std::floor(local.x / texel) * texel;
    local.y = std::floor(local.y / texel) * texel;
    centre = lightRot.MultiplyVector(local);
    const float back = 150;  // casters up-light of the sphere still throw shadows into it
    // The eye stands radius + 150 behind the centre, so the sphere takes up depths 150 to 150 + 2
    // * radius, and the orthographic range ends right there.
    Vector3 eye = centre - lightFwd * (radius + back);
    Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(eye, rot, Vector3::One()).Inverse();
    Matrix4x4 proj = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.0f, 2 * radius + back);
    return proj * view;
  }

  // Fills the atlas and sets shadowMatrix and shadowOffset. UseProgram reads both, so this must
  // run before the pass's programs are bound. It also leaves its own framebuffer and viewport set,
  // and the caller binds its target afterwards.
  void RenderShadowMap(const DrawList& list) {
    const PassDesc& p = *pass;
    const CameraView& v = p.view;
    float dist = std::min(p.shadowDistance, v.farClip);
    // The near cascade covers the followed player and what is just ahead of it. Low quality draws
    // only a near cascade, a little longer, and leaves the far shadows out.
    const int cascades = quality == RenderQuality::Low ? 1 : 2;
    float split = cascades == 1 ? std::min(dist, kLowShadowDistance)
                                : std::min(dist, std::max(v.nearClip + 1, kNearCascadeDistance));
    Matrix4x4 vp[2];
    float texel[2] = {0, 0};
    vp[0] = CascadeViewProjection(v.nearClip, split, texel[0]);
    // The far cascade begins at 85% of the split, so the two overlap and leave no gap where the
    // near one ends: a split of 22 makes it begin at 18.7.
    if (cascades == 2) vp[1] = CascadeViewProjection(std::max(v.nearClip, split * 0.85f), dist, texel[1]);
    for (int c = 0; c < 2; ++c) {
      // Clip space to this cascade's half of the atlas; a cascade not drawn maps everything off it.
      Matrix4x4 bias = Matrix4x4::Translate({0.25f + 0.5f * c, 0.5f, 0.5f}) * Matrix4x4::Scale({0.25f, 0.5f, 0.5f});
      // The near cascade's x goes from -1..1 to 0..0.5 and the far one's to 0.5..1, while y and
      // depth go to 0..1. These are the bounds ShadowAt tests.
      shadowMatrix[c] = c < cascades ? bias * vp[c] : Matrix4x4::Translate({-1, 0, 0}) * Matrix4x4::Scale({0, 0, 0});
      // An offset of one and a half texels in world units, so it grows with the coarser cascade: a
      // texel of 0.02 gives 0.03.
      shadowOffset[c] = texel[c] * 1.5f;
    }

    // Casters grouped by mesh.
    std::vector<const MeshDraw*> casters;
    for (const auto& d : list.opaque)
      if (d.castShadows) casters.push_back(&d);
    for (const auto& d : list.transparent)
      if (d.castShadows) casters.push_back(&d);
    // The shadow pass ignores materials, so the mesh alone decides what can share a draw. The
    // matrices are collected after the sort, which makes a caster's index its matrix index too.
    std::stable_sort(casters.begin(), casters.end(), [](auto* a, auto* b) { return a->mesh < b->mesh; });
    std::vector<Matrix4x4> mats;
    mats.reserve(casters.size());
    for (auto* d : casters) mats.push_back(d->model);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, cascades * shadowSize, shadowSize);
    // glClear leaves the depth buffer alone while depth writes are off, and an earlier draw may
    // have left them so.
    glDepthMask(GL_TRUE);
    // Only the halves in use are cleared (and read).
    glEnable(GL_SCISSOR_TEST);
    // A viewport does not limit glClear; only the scissor does.
    glScissor(0, 0, cascades * shadowSize, shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // The map is cleared by now, so with no casters every lookup finds nothing in the way.
    if (casters.empty()) return;
    UploadInstances(mats);
    glUseProgram(shadow.id);
    boundProgram = shadow.id;
    glDisable(GL_BLEND);
    // Both sides of a face cast a shadow, so a thin one-sided mesh blocks the light from behind as
    // well.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths away from the light, more so on steep faces, to keep surfaces from
    // shading themselves.
    glPolygonOffset(1.5f, 3.0f);
    for (int c = 0; c < cascades; ++c) {
      glViewport(c * shadowSize, 0, shadowSize, shadowSize);
      glUniformMatrix4fv(shadow.Loc("_ShadowViewProjection"), 1, GL_FALSE, vp[c].m);
      // Casters i up to j share a mesh and become one instanced draw. Both cascades draw the same
      // casters, so one upload serves them.
      for (std::size_t i = 0; i < casters.size();) {
        std::size_t j = i;
        while (j < casters.size() && casters[j]->mesh == casters[i]->mesh) ++j;
        GpuMesh& g = MeshOf(*casters[i]->mesh);
        glBindVertexArray(g.vao);
        BindInstances(static_cast<GLintptr>(i * sizeof(Matrix4x4)));
        glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        ++*drawCalls;
        ++*shadowDrawCalls;
        i = j;
      }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
};

// A failure fills `error` and returns before ok_ is set on the last line. When no context can be
// made, window_ goes back to null, so the destructor neither destroys the window nor quits the
// video subsystem a second time.
GlBackend::GlBackend(const RenderConfig& config, std::string& error) : impl_(std::make_unique<Impl>()) {
  impl_->config = config;
  impl_->drawCalls = &drawCalls;
  impl_->shadowDrawCalls = &shadowDrawCalls;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window (no display?): ") + SDL_GetError();
    return;
  }
  // SDL applies these to windows and contexts made afterwards, so they must come before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, config.width), std::max(1, config.height), flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
  Impl& I = *impl_;
  const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = rendererName ? rendererName : "unknown";
  // The driver's renderer name gives only the detected level; ChooseQuality weighs it together
  // with the config.
  const bool software = IsSoftwareRenderer(renderer);
  I.quality = ChooseQuality(config, software ? RenderQuality::Low : RenderQuality::High);
  // Low: what costs most on a CPU rasteriser and shows least goes: multisampling, half the shadow
  // map's side and its wide filter (one filtered lookup), the specular highlight; skies shade the
  // corners of their grid; a thick fog is drawn in the camera's pass (see the render service).
  I.msaa = I.quality == RenderQuality::Low ? 0 : config.msaa;
  I.shadowSize = I.quality == RenderQuality::Low ? kShadowSizeLow : kShadowSizeHigh;
  // The atlas is two sides wide, so the side is halved until both fit in the largest texture. With
  // a limit of 2048, a side of 2048 would need 4096 and becomes 1024. It is not halved below 256.
  GLint maxTexture = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
  while (2 * I.shadowSize > maxTexture && I.shadowSize > 256) I.shadowSize /= 2;
  const char* why = config.quality ? "asked for" : config.storedQuality ? "as stored" : software ? "software renderer" : "detected";
  Log::Info("Renderer: " + renderer + ", OpenGL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + "; " +
            (I.quality == RenderQuality::Low ? "low" : "high") + " quality (" + why + ")");

  I.sky = Link(kSkyVertex, kSkyFragment, "sky", I.quality);
  I.shadow = Link(kShadowVertex, kShadowFragment, "shadow", I.quality);
  I.copy = Link(kCopyVertex, kCopyFragment, "copy", I.quality);
  // Window and context exist by now and are left for the destructor to close.
  if (!I.sky.ok || !I.shadow.ok || !I.copy.ok) {
    error = "the built-in shaders do not compile here";
    return;
  }
  glGenBuffers(1, &I.instanceVbo);
  // Full-screen quad: clip-space positions and uvs.
  const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1, -1, -1, 0, 0, 1, 1, 1, 1, -1, 1, 0, 1};
  glGenVertexArrays(1, &I.quadVao);
  glGenBuffers(1, &I.quadVbo);
  glBindVertexArray(I.quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, I.quadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // Two floats of position and two of uv make 16 bytes a vertex. The z that aPosition lacks reads
  // as 0.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
  I.MakeSkyGrid();
  // Dynamic triangles: position, uv, colour.
  glGenVertexArrays(1, &I.dynamicVao);
  glGenBuffers(1, &I.dynamicVbo);
  glBindVertexArray(I.dynamicVao);
  glBindBuffer(GL_ARRAY_BUFFER, I.dynamicVbo);
  glEnableVertexAttribArray(0);
  // The vertices are uploaded as they lie in memory, so the offsets come from DynamicVertex
  // itself. Locations 4 to 7 stay disabled here, so aModel takes the identity set below and
  // positions count as world space.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, position)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(DynamicVertex), reinterpret_cast<void*>(offsetof(DynamicVertex, color)));
  glBindVertexArray(0);
  // Attributes a draw does not feed: white colour, identity model, up normal.
  glVertexAttrib4f(1, 0, 1, 0, 0);
  glVertexAttrib4f(3, 1, 1, 1, 1);
  glVertexAttrib4f(4, 1, 0, 0, 0);
  glVertexAttrib4f(5, 0, 1, 0, 0);
  glVertexAttrib4f(6, 0, 0, 1, 0);
  glVertexAttrib4f(7, 0, 0, 0, 1);

  glGenTextures(1, &I.white);
  glBindTexture(GL_TEXTURE_2D, I.white);
  const std::uint8_t px[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  SetTextureParams(FilterMode::Point, TextureWrapMode::Repeat, false);

  glGenFramebuffers(1, &I.shadowFbo);
  glGenTextures(1, &I.shadowTex);
  glBindTexture(GL_TEXTURE_2D, I.shadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 2 * I.shadowSize, I.shadowSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // With comparison switched on, linear filtering blends the results of four depth tests and not
  // four depths, which softens the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, I.shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, I.shadowTex, 0);
  // The framebuffer has no colour attachment, so there is nothing for it to draw colour to or read
  // it from.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // Our world is left-handed and the view flips z: front faces wind clockwise on screen.
  glFrontFace(GL_CW);
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal and not less, so the sky at depth 1 passes against a depth buffer cleared to 1.
  glDepthFunc(GL_LEQUAL);

  g_backend = this;
  // The check finds the backend through g_backend, while the release hook captures `this` and must
  // therefore be removed before the object goes. The hook only queues the id for ProcessReleased.
  Shader::SetCompileCheck([](const Shader& s) { return g_backend ? g_backend->Supports(s) : true; });
  GpuResource::SetReleaseHook([this](std::uint64_t id) { impl_->released.push_back(id); });
  ok_ = true;
}

GlBackend::~GlBackend() {
  // The hooks go first, because a resource released later would otherwise write to an Impl that no
  // longer exists. If another backend has taken over since, its hooks are left in place.
  if (g_backend == this) {
    g_backend = nullptr;
    Shader::SetCompileCheck(nullptr);
    GpuResource::SetReleaseHook(nullptr);
  }
  // Deleting the context frees the GL objects in it, so they are not deleted one by one.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Links the program at once and caches the result, so a later draw with this shader finds it
// ready.
bool GlBackend::Supports(const Shader& shader) {
  SDL_GL_MakeCurrent(window_, context_);
  return impl_->ProgramOf(shader) != nullptr;
}

void GlBackend::SetSwapInterval(int interval) {
  RenderBackend::SetSwapInterval(interval);
  if (!window_) return;
  SDL_GL_MakeCurrent(window_, context_);
  if (SDL_GL_SetSwapInterval(interval) != 0) Log::Warning(std::string("Renderer: swap interval refused: ") + SDL_GetError());
}

RenderQuality GlBackend::Quality() const { return impl_->quality; }

void GlBackend::SetFullscreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlBackend::BeginFrame(int& width, int& height) {
  drawCalls = 0;
  shadowDrawCalls = 0;
  SDL_GL_MakeCurrent(window_, context_);
  // Comes after the context is made current, as the GL deletions in it need one.
  impl_->ProcessReleased();
  SDL_GL_GetDrawableSize(window_, &width, &height);
  // A drawable of size zero would make the framebuffers incomplete, so each side is at least 1.
  width = std::max(1, width);
  height = std::max(1, height);
  impl_->EnsureFrame(width, height);
  // The frame starts black; screen cameras clear it as they ask.
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->msaaFbo);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws one camera into pass.target, or into the window's frame when that is null. The list should
// be sorted beforehand: only neighbours are batched, and blending follows list order. `pass` is
// kept by pointer and dropped at the end, so it need only last for this call.
void GlBackend::DrawPass(const PassDesc& pass, const DrawList& list) {
  Impl& I = *impl_;
  I.pass = &pass;
  // Zero makes ShadowAt return 1 at once, so a pass without shadows does not read the map or
  // matrices an earlier pass left.
  I.shadowStrength = 0;
  if (pass.light.present && pass.light.shadows && pass.light.shadowStrength > 0) {
    I.RenderShadowMap(list);
    I.shadowStrength = pass.light.shadowStrength;
  }
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, I.shadowTex);
  glActiveTexture(GL_TEXTURE0 + kDepthUnit);
  // Camera depth is not offered within a pass. White reads as the far plane, and binding it
  // removes the depth texture a Blit may have left, which could belong to the target drawn into
  // here.
  glBindTexture(GL_TEXTURE_2D, I.white);
  glActiveTexture(GL_TEXTURE0);

  int w = 0, h = 0;
  I.BindTarget(pass.target, w, h);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  switch (pass.clear) {
    // A sky pass clears as well, since a sky drawn last needs depth 1 wherever no opaque draw
    // landed.
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
      glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  // The sky lies at the far plane: drawn after the opaque draws it shades only the pixels they left
  // (half the screen on a course), unless some opaque draw leaves no depth to test against.
  // A sky material whose shader does not build falls back to the built-in sky.
  Program* skyProgram = pass.skybox && pass.skybox->Shader() ? I.ProgramOf(*pass.skybox->Shader()) : nullptr;
  // Sets its own blend, cull and depth state, since ApplyState is not called for a sky material.
  // The grid winds anticlockwise, which is the back side under glFrontFace(GL_CW), so culling
  // would remove it. Drawn first, it skips the depth test and writes no depth for later draws to
  // meet.
  auto drawSky = [&](bool afterOpaque) {
    if (skyProgram) {
      I.UseProgram(*skyProgram);
      I.ApplyMaterial(*skyProgram, *pass.skybox);
    } else {
      I.UseProgram(I.sky);
    }
    if (!afterOpaque) glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    I.DrawSkyGrid();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
  };
  const bool sky = pass.clear == CameraClearFlags::Skybox;
  // An empty opaque list passes this test too, so the sky then also takes the later place.
  const bool skyLast = sky && std::all_of(list.opaque.begin(), list.opaque.end(),
                                          [](const MeshDraw& d) { return d.material->Shader()->ZWrite(); });
  if (sky && !skyLast) drawSky(false);

  // One instance buffer for the whole pass; runs of one mesh and material draw at once.
  std::vector<Matrix4x4> mats;
  // Opaque matrices come first, so transparent draw i has its matrix at opaque.size() + i. That
  // shift is the `base` given to drawRuns.
  mats.reserve(list.opaque.size() + list.transparent.size());
  for (const auto& d : list.opaque) mats.push_back(d.model);
  for (const auto& d : list.transparent) mats.push_back(d.model);
  if (!mats.empty()) I.UploadInstances(mats);

  // Draws that share mesh and material side by side become one call: A A B gives a run of 2 and a
  // run of 1. lastMat starts empty on each call, so the transparent draws set their blend and cull
  // state again after drawSky has changed it.
  auto drawRuns = [&](const std::vector<MeshDraw>& draws, std::size_t base) {
    const Material* lastMat = nullptr;
    Program* prog = nullptr;
    for (std::size_t i = 0; i < draws.size();) {
      std::size_t j = i + 1;
      while (j < draws.size() && draws[j].mesh == draws[i].mesh && draws[j].material == draws[i].material) ++j;
      const Material& m = *draws[i].material;
      if (&m != lastMat) {
        prog = I.ProgramOf(*m.Shader());
        if (prog) {
          if (prog->id != I.boundProgram) I.UseProgram(*prog);
          I.ApplyMaterial(*prog, m);
          I.ApplyState(*m.Shader());
        }
        // Noted for a shader that did not build as well, so its further runs are skipped without
        // another lookup.
        lastMat = &m;
      }
      if (prog) {
        GpuMesh& g = I.MeshOf(*draws[i].mesh);
        glBindVertexArray(g.vao);
        I.BindInstances(static_cast<GLintptr>((base + i) * sizeof(Matrix4x4)));
        glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
        ++drawCalls;
      }
      i = j;
    }
  };
  // The first program may still be bound from the last pass with that camera's uniforms. Zero
  // matches no linked program, so UseProgram runs and uploads this pass's values.
  I.boundProgram = 0;
  drawRuns(list.opaque, 0);
  if (skyLast) drawSky(true);
  drawRuns(list.transparent, list.opaque.size());

  // Dynamic geometry comes after all the transparent meshes, whatever their depths. The draws
  // share one buffer: glBufferData replaces its contents, and the vertex array keeps pointing at
  // it.
  for (const auto& d : list.dynamic) {
    Program* prog = I.ProgramOf(*d.material->Shader());
    if (!prog) continue;
    if (prog->id != I.boundProgram) I.UseProgram(*prog);
    I.ApplyMaterial(*prog, *d.material);
    I.ApplyState(*d.material->Shader());
    glBindVertexArray(I.dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, I.dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, d.vertices.size() * sizeof(DynamicVertex), d.vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(d.vertices.size()));
    ++drawCalls;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  I.pass = nullptr;
}

// Draws `src` over the whole of `dst`, or over the window's frame when that is null, with the
// material's shader or a plain copy. A shader that did not build leaves the target as it was.
void GlBackend::Blit(const Texture* src, RenderTexture* dst, const Material* material, const EffectState& fx) {
  Impl& I = *impl_;
  int w = 0, h = 0;
  Program* prog = material && material->Shader() ? I.ProgramOf(*material->Shader()) : &I.copy;
  if (!prog) return;
  I.BindTarget(dst, w, h);
  // UseProgram reads its values from a pass, so a local one is filled in: identity matrices, the
  // target's size and the camera's clip range, from which it derives _ZBufferParams. The pointer
  // is cleared straight after, because this pass ends with the call.
  PassDesc pass{};
  pass.view.width = w;
  pass.view.height = h;
  pass.view.nearClip = fx.nearClip;
  pass.view.farClip = fx.farClip;
  pass.view.view = Matrix4x4::Identity();
  pass.view.projection = Matrix4x4::Identity();
  I.pass = &pass;
  I.UseProgram(*prog);
  I.pass = nullptr;
  if (material) {
    I.ApplyMaterial(*prog, *material);
    I.ApplyState(*material->Shader());
  } else {
    glDisable(GL_BLEND);
  }
  // Comes after ApplyState, because these must win over the material's own state: the quad winds
  // anticlockwise, so back-face culling would drop it, and the depth test could hide it behind
  // what the target holds.
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // The source is _MainTex whatever the material holds.
  GLint loc = prog->Loc("_MainTex");
  if (loc >= 0) {
    // Bound after ApplyMaterial so that it replaces a _MainTex set there. Unit 5 is the last one
    // below the two reserved units.
    glActiveTexture(GL_TEXTURE0 + 5);
    glBindTexture(GL_TEXTURE_2D, I.TextureOf(src));
    glUniform1i(loc, 5);
  }
  // The uniform holds 1/width, 1/height, width and height: a 200 x 100 source gives 0.005, 0.01,
  // 200 and 100. A null source counts as 1 x 1, the size of the white texture used for it.
  int sw = src ? src->Width() : 1, sh = src ? src->Height() : 1;
  glUniform4f(prog->Loc("_MainTex_TexelSize"), 1.0f / sw, 1.0f / sh, float(sw), float(sh));
  glActiveTexture(GL_TEXTURE0 + kDepthUnit);
  // White reads as depth 1, the far plane, when there is no depth source or it was made without
  // depth.
  GLuint depthTex = I.white;
  if (fx.depthSource) {
    GpuTarget& t = I.TargetOf(*fx.depthSource);
    if (t.depth) depthTex = t.depth;
  }
  glBindTexture(GL_TEXTURE_2D, depthTex);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, I.shadowTex);
  glActiveTexture(GL_TEXTURE0);
  I.DrawQuad();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Overlays draw before the resolve, so they are multisampled like the scene and also show up in
// screenshots.
void GlBackend::Present(const std::vector<std::function<void(int, int)>>& overlays) {
  Impl& I = *impl_;
  glBindFramebuffer(GL_FRAMEBUFFER, I.msaaFbo);
  glViewport(0, 0, I.frameW, I.frameH);
  for (const auto& overlay : overlays) {
    // A std::exception from one overlay is logged and the others still draw, so the frame reaches
    // the screen.
    try {
      overlay(I.frameW, I.frameH);
    } catch (const std::exception& e) {
      Log::Error(std::string("Renderer: an overlay threw: ") + e.what());
    }
  }
  // The first copy averages the samples into resolveFbo. That buffer outlives the swap, after
  // which the window's own back buffer is undefined, so Screenshot reads from it.
  if (I.msaaFbo != I.resolveFbo) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, I.msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, I.resolveFbo);
    glBlitFramebuffer(0, 0, I.frameW, I.frameH, 0, 0, I.frameW, I.frameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, I.resolveFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, I.frameW, I.frameH, 0, 0, I.frameW, I.frameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  SDL_GL_SwapWindow(window_);
  I.framePresented = true;
  if (I.config.frameCap > 0) {
    // A cap of 60 gives 1000000 / 60 = 16666 microseconds. lastPresent is taken after the sleep,
    // so time lost by a late frame is not made up by shorter ones.
    auto minFrame = std::chrono::microseconds(1000000 / I.config.frameCap);
    auto next = I.lastPresent + minFrame;
    auto now = std::chrono::steady_clock::now();
    if (now < next) std::this_thread::sleep_until(next);
  }
  I.lastPresent = std::chrono::steady_clock::now();
}

bool GlBackend::Screenshot(const std::filesystem::path& png, std::string& error) {
  Impl& I = *impl_;
  // After a size change the new buffers hold no picture until the next Present.
  if (!I.framePresented) {
    error = "no frame has been shown yet";
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(I.frameW) * I.frameH * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, I.resolveFbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, I.frameW, I.frameH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Blending can leave alpha below 255, and a PNG viewer would show those pixels as see-through.
  for (auto i = 3u; i < px.size(); i += 4) px[i] = 255;
  // OpenGL returns the bottom row first, while PNG stores the top one first.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(png.string().c_str(), I.frameW, I.frameH, 4, px.data(), I.frameW * 4)) {
    error = "cannot write the file";
    return false;
  }
  return true;
}

// Looks the target up without creating it. One that was not drawn into gives false and leaves
// `rgba` as it was. Rows come bottom first, four bytes a pixel, and are not flipped as they are
// for Screenshot.
bool GlBackend::ReadPixels(const RenderTexture& rt, std::vector<std::uint8_t>& rgba) {
  Impl& I = *impl_;
  auto it = I.targets.find(rt.GpuId());
  if (it == I.targets.end() || !it->second.drawn) return false;
  GpuTarget& t = it->second;
  rgba.resize(static_cast<std::size_t>(t.w) * t.h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return true;
}
