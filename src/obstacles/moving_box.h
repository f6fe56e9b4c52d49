#pragma once
// A box sliding from side to side along world x, starting in the middle of its slide. It writes
// its position directly, so it moves even while obstacles are held frozen before the start.
#include "platform/core/core.h"

class MovingBox : public Component {
 public:
  float MovingWidth = 10;   // width of the slide
  float MovingSpeed = 1;    // widths per second; the registry may overwrite it in a template
  bool FirstToRight = true;  // first movement towards +x
  bool DisableOnPlayerCollision = true;
  Quaternion IniRotation = Quaternion::Identity();
  float originalPosX = 0;  // x of the slide's -x end
  float targetPosX = 0;    // x of the slide's +x end
  Vector3 pos;
  float timepassed = 0;  // blend factor between the two ends
  int reverse = 1;       // direction the factor runs, +1 or -1

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnPhysicsStep() override;
  void OnContact(const Contact& contact) override;
};
