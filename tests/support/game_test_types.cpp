/*
 * Gives tests a type registration hook covering engine and game types.
 */
#include "game/game_types.h"
#include "platform/engine_types.h"
#include "support/test_types.h"

void RegisterTypesForTests() {
  RegisterEngineTypes();
  RegisterGameTypes();
}
