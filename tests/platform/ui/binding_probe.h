#pragma once
// A component with published methods, for widget bindings as scene files set them.
#include <string>
#include <vector>

#include "platform/core/core.h"

class BindingProbe : public Component {
 public:
  int hits = 0;
  std::vector<float> values;
  void Hit() { ++hits; }
  void Got(float v) { values.push_back(v); }
  void Describe(Fields& f) override;
};

// A binding of one of the probe's methods; with useEventValue it gets the widget's new value.
MethodBinding BindingTo(BindingProbe* probe, std::string method, bool useEventValue = false);
