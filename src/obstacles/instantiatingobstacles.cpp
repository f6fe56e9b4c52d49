#include "obstacles/instantiatingobstacles.h"

#include "obstacles/moving_box.h"
#include "obstacles/spiral_spinning.h"

namespace {
// Within reach: the player's z past the obstacle's z minus the spawn distance (only z counts).
bool InReach(float playerZ, float obstacleZ, float spawnDistance) { return playerZ > obstacleZ - spawnDistance; }

// Member names in value order: the group names the scenes use.
constexpr const char* kPrefabTypeNames[] = {"NormalBoxes",   "MovingBoxes",  "LeftHammers",  "RightHammers",
                                            "SpiralWheels",  "SpinningBuffs", "JumpingBuffs", "ShootingBuffs"};
}  // namespace

void Instantiatingobstacles::ObstacleData::Describe(Fields& f) {
  f.Field("position", position);
  f.Field("scale", scale);
  f.Field("name", name);
  f.Field("exist", exist);
  f.Field("speed", speed);
  f.Field("FirstToRight", FirstToRight);
  f.Field("MovingWidth", MovingWidth);
}

void Instantiatingobstacles::Describe(Fields& f) {
  f.Field("DestroyDistance", DestroyDistance);
  f.Field("NormalBoxPrefab", NormalBoxPrefab);
  f.Field("MovingBoxPrefab", MovingBoxPrefab);
  f.Field("LeftHammerPrefab", LeftHammerPrefab);
  f.Field("RightHammerPrefab", RightHammerPrefab);
  f.Field("SpiralWheelPrefab", SpiralWheelPrefab);
  f.Field("SpinningBuffPrefab", SpinningBuffPrefab);
  f.Field("JumpingBuffprefab", JumpingBuffprefab);
  f.Field("ShootingBuffPrefab", ShootingBuffPrefab);
  f.Enum("GetPrefab", GetPrefab,
         {"NormalBoxes", "MovingBoxes", "LeftHammers", "RightHammers", "SpiralWheels", "SpinningBuffs",
          "JumpingBuffs", "ShootingBuffs"});
  f.Field("obstacleData", obstacleData);
  f.Field("SpawnDistance", SpawnDistance);
  f.Field("Obstacles", Obstacles);
  f.Field("UpdateRate", UpdateRate);
  f.Field("DiscardObjectCount", DiscardObjectCount);
  f.Field("player", player);
  f.Routine("UpdateObstacles", &Instantiatingobstacles::UpdateObstacles);
}

SceneObject* Instantiatingobstacles::GetGameObject(const std::string& obstacleName) const {
  const Ref<SceneObject>* prefabs[] = {&NormalBoxPrefab,    &MovingBoxPrefab,    &LeftHammerPrefab,
                                       &RightHammerPrefab,  &SpiralWheelPrefab,  &SpinningBuffPrefab,
                                       &JumpingBuffprefab,  &ShootingBuffPrefab};
  for (int i = 0; i < 8; ++i) {
    if (obstacleName == kPrefabTypeNames[i]) return prefabs[i]->Get();
  }
  return nullptr;
}

bool Instantiatingobstacles::CheckObstacleStates(const Vector3& position) const {
  SceneObject* p = player.Get();
  // Without a player nothing counts as out of reach: the course stays as placed.
  if (!p) return true;
  return InReach(p->transform.Position().z, position.z, SpawnDistance);
}

void Instantiatingobstacles::OnCreate() {
  Obstacles.clear();
  for (SceneObject* o : SceneObject::FindAllWithTag("Obstacle")) Obstacles.emplace_back(o);
  std::vector<ObstacleData> working(Obstacles.size());

  player = SceneObject::FindWithTag("Player");
  if (!player) Log::Warning("Instantiating Objects: no object tagged Player, every obstacle stays");

  std::size_t i = 0;
  for (const Ref<SceneObject>& ref : Obstacles) {
    SceneObject* o = ref.Get();
    if (!o) continue;
    Transform* parent = o->transform.Parent();
    const std::string group = parent ? parent->Owner()->Name() : std::string();
    if (!GetGameObject(group)) {
      Log::Info("Instantiating Objects: " + o->Name() + " discard in the obstacle list");
      continue;
    }
    ObstacleData& r = working[i];
    r.position = o->transform.Position();
    r.scale = o->transform.LocalScale();
    r.name = group;
    r.exist = true;
    if (group == "MovingBoxes") {
      if (MovingBox* box = o->GetComponent<MovingBox>()) {
        r.speed = box->MovingSpeed;
        r.FirstToRight = box->FirstToRight;
        r.MovingWidth = box->MovingWidth;
      } else {
        Log::Warning("Instantiating Objects: " + o->Name() + " in MovingBoxes has no MovingBox");
      }
    }
    if (group == "SpiralWheels") {
      if (SpiralSpinning* wheel = o->GetComponent<SpiralSpinning>()) {
        r.speed = wheel->speed;
      } else {
        Log::Warning("Instantiating Objects: " + o->Name() + " in SpiralWheels has no SpiralSpinning");
      }
    }
    if (!CheckObstacleStates(r.position)) {
      Destroy(o);
      r.exist = false;
    }
    ++i;
  }

  // Sized by the records filled: a wrong count in the scene must not cut off the course's last
  // obstacles, which would never come back.
  const std::size_t discarded = Obstacles.size() - i;
  if (DiscardObjectCount < 0 || static_cast<std::size_t>(DiscardObjectCount) != discarded) {
    Log::Warning("Instantiating Objects: DiscardObjectCount " + std::to_string(DiscardObjectCount) + " but " +
                 std::to_string(discarded) + " obstacles discarded");
  }
  working.resize(i);
  obstacleData = std::move(working);

  StartRoutine("UpdateObstacles");
}

void Instantiatingobstacles::ActivationPass() {
  // CheckObstacleStates for every record, with the player's z read once: the player does not
  // move during a pass, and on long courses most records are absent and out of reach.
  const SceneObject* p = player.Get();
  const float playerZ = p ? p->transform.Position().z : 0;
  for (ObstacleData& r : obstacleData) {
    if (r.exist) continue;
    if (p && !InReach(playerZ, r.position.z, SpawnDistance)) continue;
    SceneObject* t = GetGameObject(r.name);
    if (!t) continue;
    // The template itself is changed (and keeps the change) before the copy is made, so the
    // copy keeps the settings the course gave the obstacle it replaces.
    t->transform.SetLocalScale(r.scale);
    if (r.name == "MovingBoxes") {
      if (MovingBox* box = t->GetComponent<MovingBox>()) {
        box->MovingSpeed = r.speed;
        box->FirstToRight = r.FirstToRight;
        box->MovingWidth = r.MovingWidth;
      }
    }
    if (r.name == "SpiralWheels") {
      if (SpiralSpinning* wheel = t->GetComponent<SpiralSpinning>()) wheel->speed = r.speed;
    }
    Instantiate(t, r.position, Quaternion::Identity(), nullptr);
    r.exist = true;
  }
}

Routine Instantiatingobstacles::UpdateObstacles() {
  if (UpdateRate == 0) {
    // 1 / 0 has no meaning: a rate of 0 in scene data pauses like the default rate.
    Log::Warning("Instantiating Objects: UpdateRate 0, using 2");
    UpdateRate = 2;
  }
  for (;;) {
    ActivationPass();
    // Whole-number division: 1 s for a rate of 1, the next frame for 2 or more.
    co_await Wait::Seconds(static_cast<float>(1 / UpdateRate));
  }
}
