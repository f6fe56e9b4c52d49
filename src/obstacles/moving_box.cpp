/*
 * Slides the object by blending x between two ends fixed in OnEnable; a single factor carries the
 * position and reverse its direction. Each physics step writes the whole stored position, so y and
 * z stay as they were when the box was enabled.
 */
#include "obstacles/moving_box.h"

#include "platform/physics/contact.h"

void MovingBox::Describe(Fields& f) {
  f.Field("MovingWidth", MovingWidth);
  f.Field("MovingSpeed", MovingSpeed);
  f.Field("FirstToRight", FirstToRight);
  f.Field("DisableOnPlayerCollision", DisableOnPlayerCollision);
  f.Field("IniRotation", IniRotation);
  f.Field("originalPosX", originalPosX);
  f.Field("targetPosX", targetPosX);
  f.Field("pos", pos);
  f.Field("timepassed", timepassed);
  f.Field("reverse", reverse);
}

void MovingBox::OnEnable() {
  IniRotation = transform->Rotation();
  if (!FirstToRight) reverse = -1;
  timepassed = 0.5f;
  pos = transform->Position();
  // The current x becomes the middle: at x 3 with a width of 10 the ends are -2 and 8, and factor
  // 0.5 gives 3 again.
  originalPosX = pos.x - MovingWidth * 0.5f;
  targetPosX = originalPosX + MovingWidth;
}

void MovingBox::OnPhysicsStep() {
  if (timepassed >= 1 || timepassed <= 0) reverse = -reverse;
  timepassed += MovingSpeed * (Time::DeltaTime() * reverse);
  pos.x = Mathf::Lerp(originalPosX, targetPosX, timepassed);
  transform->SetPosition(pos);
}

void MovingBox::OnContact(const Contact& contact) {
  if (DisableOnPlayerCollision && (contact.tag == "Player" || contact.tag == "Bullet")) SetEnabled(false);
}
