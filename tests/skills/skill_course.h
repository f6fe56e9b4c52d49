#pragma once
// A straight course made as the level builder makes one, in code: the level base (whose player
// carries the skills), a long floor, the start and end lines, and whatever a test adds, loaded
// and created as a scene load does.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "camera/camera_follow.h"
#include "core/game_managrer.h"
#include "platform/animation/animation.h"
#include "platform/core/core.h"
#include "platform/core/scene_loader.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/mesh_renderer.h"
#include "player/player_collision.h"
#include "player/player_movement.h"
#include "skills/arrival_effect.h"
#include "skills/clone.h"
#include "skills/jumping.h"
#include "skills/shooting.h"
#include "skills/skills.h"
#include "skills/spinning.h"
#include "support/scene_test_access.h"
#include "support/scripted_input.h"
#include "support/test_world.h"

struct CourseOptions {
  int chapter = 1;
  bool fly = true;  // Chapter1EnableFly
  float end = 600;
  bool phone = false;
  std::string language = "en";
  nlohmann::json objects = nlohmann::json::array();  // more scene objects
};

// A box object for CourseOptions::objects.
inline nlohmann::json BoxObject(const std::string& name, const std::string& tag, Vector3 at, Vector3 size,
                                bool body = false) {
  nlohmann::json comps = {{{"type", "MeshFilter"}, {"mesh", "Cube"}},
                          {{"type", "MeshRenderer"}, {"materials", {"Materials/Level/Obstacle"}}},
                          {{"type", "BoxCollider"}}};
  if (body) comps.push_back({{"type", "RigidBody"}, {"mass", 1}});
  return {{"name", name}, {"tag", tag},
          {"transform", {{"position", {at.x, at.y, at.z}}, {"scale", {size.x, size.y, size.z}}}},
          {"components", comps}};
}

class SkillCourse {
 public:
  explicit SkillCourse(const CourseOptions& o = {}) : input(Install(w, o.phone)) {
    using nlohmann::json;
    json course = json::array();
    course.push_back(BoxObject("Ground", "Ground", {0, -0.5f, o.end / 2}, {30, 1, o.end + 40}));
    json start = BoxObject("StartLine", "Untagged", {0, 1, 0}, {16, 2.5f, 0.6f});
    start["components"][2]["isTrigger"] = true;
    start["components"].push_back({{"type", "StartLine"}});
    course.push_back(start);
    json end = BoxObject("EndLine", "Untagged", {0, 1.5f, o.end}, {16, 3, 1});
    end["components"][2]["isTrigger"] = true;
    end["components"].push_back({{"type", "EndLine"}});
    course.push_back(end);
    json base = {
        {"template", "Prefabs/LevelBase"},
        {"name", "LevelBase"},
        {"overrides",
         {{"GameManager", {{"components", {{"LevelManager", {{"LevelCategoryCode", 0}, {"LevelChapter", o.chapter}}}}}}},
          {"Player",
           {{"transform", {{"position", {0, 0.5, -2}}}},
            {"components", {{"PlayerMovement", {{"Chapter1EnableFly", o.fly}}}}}}},
          {"Canvas",
           {{"components",
             {{"GameUI",
               {{"StartLine", {{"ref", "Course/StartLine"}, {"component", "Transform"}}},
                {"EndLine", {{"ref", "Course/EndLine"}, {"component", "Transform"}}}}}}}}}}}};
    json objects = {base, {{"name", "Course"}, {"children", course}}};
    for (const json& extra : o.objects) objects.push_back(extra);
    w.prefs().SetString("Language", o.language);
    Scene& s = w.NewScene("Normal6");
    std::string error;
    EXPECT_TRUE(SceneLoader::BuildScene(s, json{{"objects", objects}}, "skill course", error)) << error;
    SceneTestAccess::ActivateAll(s);
    player = SceneObject::Find("LevelBase/Player");
    skills = player->GetComponent<Skills>();
    jumping = player->GetComponent<Jumping>();
    shooting = player->GetComponent<Shooting>();
    spinning = player->GetComponent<Spinning>();
    rb = player->GetComponent<RigidBody>();
    box = player->GetComponent<BoxCollider>();
    renderer = player->GetComponent<MeshRenderer>();
    movement = player->GetComponent<PlayerMovement>();
    gm = SceneObject::Find("LevelBase/GameManager")->GetComponent<GameManagrer>();
    camera = SceneObject::Find("LevelBase/CameraHolder")->GetComponent<CameraFollow>();
    clone = player->transform.Find("Clone")->Owner();
  }

  // Holds J until the run starts, then lets go; the body is left on the floor just past the start.
  void Start() {
    input.PressKey("j");
    w.StepSeconds(0.6f);
    input.ReleaseKey("j");
    w.Step(6);
    ASSERT_TRUE(gm->IsGameStarted);
  }
  // Takes a buff as a pick-up gives it.
  void Take(const std::string& state) { skills->SetState(state); }
  // Presses the skill key (J unless rebound) for a tenth of a second.
  void Press(const char* key = "j") {
    input.PressKey(key);
    w.Step(6);
    input.ReleaseKey(key);
    w.Step(1);
  }
  // Steps frames until `done` holds or `seconds` pass; false if it never held.
  template <class Fn>
  bool StepUntil(Fn done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i) {
      if (done()) return true;
      w.Step();
    }
    return done();
  }
  // The objects of the scene that carry a tag.
  static int CountTagged(const char* tag) { return static_cast<int>(SceneObject::FindAllWithTag(tag).size()); }

  TestWorld w;
  ScriptedInput& input;
  SceneObject* player = nullptr;
  SceneObject* clone = nullptr;
  Skills* skills = nullptr;
  Jumping* jumping = nullptr;
  Shooting* shooting = nullptr;
  Spinning* spinning = nullptr;
  RigidBody* rb = nullptr;
  BoxCollider* box = nullptr;
  MeshRenderer* renderer = nullptr;
  PlayerMovement* movement = nullptr;
  GameManagrer* gm = nullptr;
  CameraFollow* camera = nullptr;

 private:
  static ScriptedInput& Install(TestWorld& w, bool phone) {
    InputServiceConfig config;
    if (phone) config.platform = RuntimePlatform::Android;
    return InstallScriptedInput(w.engine(), config);
  }
};
