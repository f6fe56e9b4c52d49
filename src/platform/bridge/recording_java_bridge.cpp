/*
 * Appends each read and call to public lists, and answers reads with numbered handles or, for
 * marked fields, null ones.
 */
#include "platform/bridge/recording_java_bridge.h"

JavaObject RecordingJavaBridge::GetStatic(std::string_view className, std::string_view fieldName) {
  std::string name = std::string(className) + "." + std::string(fieldName);
  // Stored before the missing check, so reads that yield null are listed too.
  staticReads.push_back(name);
  if (missing_.count(name)) return {};
  return {nextId_++, std::move(name)};
}

void RecordingJavaBridge::CallMethod(const JavaObject& object, std::string_view method, const std::vector<Value>& args) {
  calls.push_back({object.IsNull() ? std::string() : object.description, std::string(method), args});
}

void RecordingJavaBridge::MarkMissing(const std::string& className, const std::string& fieldName) {
  missing_.insert(className + "." + fieldName);
}
