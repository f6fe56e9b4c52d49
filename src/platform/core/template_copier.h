#pragma once
// Copies an object tree with every described field; references into the copied tree are moved
// to the copies, references elsewhere are kept.
#include "platform/core/scene_object.h"

class TemplateCopier {
 public:
  static ObjectTree Copy(const SceneObject& original);
};
