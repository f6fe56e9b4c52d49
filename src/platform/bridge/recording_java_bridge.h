#pragma once
// A bridge for tests: records every read and call; static fields give handles unless told otherwise.
#include <set>
#include <string>
#include <vector>

#include "platform/bridge/java_bridge.h"

class RecordingJavaBridge final : public JavaBridge {
 public:
  struct CallRecord {
    std::string target;  // the object's description
    std::string method;
    std::vector<Value> args;
  };

  // Records the read; a handle named "Class.field", or a null one for a field marked missing.
  JavaObject GetStatic(std::string_view className, std::string_view fieldName) override;
  // Records the call (calls on a null object too, with an empty target).
  void CallMethod(const JavaObject& object, std::string_view method, const std::vector<Value>& args) override;

  // Makes GetStatic of "Class.field" return a null handle.
  void MarkMissing(const std::string& className, const std::string& fieldName);

  // Reads as "Class.field", in order.
  std::vector<std::string> staticReads;
  std::vector<CallRecord> calls;

 private:
  std::set<std::string> missing_;
  int nextId_ = 1;
};
