/*
 * Advances a travelled distance by speed times frame time, then poses the object from the path at
 * that distance.
 */
#include "platform/paths/path_follower.h"

#include "platform/core/fields.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/log/log.h"

void PathFollower::Describe(Fields& f) {
  f.Field("path", path);
  f.Field("speed", speed);
  f.Enum("endOfPathInstruction", endOfPathInstruction, {"Loop", "Reverse", "Stop"});
  f.Field("distanceTravelled", distanceTravelled);
}

void PathFollower::OnUpdate() {
  BezierPath* p = path.Get();
  if (!p) {
    if (!warnedNoPath_) {
      Log::Warning("PathFollower: " + DebugName() + " has no path to follow");
      warnedNoPath_ = true;
    }
    return;
  }
  // The sum is not wrapped here: both path queries map it by endOfPathInstruction, and a negative
  // speed simply lowers it.
  distanceTravelled += speed * Time::DeltaTime();
  transform->SetPositionAndRotation(p->GetPointAtDistance(distanceTravelled, endOfPathInstruction),
                                    p->GetRotationAtDistance(distanceTravelled, endOfPathInstruction));
}
