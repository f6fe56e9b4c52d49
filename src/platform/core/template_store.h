#pragma once
// Templates are live object trees held outside the scene's hierarchy: their components get no
// hooks, code may change their fields, copies take the values they have at that moment. Each
// scene has its own store, so every scene load starts again from the template files.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/scene_object.h"

class Scene;

class TemplateStore {
 public:
  TemplateStore();
  explicit TemplateStore(Scene* owner) : owner_(owner) {}
  ~TemplateStore();
  // The template at this resource path ("Prefabs/Space/CannonBall-1"), loaded on first use;
  // nullptr with an error logged when missing or invalid.
  SceneObject* Get(std::string_view path);
  // Adds a template built in code (tests, tools) under a path.
  SceneObject* Put(std::string path, ObjectTree tree);
  // The path a template root was loaded from, or empty.
  std::string PathOf(const SceneObject* root) const;
  void Clear();

 private:
  Scene* owner_ = nullptr;
  std::map<std::string, ObjectTree, std::less<>> templates_;
  std::map<std::string, bool, std::less<>> failed_;  // paths that failed to load, logged once each
};
