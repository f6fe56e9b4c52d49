#pragma once
// The few render calls the level code makes, kept in one file so that gameplay files which also
// use physics headers do not include render headers (both modules define a `Bounds`).
#include <memory>

class SceneObject;
class Material;

namespace RenderHelpers {
// Plays the first particle system on the object or its children; false when there is none.
bool PlayParticles(SceneObject* obj);
// The object's mesh renderer's shared material, or nullptr.
std::shared_ptr<Material> SharedMaterial(const SceneObject* obj);
// Sets the object's mesh renderer's shared material (nullptr draws nothing).
void SetSharedMaterial(const SceneObject* obj, std::shared_ptr<Material> material);
}  // namespace RenderHelpers
