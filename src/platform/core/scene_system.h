#pragma once
// A per-scene part of an engine service (the physics world, the animation player, the visibility
// tracker). Made on first use by Scene::System<T>(), destroyed with the scene.
class Scene;

class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // One physics step of `dt` seconds, after every OnPhysicsStep hook.
  virtual void PhysicsStep(float /*dt*/) {}
  // After the frame's updates, scheduled calls and routines, before OnLateUpdate.
  virtual void AfterUpdate(float /*dt*/) {}
  // After OnLateUpdate, before the frame is drawn (also headless).
  virtual void BeforeRender() {}
  // The scene is about to be torn down (every object still exists).
  virtual void SceneUnloading() {}
  // Lower runs first among systems for each hook.
  virtual int Order() const { return 0; }
};
