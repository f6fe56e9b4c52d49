#pragma once
// The logo scene: plays the logo video at the player's music volume, fades to black after a delay
// and moves on to the next scene (the menu).
#include "platform/animation/animation.h"
#include "platform/core/core.h"

class LogoDisplay : public Component {
 public:
  // Seconds before the black fade.
  float BlackFadeInDelay = 6;
  // Its own animation player: the black fade is the default clip.
  Ref<Animation> anim;

  // Starts the scene's video player (an animation event).
  void playVideo();
  // Plays the black fade.
  void BlackFadeIn();
  // Loads the next scene of the list (an event at the end of the fade).
  void GoToWelcomeScene();

  void Describe(Fields& f) override;
  void OnStart() override;
};
