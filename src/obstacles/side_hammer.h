#pragma once
// A hammer that swings in once when the player comes within `distance` along z. Its swing clip
// calls ShakeCamera at the impact and StopAnim at its end through animation events.
#include <memory>

#include "platform/core/core.h"

class Animation;
class AudioSource;
class AudioClip;

class SideHammer : public Component {
 public:
  float distance = 20;  // trigger distance along z
  Ref<Transform> Player;
  Ref<Animation> anim;  // on the hammer's object; its default clip is the swing
  bool hasplayed = false;
  Ref<AudioSource> music;  // added on the first frame; nothing plays through it
  std::shared_ptr<AudioClip> hammerpunch;

  // Shakes every camera shaker of the scene once, then plays the punch sound.
  void ShakeCamera();
  // Plays the punch through the audio manager's effect player.
  void PlayPunchSound();
  // Disables the animation, holding the hammer in its last pose.
  void StopAnim();

  void Describe(Fields& f) override;
  void OnStart() override;
  void OnPhysicsStep() override;

 private:
  bool warnedNoPlayer_ = false;
};
