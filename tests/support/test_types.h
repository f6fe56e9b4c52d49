#pragma once
// The component and asset types a test executable's engines know. Each test executable links one
// definition: engine_test_types.cpp (engine tests) or game_test_types.cpp (the game's tests).

// Registers them; TestWorld calls it before it makes its engine.
void RegisterTypesForTests();
