#pragma once
// Fixed listener slots through which the level core calls into the subsystems it must not include
// (tutorials, skills, ...). A listener fills its slot in its OnCreate and clears it in its
// OnDestroy; the level core calls each slot at its fixed place, whatever order the components
// were created in:
//
//   GameManagrer::GameStart   time scale set -> StartDelayForTutorial (an enabled listener only)
//                             -> start sound -> obstacles released
//   StartLine, player leaves  HUD progress text live -> AppearClone
//   GameManagrer::GameWon     after "Game Won" is logged -> RunWon (every listener)
//   GameManagrer::Restart     after the progress record -> RunLost (every listener)
//   SkillGetting              a buff accepted by the player's skills -> PickUpTaken
//   GameManagrer::Restart     the best progress stored anew -> RecordBeaten
//   TimerDisplay              a new best time -> RecordBeaten
//   PlayerMovementSuper       a forward burst on a timed course -> ForwardBurst (every listener)
//
// With several listeners in one slot the first filled one whose object is active is called (scene
// loads create components in hierarchy order, so that is the first in the scene).
#include <functional>
#include <vector>

#include "platform/core/core.h"

class ListenerSlot {
 public:
  // Adds `owner`'s listener, replacing one it has already.
  void Fill(Component& owner, std::function<void()> call);
  // Removes `owner`'s listener, if it has one.
  void Clear(const Component& owner);
  // Calls the first listener whose owner still exists on an active object (and, with
  // `enabledOnly`, is enabled); false when there is none.
  bool CallFirst(bool enabledOnly = false) const;
  // Calls every listener whose owner still exists on an active object, in the order they filled.
  void CallAll() const;

 private:
  struct Listener {
    Ref<Component> owner;
    std::function<void()> call;
  };
  std::vector<Listener> listeners_;
};

namespace LevelSlots {
// TutorialManager.StartDelayForTutorial: the tutorial delay starts with the run.
inline ListenerSlot StartDelayForTutorial;
// Clone.AppearClone: the player's clone appears once the player has left the start line.
inline ListenerSlot AppearClone;
// The run ended with the win, or with a death or fall that restarts the level (ghosts, death marks).
inline ListenerSlot RunWon;
inline ListenerSlot RunLost;
// A skill pick-up gave the player its buff (the pick-up cue).
inline ListenerSlot PickUpTaken;
// A level record was beaten: the best progress at a death or the best time at a finish.
inline ListenerSlot RecordBeaten;
// The player took a forward burst (the field-of-view kick).
inline ListenerSlot ForwardBurst;
}  // namespace LevelSlots
