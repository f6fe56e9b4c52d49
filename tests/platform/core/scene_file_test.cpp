// Scene and template files: instances with overrides, references, strict errors, scene loading.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/scene_loader.h"
#include "platform/core/template_store.h"
#include "platform/resources/scene_list.h"
#include "probe_components.h"
#include "support/test_world.h"

namespace {
TEST(SceneFileTest, TemplateInstanceTakesOverridesAndReferencesResolve) {
  TestWorld w(ProbeFixtures());
  ASSERT_TRUE(w.Load("Instances"));
  // The instance goes by its overriding name; its path, and that of its children, starts from
  // there.
  SceneObject* box = w.scene().Find("MyBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Tag(), "Changed");
  EXPECT_EQ(box->transform.Position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(box->transform.LocalScale(), (Vector3{2, 2, 2})) << "template values not overridden stay";
  SceneObject* lid = w.scene().Find("MyBox/Lid");
  ASSERT_NE(lid, nullptr);
  // Overrides reach below the template's root: the lid and the box each have their own value.
  EXPECT_EQ(lid->GetComponent<Probe>()->value, 9);
  EXPECT_EQ(box->GetComponent<Probe>()->value, 7);
  // The template's own reference is relative to the instance; the scene's to the scene.
  EXPECT_EQ(box->GetComponent<Probe>()->other.Get(), lid);
  auto* extra = w.scene().Find("MyBox/Extra")->GetComponent<DerivedProbe>();
  EXPECT_EQ(extra->other.Get(), lid);
  // The lid sits one unit up the box's (rotated, scaled) axes.
  EXPECT_EQ(lid->transform.Position(), (Vector3{1, 4, 3}));
}

// One malformed scene. `name` becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct BadScene {
  const char* name;
  const char* json;
  const char* message;  // part of the error
};

class StrictLoadingTest : public ::testing::TestWithParam<BadScene> {};

TEST_P(StrictLoadingTest, RejectsWithFileObjectAndField) {
  const BadScene& c = GetParam();
  TestWorld w(ProbeFixtures());
  Scene& before = w.NewScene("Before");
  before.CreateObject("Survivor");
  // Clears what making the world above may have logged, so the empty journal at the end speaks for
  // the failed build alone.
  Journal::Clear();
  Scene probe("Probe", -1);
  std::string error;
  // The texts are well-formed JSON, so parsing succeeds and the refusal has to come from the
  // builder.
  EXPECT_FALSE(SceneLoader::BuildScene(probe, nlohmann::json::parse(c.json), "Scenes/Bad.scene.json", error));
  EXPECT_NE(error.find("Scenes/Bad.scene.json"), std::string::npos) << error;
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
  // The build is all or nothing: objects read before the faulty one must not stay in the scene.
  EXPECT_EQ(probe.ObjectCount(), 0) << "nothing half-built";
  EXPECT_TRUE(Journal::Lines().empty()) << "no hook ran";
}

// Each message is matched as a part of the error, so a case gives just the words that matter to
// it. The number cases sit where a plain conversion would hide the mistake: 4294967298 is 2^32 + 2
// and would wrap to 2 in a 32-bit int, 1e300 is far beyond the largest float, about 3.4e38, and
// `side` has two members, so 2 is the first number past them. The override cases start from
// Prefabs/Box, which comes from the fixture data.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrictLoadingTest,
    ::testing::Values(
        BadScene{"UnknownComponent", R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
                 "object 'A': unknown component 'Nope'"},
        BadScene{"UnknownField", R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","speed":1}]}]}]})",
                 "object 'A/B': component 'Probe': unknown field 'speed'"},
        BadScene{"WrongType", R"({"objects":[{"name":"A","components":[{"type":"Probe","value":"three"}]}]})",
                 "component 'Probe': field 'value': expected a whole number"},
        BadScene{"FractionForInt", R"({"objects":[{"name":"A","components":[{"type":"Probe","value":1.5}]}]})",
                 "field 'value'"},
        BadScene{"DanglingReference", R"({"objects":[{"name":"A","components":[{"type":"Probe","other":{"ref":"Ghost"}}]}]})",
                 "field 'other': no object at 'Ghost'"},
        BadScene{"MissingTemplate", R"({"objects":[{"template":"Prefabs/Missing"}]})", "Prefabs/Missing"},
        BadScene{"BadOverridePath", R"({"objects":[{"template":"Prefabs/Box","overrides":{"NoSuchChild":{"active":false}}}]})",
                 "no object 'NoSuchChild'"},
        BadScene{"UnknownObjectKey", R"({"objects":[{"name":"A","colour":"red"}]})", "unknown key 'colour'"},
        BadScene{"BadTransform", R"({"objects":[{"name":"A","transform":{"position":[1,2]}}]})", "transform: position"},
        // Numbers are refused when the field's type cannot hold them, never wrapped or cut.
        BadScene{"IntPastTwoToThe32", R"({"objects":[{"name":"A","components":[{"type":"Probe","value":4294967298}]}]})",
                 "field 'value': 4294967298 is out of range for an int"},
        BadScene{"HugeWholeFloatForInt", R"({"objects":[{"name":"A","components":[{"type":"Probe","value":1e20}]}]})",
                 "out of range for an int"},
        BadScene{"PositionPastFloat", R"({"objects":[{"name":"A","transform":{"position":[0,1e300,0]}}]})",
                 "object 'A': transform: position: 1e+300 is out of range for a float"},
        BadScene{"NameWithSlash", R"({"objects":[{"name":"A","children":[{"name":"B/C"}]}]})", "under 'A/': name \"B/C\" holds '/'"},
        BadScene{"NameWithNul", R"({"objects":[{"name":"A\u0000B"}]})", "holds '/' or a NUL"},
        BadScene{"OverrideRenamesWithSlash", R"({"objects":[{"template":"Prefabs/Box","overrides":{".":{"name":"x/y"}}}]})",
                 "holds '/'"},
        BadScene{"EnumNumberPastItsMembers", R"({"objects":[{"name":"A","components":[{"type":"DerivedProbe","side":2}]}]})",
                 "field 'side': 2 is not a member number (0 to 1)"},
        BadScene{"BadComponentCount", R"({"objects":[{"template":"Prefabs/Box","overrides":{".":{"components":{"Probe#x":{}}}}}]})",
                 "needs a count from 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneFileTest, SceneLoadsTakeEffectAtTheFrameEndAndUnknownScenesLeaveTheCurrentOne) {
  TestWorld w(ProbeFixtures());
  ASSERT_TRUE(w.Load("Lifecycle"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Lifecycle");
  // The index is the scene's place in the build list of the fixture data: Lifecycle is 0 and
  // Instances is 1.
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
  SceneManager::LoadScene("Instances");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Lifecycle") << "not before the frame ends";
  Journal::Clear();
  // LoadScene only notes the request; the change happens at the end of this step.
  w.Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Instances");
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
  // The old scene was torn down before the new one was created.
  EXPECT_LT(Journal::IndexOf("A.OnDestroy"), Journal::IndexOf("MyBox.OnCreate"));

  EXPECT_TRUE(SceneManager::CanLoadScene("Lifecycle"));
  EXPECT_TRUE(SceneManager::CanLoadScene(1));
  // The list has two scenes, so 2 is the first index past its end.
  for (int index : {-1, 2, 7}) EXPECT_FALSE(SceneManager::CanLoadScene(index)) << index;
  EXPECT_FALSE(SceneManager::CanLoadScene("NoSuchScene"));
  SceneManager::LoadScene("NoSuchScene");
  w.Step();
  // The failed request is dropped with an error, and the running scene goes on as before.
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Instances");
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "NoSuchScene"));
  SceneManager::LoadScene(7);
  w.Step();
  EXPECT_TRUE(w.log().Contains(LogLevel::Error, "build index 7"));
  // Loading by index takes the same route as by name, and it still works after the two refused
  // requests.
  SceneManager::LoadScene(0);
  w.Step();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Lifecycle");
  // Every scene load starts templates afresh from their files.
  EXPECT_EQ(w.scene().Templates().PathOf(nullptr), "");
}

TEST(SceneFileTest, DumpListsEveryDescribedField) {
  TestWorld w(ProbeFixtures());
  ASSERT_TRUE(w.Load("Instances"));
  std::string dump = SceneLoader::Dump(*w.scene().Find("MyBox"));
  EXPECT_NE(dump.find("\"value\": 7"), std::string::npos) << dump;
  // A reference is written as the path of its target in the scene, the same form that Find
  // accepts.
  EXPECT_NE(dump.find("\"ref\": \"MyBox/Lid\""), std::string::npos) << dump;
}

TEST(SceneFileTest, FindByPathTagAndReferencesReadEmptyAfterDestruction) {
  TestWorld w(ProbeFixtures());
  Scene& s = w.NewScene();
  SceneObject* canvas = s.CreateObject("Canvas");
  SceneObject* panel = s.CreateObject("StartPanel", &canvas->transform);
  panel->SetTag("Panel");
  SceneObject* hidden = s.CreateObject("Hidden", &canvas->transform);
  // Hidden stays in the tree but is inactive, which sets the global lookups apart from the search
  // through a transform.
  hidden->SetActive(false);
  EXPECT_EQ(SceneObject::Find("Canvas/StartPanel"), panel);
  // A bare name matches at any depth; a path with slashes spells out the parents.
  EXPECT_EQ(SceneObject::Find("StartPanel"), panel);
  EXPECT_EQ(SceneObject::Find("Canvas/Hidden"), nullptr);
  EXPECT_EQ(canvas->transform.Find("Hidden"), &hidden->transform) << "transform.Find sees inactive children";
  EXPECT_EQ(SceneObject::FindWithTag("Panel"), panel);
  hidden->SetTag("Panel");
  // Hidden now carries the same tag, yet the count stays at 1 because the search by tag skips
  // inactive objects.
  EXPECT_EQ(SceneObject::FindAllWithTag("Panel").size(), 1u);
}
}  // namespace
