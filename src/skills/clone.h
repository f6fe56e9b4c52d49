#pragma once
// A second visual of the player body, on its child "Clone": hidden until the player leaves the
// start line (or from the first frame when the body's own arrival effect is off).
#include "platform/core/core.h"

class Clone : public Component {
 public:
  bool appeared = false;

  // Shows the clone.
  void AppearClone();

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
};
