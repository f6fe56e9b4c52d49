// Deaths and wins reach the preference file on disk in the frame they happen, while the game
// still runs: a crash or a killed process later must not lose them.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "core/end_line.h"
#include "core/level_fixture.h"

namespace {

// The int the preference file on disk holds for the key, or -1.
int IntOnDisk(const TestWorld& w, const std::string& key) {
  std::ifstream in(w.prefsFile());
  if (!in) return -1;
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object() || !doc.contains("int")) return -1;
  return doc["int"].value(key, -1);
}

TEST(RecordsOnDiskTest, ADeathIsOnDiskBeforeTheNextFrame) {
  TestWorld w;
  Scene& s = w.NewScene("Normal5");
  SceneObject* group = s.CreateObject("Group");
  group->SetActive(false);
  MakeTaggedBox(s, "Spikes", "Obstacle", {0, 0, 0}, {2, 1, 2}, &group->transform);
  TestLevel l = TestLevel::Build(s, {.playerPosition = {0, 1.2f, 0}}, {group});
  for (int i = 0; i < 120 && !l.collision->IsPlayerDead; ++i) w.Step();
  ASSERT_TRUE(l.collision->IsPlayerDead);
  EXPECT_EQ(IntOnDisk(w, "TotalDeathNum"), 1);
  EXPECT_EQ(IntOnDisk(w, "NormalDeathNum"), 1);
}

TEST(RecordsOnDiskTest, AWinIsOnDiskBeforeTheNextFrame) {
  TestWorld w;
  Scene& s = w.NewScene("Normal1");
  TestLevel l = TestLevel::Build(s, {.playerPosition = {0, 0.5f, 90}, .playerGravity = false});
  auto* trigger = l.endLine->AddComponent<BoxCollider>();
  trigger->SetSize(Vector3(10, 10, 2));
  trigger->SetTrigger(true);
  l.endLine->AddComponent<EndLine>();
  w.Step(1);
  l.player->transform.SetPosition(Vector3(0, 0.5f, 100));
  for (int i = 0; i < 10 && w.log().Count("Game Won") == 0; ++i) w.Step();
  ASSERT_EQ(w.log().Count("Game Won"), 1);
  EXPECT_EQ(IntOnDisk(w, "Normal1Percent"), 100);
}

}  // namespace
