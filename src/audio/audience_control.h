#pragma once
// A crowd beside the course: its direct children are the figures, and a routine keeps picking
// one at random and playing its cheer (the default clip of the figure and of its first child).
#include "platform/core/core.h"

class AudienceControl : public Component {
 public:
  int CheerRate = 5;  // the pause is r / CheerRate whole seconds, r 0 or 1

  // The cheering routine, repeated for as long as the component lives.
  Routine AudienceCheer();

  void Describe(Fields& f) override;
  void OnStart() override;

 private:
  bool warnedNoAnimation_ = false;
};
