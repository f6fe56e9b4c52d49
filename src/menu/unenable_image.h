#pragma once
// Hides its own object; called by an event at the end of an image's animation.
#include "platform/core/core.h"

class UnenableImage : public Component {
 public:
  void Unenable();
  void Describe(Fields& f) override;
};
