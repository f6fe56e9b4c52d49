#pragma once
// One boundary plane of a space course. Invisible while the player is far inside; within
// WarnDistance of the plane it blinks (a 2 s cycle in the outer half of the zone, 1 s in the inner
// half) and beyond the plane the blink holds still.
#include <cstdint>
#include <memory>

#include "platform/core/core.h"

class Material;

class SpaceBoundary : public Component {
 public:
  // Which face of the course the plane closes.
  enum class _directions : std::int32_t { Right = 0, Left = 1, Top = 2, Bottom = 3, Back = 4, End = 5 };

  std::shared_ptr<Material> BoundaryMaterial;
  _directions Location = _directions::Right;
  float WarnDistance = 80;
  Ref<Transform> player;
  // (WarnDistance - gap) / WarnDistance: below 0 far inside, 1 at the plane, above 1 beyond it.
  float distance = 0;
  std::shared_ptr<Material> mat;  // this plane's own copy of BoundaryMaterial
  float t = 0;  // blink phase, -0.5 .. 1.5
  int multFactor = 1;
  Color color = Color::Clear();
  static constexpr int SplinkFrequency = 2;
  static constexpr float maxAlpha = 0.25f;
  float firstTimeBoost = 0;
  bool firstApparence = false;
  bool ShowDebugInfo = false;

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnPhysicsStep() override;
};
