/*
 * Owns the one bridge the whole process shares and formats call arguments for its log lines.
 */
#include "platform/bridge/java_bridge.h"

#include "platform/bridge/desktop_java_bridge.h"

namespace {
std::unique_ptr<JavaBridge>& Installed() {
  static std::unique_ptr<JavaBridge> bridge;
  return bridge;
}
}  // namespace

JavaBridge& JavaBridge::Current() {
  static DesktopJavaBridge desktop;
  return Installed() ? *Installed() : desktop;
}

JavaBridge* JavaBridge::Install(std::unique_ptr<JavaBridge> bridge) {
  // Assigning destroys the bridge installed before, so references taken earlier from Current()
  // must not be kept.
  Installed() = std::move(bridge);
  // Goes through Current() so that installing nullptr still returns a usable bridge.
  return &Current();
}

std::string JavaArgumentsText(const std::vector<Value>& args) {
  std::string out = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    if (std::holds_alternative<std::string>(args[i])) out += "\"" + std::get<std::string>(args[i]) + "\"";
    else if (const bool* b = std::get_if<bool>(&args[i])) out += *b ? "true" : "false";  // as Java writes them
    else out += ValueToString(args[i]);
  }
  return out + ")";
}
