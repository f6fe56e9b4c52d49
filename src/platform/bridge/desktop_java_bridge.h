#pragma once
// The bridge on platforms without Java: logs "JavaBridge: would ..." for every use.
#include "platform/bridge/java_bridge.h"

class DesktopJavaBridge final : public JavaBridge {
 public:
  // Logs the read and returns a handle that only names the field.
  JavaObject GetStatic(std::string_view className, std::string_view fieldName) override;
  // Logs the call; a null object logs a warning instead.
  void CallMethod(const JavaObject& object, std::string_view method, const std::vector<Value>& args) override;

 private:
  int nextId_ = 1;
};
