/*
 * Fills the shared component registry with the engine's component types, each under a text name,
 * and then lets the asset classes register theirs. The registry is what links a name to a C++
 * type: SceneObject::AddComponent() consults it both for a type name and for a template argument.
 * Registration therefore has to happen before objects are built from these components. No
 * component is created here.
 */
#include "platform/engine_types.h"

#include "platform/animation/animation.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/spawn_effect.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/camera_shake/camera_shaker.h"
#include "platform/core/component_registry.h"
#include "platform/particles/particle_system.h"
#include "platform/paths/bezier_path.h"
#include "platform/paths/path_follower.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/constant_force.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/render/skybox.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "platform/video/video_player.h"

// One line per type, sorted within its folder, so parallel additions merge cleanly.
void RegisterEngineTypes() {
  // Held by reference, so the entries go into the one registry that AddComponent() reads, not into
  // a copy.
  ComponentRegistry& r = ComponentRegistry::Instance();

  // animation
  r.Register<Animation>("Animation");
  r.Register<SpawnEffect>("SpawnEffect");
  // audio
  r.Register<AudioSource>("AudioSource");
  // camera_shake
  r.Register<CameraShaker>("CameraShaker");
  // particles
  r.Register<ParticleSystem>("ParticleSystem");
  // paths
  r.Register<BezierPath>("BezierPath");
  r.Register<PathFollower>("PathFollower");
  // physics
  r.Register<BoxCollider>("BoxCollider");
  // Each concrete collider has its own entry, because a lookup by name has to lead to a type that
  // can be created.
  r.Register<CapsuleCollider>("CapsuleCollider");
  r.Register<ConstantForce>("ConstantForce");
  r.Register<MeshCollider>("MeshCollider");
  r.Register<RigidBody>("RigidBody");
  r.Register<SphereCollider>("SphereCollider");
  // render
  r.Register<Camera>("Camera");
  r.Register<Light>("Light");
  r.Register<MeshFilter>("MeshFilter");
  r.Register<MeshRenderer>("MeshRenderer");
  r.Register<Skybox>("Skybox");
  // ui
  r.Register<Button>("Button");
  r.Register<Canvas>("Canvas");
  r.Register<Dropdown>("Dropdown");
  r.Register<Image>("Image");
  r.Register<InputField>("InputField");
  r.Register<RawImage>("RawImage");
  // RectTransform is registered because it is attached like other components. The plain Transform
  // has no entry: it is a member of every SceneObject and derives from Object, not Component.
  r.Register<RectTransform>("RectTransform");
  r.Register<Slider>("Slider");
  r.Register<Text>("Text");
  r.Register<Toggle>("Toggle");
  r.Register<ToggleGroup>("ToggleGroup");
  // video
  r.Register<VideoPlayer>("VideoPlayer");

  // Asset types for scene-file fields (materials, meshes, clips...).
  AnimationClip::RegisterAssetTypes();
  // Assets are not components and do not go through Register(); each class supplies its own static
  // function for this. A new asset type used in scene-file fields needs its call added here as
  // well as its include above.
  AudioClip::RegisterAssetTypes();
  Material::RegisterAssetTypes();
  Mesh::RegisterAssetTypes();
  Shader::RegisterAssetTypes();
  Texture::RegisterAssetTypes();
}
