#pragma once
// The game's component types, registered by name for scene and template files.

// Registers every gameplay component type (harmless when called again). Call it with
// RegisterEngineTypes() before loading a scene: the runner, the tools and the game's tests do.
void RegisterGameTypes();
