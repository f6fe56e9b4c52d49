/*
 * Switches the PathFollower beside it off on start and on in GameStarted, looking it up both
 * times; without one, GameStarted does nothing.
 */
#include "obstacles/npc_cube.h"

#include "platform/paths/path_follower.h"

void NPC_cube::Describe(Fields& f) { f.Method("GameStarted", &NPC_cube::GameStarted); }

void NPC_cube::OnStart() {
  if (PathFollower* follower = GetComponent<PathFollower>()) {
    follower->SetEnabled(false);
  } else {
    Log::Warning("NPC_cube: no PathFollower on " + gameObject->Path());
  }
}

void NPC_cube::GameStarted() {
  if (PathFollower* follower = GetComponent<PathFollower>()) follower->SetEnabled(true);
}
