#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include <memory>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;

  void Describe(Fields& f) override;
};
