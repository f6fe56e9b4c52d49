/*
 * Gives tests a type registration hook that covers engine types alone.
 */
#include "platform/engine_types.h"
#include "support/test_types.h"

void RegisterTypesForTests() { RegisterEngineTypes(); }
