#include <gtest/gtest.h>

#include <filesystem>

#include "platform/animation/animation.h"
#include "platform/core/core.h"
#include "support/test_world.h"

namespace {

// Every template of the obstacle, effect and skill folders, as resource paths.
std::vector<std::string> TemplatePaths() {
  std::vector<std::string> out;
  const std::filesystem::path data = std::filesystem::path(RUNCUBE_SOURCE_DIR) / "data";
  for (const char* folder : {"Prefabs/Obstacles", "Prefabs/Effects", "Prefabs/Skills", "Prefabs/Space", "Prefabs/Space/Effects"}) {
    for (const auto& e : std::filesystem::directory_iterator(data / folder)) {
      if (!e.is_regular_file()) continue;
      const std::string file = e.path().filename().string();
      const std::string suffix = ".template.json";
      if (file.size() > suffix.size() && file.ends_with(suffix)) {
        out.push_back(std::string(folder) + "/" + file.substr(0, file.size() - suffix.size()));
      }
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

void Visit(SceneObject* o, const std::function<void(SceneObject*)>& fn) {
  fn(o);
  for (Transform* c : o->transform.Children()) Visit(c->Owner(), fn);
}

// Loads cleanly, draws something, and every clip event names a method published on its object.
TEST(ObstacleTemplatesTest, EveryTemplateLoadsCleanly) {
  const std::vector<std::string> paths = TemplatePaths();
  EXPECT_GE(paths.size(), 10u);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    TestWorld w;
    Scene& s = w.NewScene();
    SceneObject* t = s.LoadTemplate(path);
    ASSERT_NE(t, nullptr) << w.log().Dump();
    int drawn = 0;
    Visit(t, [&](SceneObject* o) {
      // Missing meshes and materials fail the load itself; here: renderers come with a mesh.
      if (o->GetComponent("MeshRenderer")) {
        ++drawn;
        EXPECT_NE(o->GetComponent("MeshFilter"), nullptr) << o->Path();
      }
      if (o->GetComponent("ParticleSystem")) ++drawn;
      for (Animation* a : o->GetComponents<Animation>()) {
        ASSERT_TRUE(a->clip) << o->Path();
        for (const ClipEvent& e : a->clip->events) {
          bool published = false;
          for (const auto& c : o->Components()) published = published || c->Type().FindMethod(e.function);
          EXPECT_TRUE(published) << o->Path() << " has nothing for the event " << e.function;
        }
      }
    });
    EXPECT_GT(drawn, 0);
    // A copy in the scene runs its hooks without complaint.
    Instantiate(t, Vector3(0, 0, 500), Quaternion::Identity());
    w.Step(5);
    EXPECT_FALSE(w.log().Contains(LogLevel::Error, "")) << w.log().Dump();
  }
}

}  // namespace
