#pragma once
// The phone's Java bridge: read a class's static field, call a method on an object. Only the
// Android build has a real one; elsewhere the desktop stand-in logs what it would have done.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

// A Java object reached through the bridge. Null handles (id 0) are safe to pass around.
struct JavaObject {
  int id = 0;
  std::string description;  // "org.runcube.engine.RuncubeActivity.currentActivity", for log lines
  bool IsNull() const { return id == 0; }
};

class JavaBridge {
 public:
  // The Android build's activity class; its static field "currentActivity" holds the running one.
  static constexpr const char* kPlayerClass = "org.runcube.engine.RuncubeActivity";

  virtual ~JavaBridge() = default;

  // The value of a class's static field as an object handle (null when there is none).
  virtual JavaObject GetStatic(std::string_view className, std::string_view fieldName) = 0;
  // Calls a method on an object with bool, int, float or string arguments, ignoring any result.
  virtual void CallMethod(const JavaObject& object, std::string_view method, const std::vector<Value>& args) = 0;
  // Call(object, "showToastTest", "hello", 3): CallMethod with the arguments gathered.
  template <class... A>
  void Call(const JavaObject& object, std::string_view method, A&&... args) {
    CallMethod(object, method, std::vector<Value>{ToValue(std::forward<A>(args))...});
  }

  // The installed bridge, or the desktop stand-in.
  static JavaBridge& Current();
  static Value ToValue(bool v) { return v; }
  static Value ToValue(int v) { return v; }
  static Value ToValue(float v) { return v; }
  static Value ToValue(double v) { return static_cast<float>(v); }
  static Value ToValue(const char* v) { return std::string(v); }
  static Value ToValue(std::string v) { return v; }

  // Installs a bridge (nullptr puts the desktop stand-in back); returns it.
  static JavaBridge* Install(std::unique_ptr<JavaBridge> bridge);
};

// Text of a call's arguments: "(\"hi\", 3, true, 0.5)".
std::string JavaArgumentsText(const std::vector<Value>& args);
