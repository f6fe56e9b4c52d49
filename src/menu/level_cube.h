#pragma once
// The menu's clickable cube: a click plays its open clip, which opens the level selection below
// it; the level pages' back buttons play the clip backwards. 3D clicks wait until a clip's end.
#include "platform/animation/animation.h"
#include "platform/core/core.h"

class Level_cube : public Component {
 public:
  // The cube's own animation player.
  Ref<Animation> anim;
  // The cube is open (its pages are showing).
  bool UiDisplaying = false;

  // Opens the cube unless it is open: click sound, open clip, 3D clicks held until ProcessDone.
  void Action();
  // Plays the open clip backwards (its "_reversed" twin) and closes the cube.
  void Back();
  // End of a clip: 3D clicks reach objects again.
  void ProcessDone();

  void Describe(Fields& f) override;
  void OnStart() override;
};
