#pragma once
// The sky a camera clears to (clearFlags Skybox) when its object carries this: a full-screen pass
// at the far plane drawn with the material's shader. Without one the camera draws the built-in day
// sky. Sky shaders get aPosition.xy as the quad in clip space and _InvViewProjection to turn it
// into view directions (see render_backend.h).
#include <memory>

#include "platform/core/component.h"

class Material;

class Skybox : public Component {
 public:
  std::shared_ptr<Material> material;  // nullptr: the built-in sky

  void Describe(Fields& f) override;
};
