/*
 * Turns Java reads and calls into log lines, using numbered handles whose "Class.field" text is
 * what a later call prints.
 */
#include "platform/bridge/desktop_java_bridge.h"

#include "platform/log/log.h"

JavaObject DesktopJavaBridge::GetStatic(std::string_view className, std::string_view fieldName) {
  // Ids count up from 1, because 0 would make the handle null.
  JavaObject o{nextId_++, std::string(className) + "." + std::string(fieldName)};
  Log::Info("JavaBridge: would read static " + o.description);
  return o;
}

void DesktopJavaBridge::CallMethod(const JavaObject& object, std::string_view method, const std::vector<Value>& args) {
  if (object.IsNull()) {
    Log::Warning("JavaBridge: cannot call " + std::string(method) + " on a null object");
    return;
  }
  Log::Info("JavaBridge: would call " + object.description + "." + std::string(method) + JavaArgumentsText(args));
}
