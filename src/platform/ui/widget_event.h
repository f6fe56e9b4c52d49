#pragma once
// A widget's event (click, value change): listeners added by code, then the bindings set in
// scene data, called in that order. A binding with useEventValue gets the widget's new value.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/fields.h"
#include "platform/log/log.h"

namespace widget_detail {
inline Value ToValue() { return {}; }
template <class A>
Value ToValue(const A& a) {
  if constexpr (std::is_same_v<A, bool> || std::is_same_v<A, int> || std::is_same_v<A, float>) return Value{a};
  else return Value{std::string(a)};
}
}  // namespace widget_detail

template <class... Args>
class WidgetEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Adds a code listener; returns an id for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  // Removes one code listener by the id AddListener gave.
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  // Removes every code listener; scene-data bindings stay.
  void RemoveAllListeners() { listeners_.clear(); }
  // Number of code listeners.
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  // Calls the listeners, then the bindings. A failing listener is logged and the rest still run.
  void Invoke(Args... args) const {
    // Copies, so a listener may add or remove listeners (or destroy the widget) while we run.
    std::vector<Entry> listeners = listeners_;
    std::vector<MethodBinding> calls = bindings;
    for (const Entry& e : listeners) {
      try {
        e.fn(args...);
      } catch (const std::exception& ex) {
        Log::Error(std::string("Widget listener failed: ") + ex.what());
      } catch (...) {
        Log::Error("Widget listener failed");
      }
    }
    const Value v = widget_detail::ToValue(args...);
    for (const MethodBinding& b : calls) {
      try {
        b.Invoke(v);
      } catch (const std::exception& ex) {
        Log::Error("Widget binding " + b.method + " failed: " + ex.what());
      } catch (...) {
        Log::Error("Widget binding " + b.method + " failed");
      }
    }
  }

  // Calls of published methods from scene data.
  std::vector<MethodBinding> bindings;

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};
