/*
 * Caches templates by path for one scene. Get() builds an absent tree through the owning scene and
 * hands it to Put(), while a path that failed is remembered so it is neither rebuilt nor logged
 * again. Clear() forgets both, so the next Get() tries afresh.
 */
#include "platform/core/template_store.h"

#include "platform/core/scene.h"
#include "platform/core/scene_loader.h"
#include "platform/log/log.h"

TemplateStore::TemplateStore() = default;
TemplateStore::~TemplateStore() = default;

SceneObject* TemplateStore::Get(std::string_view path) {
  auto it = templates_.find(path);
  if (it != templates_.end()) return it->second.Root();
  if (failed_.count(path)) return nullptr;
  Scene* scene = owner_;
  if (!scene) return nullptr;
  ObjectTree tree;
  std::string error;
  if (!SceneLoader::BuildTemplate(*scene, path, tree, error)) {
    Log::Error(error);
    failed_.emplace(std::string(path), true);
    return nullptr;
  }
  return Put(std::string(path), std::move(tree));
}

SceneObject* TemplateStore::Put(std::string path, ObjectTree tree) {
  SceneObject* root = tree.Root();
  // Replaces, and so destroys, a tree already stored under this path. The root pointer outlives
  // the move because objects are held by unique_ptr.
  templates_[std::move(path)] = std::move(tree);
  return root;
}

std::string TemplateStore::PathOf(const SceneObject* root) const {
  for (const auto& [path, tree] : templates_)
    if (tree.Root() == root) return path;
  return {};
}

void TemplateStore::Clear() {
  templates_.clear();
  failed_.clear();
}
