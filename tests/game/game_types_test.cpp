// The explicit type lists: every component type the shipped scene and template files name can be
// made, under the name it is written with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/core/component.h"
#include "platform/core/component_registry.h"
#include "support/test_types.h"

namespace {
using nlohmann::json;

// Component type names a scene or template file uses: the "type" of each entry of a "components"
// list, and the "component" of a reference ("Transform" there is the object's own transform).
void CollectTypeNames(const json& j, std::set<std::string>& out) {
  if (j.is_array()) {
    for (const json& e : j) CollectTypeNames(e, out);
    return;
  }
  if (!j.is_object()) return;
  if (auto c = j.find("components"); c != j.end() && c->is_array())
    for (const json& comp : *c)
      if (comp.is_object() && comp.contains("type") && comp["type"].is_string()) out.insert(comp["type"]);
  if (j.contains("ref") && j.contains("component") && j["component"].is_string() && j["component"] != "Transform")
    out.insert(j["component"]);
  for (const auto& [key, value] : j.items()) CollectTypeNames(value, out);
}

TEST(GameTypesTest, EveryComponentTypeInTheShippedFilesIsRegistered) {
  RegisterTypesForTests();
  const std::filesystem::path data = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data";
  std::set<std::string> names;
  int files = 0;
  for (const char* folder : {"Scenes", "Prefabs", "UI"}) {
    if (!std::filesystem::is_directory(data / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data / folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      json doc = json::parse(in, nullptr, false);
      ASSERT_FALSE(doc.is_discarded()) << entry.path();
      CollectTypeNames(doc, names);
      ++files;
    }
  }
  ASSERT_GT(files, 10);
  ASSERT_GT(names.size(), 20u);
  for (const std::string& name : names) {
    const ComponentType* type = ComponentRegistry::Instance().Find(name);
    ASSERT_NE(type, nullptr) << name << " is used by a scene or template file but is in no type list";
    ASSERT_NE(type->create, nullptr) << name;
    std::unique_ptr<Component> made(type->create());
    const Component& component = *made;
    EXPECT_EQ(std::type_index(typeid(component)), type->type) << name;
  }
}

TEST(GameTypesTest, EveryTypeIsListedUnderItsClassName) {
  RegisterTypesForTests();
  for (const std::string& name : ComponentRegistry::Instance().Names()) {
    const ComponentType* type = ComponentRegistry::Instance().Find(name);
    if (!type->create) continue;
    std::unique_ptr<Component> made(type->create());
    const Component& component = *made;
    EXPECT_EQ(field_detail::DemangledName(typeid(component)), name);
  }
}
}  // namespace
