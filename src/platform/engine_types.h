#pragma once
// The engine's component and asset types, registered by name for scene and template files.

// Registers every engine component type and asset type (harmless when called again). The runner,
// the tools and the test fixture call it before loading a scene.
void RegisterEngineTypes();
