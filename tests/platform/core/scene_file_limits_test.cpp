// Scene and template files that are malformed beyond a wrong field: repeated keys, runaway nesting
// and expansion, values replaced with a warning, errors from files inside files.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
#include "platform/core/scene_loader.h"
#include "probe_components.h"
#include "support/test_world.h"

namespace {
// A data root of its own per test, with the files given.
class DataRoot {
 public:
  DataRoot() {
    ProbeFixtures();  // registers the probe components these files name
    std::string tmpl = (std::filesystem::temp_directory_path() / "runcube-scenes-XXXXXX").string();
    // mkdtemp replaces the X's in place and so needs the string's own writable buffer. It creates
    // the directory too, under a name not yet in use.
    path = mkdtemp(tmpl.data());
  }
  ~DataRoot() {
    std::error_code ec;
    // The overload with an error code doesn't throw when a file can't be removed, which matters in
    // a destructor.
    std::filesystem::remove_all(path, ec);
  }
  void Write(const std::string& relative, const std::string& text) {
    // An ofstream doesn't create missing directories, so the parents have to exist first.
    std::filesystem::create_directories((path / relative).parent_path());
    std::ofstream(path / relative, std::ios::binary) << text;
  }
  std::filesystem::path path;
};

// Builds a scene of `depth` nested objects around an empty innermost one, so it holds depth + 1
// objects on as many levels. Nested(1) gives {"objects":[{"name":"N","children":[{}]}]}.
std::string Nested(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += R"({"name":"N","children":[)";
    close += "]}";
  }
  return R"({"objects":[)" + open + "{}" + close + "]}";
}

TEST(SceneFileLimitsTest, RepeatedKeysAreRefusedInEveryObject) {
  std::string error;
  nlohmann::json out;
  // The same key in sibling or nested objects is fine; a repeat counts only within one object.
  EXPECT_TRUE(ParseJsonText(R"({"a": {"b": 1}, "c": [{"b": 2}, {"b": 3}]})", out, error)) << error;
  EXPECT_FALSE(ParseJsonText(R"({"a": {"b": 1, "b": 2}})", out, error));
  EXPECT_NE(error.find("duplicate key 'b'"), std::string::npos) << error;

  DataRoot root;
  root.Write("Scenes/Twice.scene.json", R"({"objects":[{"name":"A","active":true,"active":false}]})");
  TestWorld w(root.path);
  Scene scene("Twice", -1);
  EXPECT_FALSE(SceneLoader::BuildScene(scene, "Twice", error));
  // Loading from a file puts the file's path in front of the parser's message.
  EXPECT_NE(error.find("Scenes/Twice.scene.json: duplicate key 'active'"), std::string::npos) << error;
}

TEST(SceneFileLimitsTest, NestingIsCappedWithAClearErrorAndStaysCheapBelowTheCap) {
  TestWorld w;
  std::string error;
  Scene ok("Deep", -1);
  // 255 wrappers and the innermost object make exactly 256 levels, the deepest chain accepted.
  ASSERT_TRUE(SceneLoader::BuildScene(ok, nlohmann::json::parse(Nested(255)), "Scenes/Deep.scene.json", error)) << error;
  EXPECT_EQ(ok.ObjectCount(), 256);

  // Far past the cap: refused before the builder's recursion can exhaust the stack.
  for (int depth : {256, 20000}) {
    Scene deep("Deeper", -1);
    nlohmann::json doc;
    // Depth 256 must parse, as it has to reach the builder with one level too many. Depth 20000 is
    // expected to fail here, so the second condition lets it through to the check of the parser's
    // own message.
    ASSERT_TRUE(ParseJsonText(Nested(depth), doc, error) || depth > 1000) << error;
    if (depth > 1000) {
      // The parser refuses such text itself.
      EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
      continue;
    }
    EXPECT_FALSE(SceneLoader::BuildScene(deep, doc, "Scenes/Deeper.scene.json", error));
    EXPECT_NE(error.find("objects nested deeper than 256 levels"), std::string::npos) << error;
    // A refused build leaves no objects behind, not even the levels that were within the limit.
    EXPECT_EQ(deep.ObjectCount(), 0);
  }
}

TEST(SceneFileLimitsTest, TemplateExpansionStopsAtTheObjectLimitNamingTheChain) {
  // Each template holds two instances of the next: 2^19 objects if nothing stopped it.
  DataRoot root;
  // T0 expands to 1 + 2 + 4 and so on over 18 levels, 262143 objects, which passes the limit of
  // 200000. With 17 levels it would be 131071 and the load would succeed.
  const int levels = 18;
  for (int i = 0; i < levels; ++i) {
    std::string next = "Prefabs/T" + std::to_string(i + 1);
    // The last template has no children, so the chain ends there and never names a file that
    // wasn't written.
    std::string kids = i + 1 < levels ? R"({"template":")" + next + R"("},{"template":")" + next + R"("})" : "";
    root.Write("Prefabs/T" + std::to_string(i) + ".template.json", R"({"root":{"name":"T","children":[)" + kids + "]}}");
  }
  root.Write("Scenes/Bomb.scene.json", R"({"objects":[{"template":"Prefabs/T0"}]})");
  TestWorld w(root.path);
  Scene scene("Bomb", -1);
  std::string error;
  EXPECT_FALSE(SceneLoader::BuildScene(scene, "Bomb", error));
  // Finding the text at position 0 means the error starts with the chain, outermost file first.
  EXPECT_EQ(error.rfind("Scenes/Bomb.scene.json > Prefabs/T0 > Prefabs/T1 > Prefabs/T2", 0), 0u) << error;
  EXPECT_NE(error.find(": more than 200000 objects in one load"), std::string::npos) << error;
  EXPECT_EQ(scene.ObjectCount(), 0);
}

TEST(SceneFileLimitsTest, UnusableTransformsLoadSafeValuesWithAWarning) {
  TestWorld w;
  Scene scene("Odd", -1);
  std::string error;
  ASSERT_TRUE(SceneLoader::BuildScene(scene, nlohmann::json::parse(R"({"objects":[
      {"name":"Flat","transform":{"scale":[0,2,-3]}},
      {"name":"Nowhere","children":[{"name":"Turned","transform":{"rotation":[0,0,0,0]}}]}]})"),
                                      "Scenes/Odd.scene.json", error))
      << error;
  SceneObject* flat = scene.Find("Flat");
  // Zero becomes 1, a negative component loses its sign, and the valid 2 is left alone.
  EXPECT_EQ(flat->transform.LocalScale(), (Vector3{1, 2, 3}));
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "Scenes/Odd.scene.json: object 'Flat': transform: scale: component 0 is not positive; using 1"))
      << w.log().Dump();
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "component -3 is not positive; using 3"));
  // A quaternion of four zeros describes no rotation, so the identity takes its place.
  EXPECT_EQ(scene.Find("Nowhere/Turned")->transform.LocalRotation(), Quaternion::Identity());
  EXPECT_TRUE(w.log().Contains(LogLevel::Warning, "object 'Nowhere/Turned': transform: rotation: the quaternion"));
}

TEST(SceneFileLimitsTest, ErrorsInsideATemplateNameTheTemplateFile) {
  DataRoot root;
  // Probe's `value` is an int, so the text "x" makes this template fail wherever it is used.
  root.Write("Prefabs/Inner.template.json", R"({"root":{"name":"I","components":[{"type":"Probe","value":"x"}]}})");
  root.Write("Prefabs/Outer.template.json", R"({"root":{"name":"O","children":[{"template":"Prefabs/Inner"}]}})");
  root.Write("Scenes/Uses.scene.json", R"({"objects":[{"template":"Prefabs/Outer"},
      {"name":"R","components":[{"type":"Probe","other":{"template":"Prefabs/Inner"}}]}]})");
  // Holds just the object with the field reference. In Uses the instance of Outer is what gets
  // reported, so the other route to the faulty template needs a scene of its own.
  root.Write("Scenes/Refers.scene.json", R"({"objects":[
      {"name":"R","components":[{"type":"Probe","other":{"template":"Prefabs/Inner"}}]}]})");
  TestWorld w(root.path);
  std::string error;
  Scene uses("Uses", -1);
  EXPECT_FALSE(SceneLoader::BuildScene(uses, "Uses", error));
  // The error starts with the file that holds the bad field, not the scene, while the object path
  // 'O/I' still shows the way in through Outer.
  EXPECT_EQ(error.rfind("Prefabs/Inner.template.json: object 'O/I': component 'Probe': field 'value'", 0), 0u) << error;
  // A template named by a field: the scene's error carries the template's own.
  Scene refers("Refers", -1);
  EXPECT_FALSE(SceneLoader::BuildScene(refers, "Refers", error));
  EXPECT_NE(error.find("missing template 'Prefabs/Inner' (Prefabs/Inner.template.json: object 'I'"), std::string::npos)
      << error;
}
}  // namespace
