// Scene and template files: any text either loads or is refused with a message, and whatever loads
// can be written back out. A probe component carries one field of every kind scene data has.
#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "platform/core/component_registry.h"
#include "platform/core/core.h"
#include "platform/core/json_text.h"
#include "platform/core/scene_loader.h"
#include "platform/math/curve.h"
#include "platform/math/vector4.h"
#include "platform/resources/resources.h"

namespace {
// Parses the input as JSON, then builds either a template or a whole scene from it in a fresh
// Scene, and dumps what was built. The probe is registered once at start-up, so input can name it
// as a component and drive its described fields through the same loading and dumping. Dumps are
// discarded: it matters only that they finish.
enum class Mood { Calm, Angry, Sleepy };

// Gives the probe a list of structs that each hold a list, so nested arrays are covered too.
struct Wheel {
  float radius = 1;
  std::vector<int> spokes;
  void Describe(Fields& f) {
    f.Field("radius", radius);
    f.Field("spokes", spokes);
  }
};

class FuzzProbe : public Component {
 public:
  bool flag = false;
  int count = 0;
  float speed = 0;
  float mass = 1;
  double precise = 0;
  std::string label;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Quaternion turn;
  Color tint;
  AnimationCurve curve;
  Mood mood = Mood::Calm;
  std::vector<float> weights;
  std::vector<Wheel> wheels;
  Ref<SceneObject> other;
  Ref<Transform> otherTransform;
  Ref<FuzzProbe> otherProbe;
  MethodBinding onClick;

  void Describe(Fields& f) override {
    f.Field("flag", flag);
    f.Field("count", count);
    f.Field("speed", speed);
    f.Field("mass", mass, FloatLimit{0, false, 1});
    f.Field("precise", precise);
    f.Field("label", label);
    f.Field("v2", v2);
    f.Field("v3", v3);
    f.Field("v4", v4);
    f.Field("turn", turn);
    f.Field("tint", tint);
    f.Field("curve", curve);
    // The names follow the order of the enumerators, so a new mood must be added at the same place
    // in both.
    f.Enum("mood", mood, {"Calm", "Angry", "Sleepy"});
    f.Field("weights", weights);
    f.Field("wheels", wheels);
    f.Field("other", other);
    f.Field("otherTransform", otherTransform);
    f.Field("otherProbe", otherProbe);
    f.Field("onClick", onClick);
    // Gives onClick a method on this type that it can name.
    f.Method("Ping", &FuzzProbe::Ping);
  }
  void Ping() {}
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  ComponentRegistry::Instance().Register<FuzzProbe>("FuzzProbe");
  // Instances name the templates of the seed corpus's own data root.
  Resources::SetRoot(RUNCUBE_SOURCE_DIR "/fuzz/data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json doc;
  std::string error;
  if (!ParseJsonText(AsText(data, size), doc, error)) {
    ShowRefusal(error);
    return 0;
  }
  Scene scene("Fuzz", -1);
  // A top-level root key picks the template path: {"root": 1} goes there, while [] or {} is tried
  // as a scene.
  if (doc.is_object() && doc.contains("root")) {
    ObjectTree tree;
    if (SceneLoader::BuildTemplate(scene, doc, "Prefabs/Fuzz.template.json", tree, error)) {
      FUZZ_REQUIRE(tree.Root() != nullptr);
      (void)SceneLoader::Dump(*tree.Root());
    } else {
      FUZZ_REQUIRE(!error.empty());
      ShowRefusal(error);
    }
    return 0;
  }
  if (SceneLoader::BuildScene(scene, doc, "Scenes/Fuzz.scene.json", error)) {
    for (Transform* root : scene.Roots()) (void)SceneLoader::Dump(*root->Owner());
  } else {
    FUZZ_REQUIRE(!error.empty());
    // A refused scene must leave no half-built objects behind; a refused template is not held to
    // this.
    FUZZ_REQUIRE(scene.ObjectCount() == 0);
    ShowRefusal(error);
  }
  return 0;
}
