/*
 * Holds plain pointers that it does not own, so whatever is added must be removed before it is
 * destroyed.
 */
#pragma once
// The scene's renderers, cameras and lights (those enabled on active objects), kept in the order
// they joined.
#include <algorithm>
#include <vector>

#include "platform/core/scene_system.h"

class Scene;
class Renderer;
class Camera;
class Light;

class RenderWorld : public SceneSystem {
 public:
  explicit RenderWorld(Scene& scene) : scene_(scene) {}
  Scene& GetScene() const { return scene_; }

  void Add(Renderer* r) { AddTo(renderers_, r); }
  void Remove(Renderer* r) { RemoveFrom(renderers_, r); }
  void Add(Camera* c) { AddTo(cameras_, c); }
  void Remove(Camera* c) { RemoveFrom(cameras_, c); }
  void Add(Light* l) { AddTo(lights_, l); }
  void Remove(Light* l) { RemoveFrom(lights_, l); }

  // These are the live lists: an Add or Remove during a loop over them can invalidate its
  // iterators.
  const std::vector<Renderer*>& Renderers() const { return renderers_; }
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<Light*>& Lights() const { return lights_; }

 private:
  // Adding twice keeps the first place. Order counts: it settles ties between cameras of equal
  // depth and lights of equal intensity.
  template <class T> static void AddTo(std::vector<T*>& v, T* x) {
    if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
  }
  // Keeps the order of the rest and does nothing if x is absent.
  template <class T> static void RemoveFrom(std::vector<T*>& v, T* x) { std::erase(v, x); }
  Scene& scene_;
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
};
