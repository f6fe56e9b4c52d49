/*
 * Dresses the level's scene for its chapter in one pass. OnStart turns the chapter number into a
 * key, loads the look under it and applies sky, fog, ambient light and scenery in that order. Sky
 * and fog go onto the scene's own cameras, while ambient light belongs to the shared render
 * service, so it is the part saved there and put back by OnDestroy. For the scenery, the box
 * around the floors and a seed go to the layout, whose pieces are sorted into batches on a new
 * object.
 */
#include "looks/chapter_look.h"

#include <algorithm>
#include <array>

#include "camera/camera_fog.h"
#include "core/hub.h"
#include "core/level_manager.h"
#include "looks/scenery_layout.h"
#include "looks/scenery_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/look_settings.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_service.h"
#include "platform/render/shader.h"
#include "platform/render/skybox.h"

namespace {
// The floors' box: every renderer on an object tagged "Ground".
bool CourseBounds(Scene& scene, Bounds& out) {
  // The first floor's box replaces `out` and later ones grow it, so what `out` held before never
  // counts. With no floor it stays untouched and the result is false.
  bool any = false;
  for (MeshRenderer* r : scene.FindObjectsOfType<MeshRenderer>()) {
    Bounds b;
    if (r->gameObject->Tag() != "Ground" || !r->WorldBounds(b)) continue;
    if (any) out.Encapsulate(b);
    else out = b;
    any = true;
  }
  return any;
}

// A fixed number from the level's name, so each course of a chapter gets scenery of its own.
std::uint32_t NameSeed(std::string_view name) {
  // FNV-1a over the bytes, wrapping at 32 bits. Unlike std::hash it gives the same number with
  // every standard library, and the cast keeps bytes above 127 the same where char is signed.
  std::uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// Shade 1 keeps the colour and its neighbours go darker and lighter: a tint of 0.2 gives the
// factors 0.8, 1 and 1.2. A channel of 0.9 would reach 1.08 and is held at 1; alpha is left alone.
Color Shade(Color c, float tint, int shade) {
  const float k = 1 + tint * static_cast<float>(shade - 1);
  return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

// Without the shader this returns nullptr, and AddBatch drops a batch that has no material.
std::shared_ptr<Material> SceneryMaterial(const LookSettings& look, const SceneryLayer& layer, int shade) {
  std::shared_ptr<Shader> shader = Shader::Find("Scenery");
  if (!shader) return nullptr;
  auto m = std::make_shared<Material>(shader);
  const Color c = Shade(layer.color, layer.tint, shade);
  m->SetMainColor(c);
  // The glow is taken from the shaded colour, so lighter copies also glow more.
  if (layer.emission > 0) m->SetColor("_EmissionColor", {c.r * layer.emission, c.g * layer.emission, c.b * layer.emission, 1});
  m->SetColor("_HazeColor", look.Haze());
  m->SetVector("_HazeRange", {look.hazeRange.x, look.hazeRange.y, 0, 0});
  return m;
}

// One material serves all the cameras that need a sky; nullptr leaves them as they are.
std::shared_ptr<Material> SkyMaterial(const SkyLook& sky) {
  std::shared_ptr<Shader> shader = Shader::Find("Sky");
  if (!shader) return nullptr;
  auto m = std::make_shared<Material>(shader);
  m->SetName("ChapterSky");
  m->SetColor("_ZenithColor", sky.zenith);
  m->SetColor("_HorizonColor", sky.horizon);
  m->SetColor("_GroundColor", sky.ground);
  m->SetColor("_SunColor", sky.sun);
  m->SetColor("_CloudColor", sky.clouds);
  return m;
}

// Distance fog on every screen camera that has none: the course fades into the horizon. A course
// that brings a fog of its own keeps it as it is.
void AddFog(Scene& scene, const LookSettings& look) {
  std::shared_ptr<Shader> shader = Shader::Find("DepthFog");
  if (!shader) return;
  for (Camera* cam : scene.FindObjectsOfType<Camera>(true)) {
    if (cam->targetTexture || cam->gameObject->GetComponent<CameraFog>()) continue;
    auto* fog = cam->gameObject->AddComponent<CameraFog>();
    fog->fogShader = shader;
    fog->fogColor = look.FogColor();
    fog->fogStart = look.fog.start;
    fog->fogEnd = look.fog.end;
    fog->fogDensity = look.fog.density;
  }
}
}  // namespace

// A LevelManager on this object wins over the game manager's. Chapter 3 gives "3".
std::string ChapterLook::LookKey() const {
  const LevelManager* level = gameObject->GetComponent<LevelManager>();
  if (!level) level = Hub::OnGameManager<LevelManager>();
  return level ? std::to_string(level->GetLevelChapter()) : std::string();
}

void ChapterLook::Describe(Fields& f) { f.Field("settings", settings); }

void ChapterLook::OnStart() {
  const std::string key = LookKey();
  if (key.empty()) {
    Log::Warning("ChapterLook: no level identity (LevelManager) here; the level keeps its plain look");
    return;
  }
  const std::optional<LookSettings> look = LookSettings::Load(key, settings);
  // Nothing has been changed yet, and `ambientSet_` is still false, so OnDestroy will leave the
  // light alone too.
  if (!look) return;
  Scene& scene = *gameObject->GetScene();

  if (!look->sky.keep) {
    if (std::shared_ptr<Material> sky = SkyMaterial(look->sky)) {
      for (Camera* cam : scene.FindObjectsOfType<Camera>(true)) {
        if (cam->clearFlags != CameraClearFlags::Skybox) continue;
        Skybox* box = cam->gameObject->GetComponent<Skybox>();
        if (!box) box = cam->gameObject->AddComponent<Skybox>();
        // A sky the level brings stays (space courses); an empty one is the built-in day.
        if (!box->material) box->material = sky;
      }
    }
  }
  // The fog is a full-screen pass over a depth copy, more than a software renderer can spare: low
  // quality leaves it to the scenery's own haze.
  RenderService* render = RenderService::Current();
  // With no render service the quality is unknown and the fog is added.
  if (look->fog.on && !(render && render->Quality() == RenderQuality::Low)) AddFog(scene, *look);
  if (render) {
    // The old colours must be read before they are overwritten; `ambientSet_` tells OnDestroy that
    // there is something to put back.
    oldAmbientSky_ = render->ambientSky;
    oldAmbientGround_ = render->ambientGround;
    render->ambientSky = look->ambientSky;
    render->ambientGround = look->ambientGround;
    ambientSet_ = true;
  }

  Bounds course;
  // A level without floors still has its sky and light, but no scenery object.
  if (look->scenery.empty() || !CourseBounds(scene, course)) return;
  // The look's seed is shared by the chapter; mixing in the scene's name sets its courses apart.
  const std::vector<SceneryPiece> pieces = LayOutScenery(look->scenery, course, look->seed ^ NameSeed(scene.Name()));
  SceneObject* obj = scene.CreateObject("Scenery");
  auto* renderer = obj->AddComponent<SceneryRenderer>();
  const std::shared_ptr<Mesh> cube = Mesh::BuiltIn("Cube"), sphere = Mesh::BuiltIn("Sphere");
  // Each piece matches exactly one layer, shade and mesh, so it lands in one batch. Two layers
  // give at most 2 * 3 * 2 = 12 batches.
  for (std::size_t li = 0; li < look->scenery.size(); ++li) {
    for (int shade = 0; shade < kSceneryShades; ++shade) {
      for (SceneryMesh kind : {SceneryMesh::Cube, SceneryMesh::Sphere}) {
        SceneryRenderer::Batch batch;
        for (const SceneryPiece& p : pieces)
          if (p.layer == static_cast<int>(li) && p.shade == shade && p.mesh == kind)
            batch.models.push_back(Matrix4x4::TRS(p.position, p.rotation, p.scale));
        // Skipped before a material is made for it.
        if (batch.models.empty()) continue;
        batch.mesh = kind == SceneryMesh::Cube ? cube : sphere;
        batch.material = SceneryMaterial(*look, look->scenery[li], shade);
        renderer->AddBatch(std::move(batch));
      }
    }
  }
  scenery_ = Ref<SceneObject>(obj);
}

void ChapterLook::OnDestroy() {
  if (!ambientSet_) return;
  // The render service may already be gone when the level is torn down.
  if (RenderService* render = RenderService::Current()) {
    render->ambientSky = oldAmbientSky_;
    render->ambientGround = oldAmbientGround_;
  }
  ambientSet_ = false;
}
