/*
 * Publishes the probe's two methods by name and builds bindings that refer to a method by such a
 * name.
 */
#include "binding_probe.h"

void BindingProbe::Describe(Fields& f) {
  f.Method("Hit", &BindingProbe::Hit);
  f.Method("Got", &BindingProbe::Got);
}

MethodBinding BindingTo(BindingProbe* probe, std::string method, bool useEventValue) {
  MethodBinding b;
  b.target = probe;
  b.method = std::move(method);
  b.useEventValue = useEventValue;
  return b;
}
