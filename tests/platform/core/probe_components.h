#pragma once
// Small components that write what happens to them into one shared journal.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/core.h"

struct Journal {
  static std::vector<std::string>& Lines();
  static void Add(std::string line) { Lines().push_back(std::move(line)); }
  static void Clear() { Lines().clear(); }
  static int Count(const std::string& line);
  static int IndexOf(const std::string& line);
};

// Records every lifecycle hook as "<object>.<Hook>".
class Probe : public Component {
 public:
  int value = 0;
  std::string label;
  Ref<SceneObject> other;
  Ref<Transform> otherTransform;
  bool disableInCreate = false;
  std::string seenInCreate;  // what OnCreate found at `other`

  void Describe(Fields& f) override {
    f.Field("value", value);
    f.Field("label", label);
    f.Field("other", other);
    f.Field("otherTransform", otherTransform);
    f.Field("disableInCreate", disableInCreate);
    f.Method("Ping", &Probe::Ping);
    f.Method("SetValue", &Probe::SetValue);
  }
  void Ping() { Journal::Add(Name() + ".Ping"); }
  void SetValue(int v) { value = v; }
  std::string Name() const { return gameObject->Name(); }

  void OnCreate() override {
    Journal::Add(Name() + ".OnCreate");
    if (other) seenInCreate = other->Name() + ":" + std::to_string(other->GetComponent<Probe>() ? other->GetComponent<Probe>()->value : -1);
    if (disableInCreate) SetEnabled(false);
  }
  void OnEnable() override { Journal::Add(Name() + ".OnEnable"); }
  void OnStart() override { Journal::Add(Name() + ".OnStart"); }
  void OnUpdate() override { Journal::Add(Name() + ".OnUpdate"); }
  void OnPhysicsStep() override { Journal::Add(Name() + ".OnPhysicsStep"); }
  void OnLateUpdate() override { Journal::Add(Name() + ".OnLateUpdate"); }
  void OnDisable() override { Journal::Add(Name() + ".OnDisable"); }
  void OnDestroy() override { Journal::Add(Name() + ".OnDestroy"); }
};

class DerivedProbe : public Probe {
 public:
  enum class Side { Left, Right };
  float extra = 1.5f;
  Side side = Side::Left;
  void Describe(Fields& f) override {
    Probe::Describe(f);
    f.Field("extra", extra);
    f.Enum("side", side, {"Left", "Right"});
  }
};

// The fixture data root of these tests, with the probe types registered under their names for the
// scene and template files there.
std::filesystem::path ProbeFixtures();
