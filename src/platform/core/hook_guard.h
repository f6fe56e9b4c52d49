#pragma once
// Exceptions that escape a component's hook are logged with the component and the frame goes on.
#include <exception>
#include <string>

#include "platform/core/component.h"
#include "platform/log/log.h"

template <class Fn>
void RunGuarded(Component& c, const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in ") + c.TypeName() + "." + what + " on '" + c.DebugName() + "': " + e.what());
  } catch (...) {
    Log::Error(std::string("Unknown exception in ") + c.TypeName() + "." + what + " on '" + c.DebugName() + "'");
  }
}
