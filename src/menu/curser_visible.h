#pragma once
// Shows the mouse cursor again (the front page's intro hides it); called by an animation event or
// a button.
#include "platform/core/core.h"

class CurserVisible : public Component {
 public:
  void SetCurserVisible();
  void Describe(Fields& f) override;
};
