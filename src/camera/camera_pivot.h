#pragma once
// The camera rig of curved courses: sits on the player and, when it has the course's path, turns
// with the path at the player's place on it. Unless `reversed`, it faces the other way round (the
// cameras under it are placed for that).
#include "platform/core/core.h"
#include "platform/paths/end_of_path_instruction.h"

class BezierPath;

class CameraPivot : public Component {
 public:
  bool reversed = false;
  Ref<BezierPath> path;  // the course's path; without it the pivot only follows the player
  EndOfPathInstruction endOfPathInstruction = EndOfPathInstruction::Stop;
  Ref<SceneObject> StartPosition;
  Ref<SceneObject> EndPosition;
  Ref<Transform> Player;
  bool isCurvedGround = false;
  float length = 0;  // total length of the path

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnUpdate() override;
};
