#pragma once
// The speed, feedback and retry components (effects and their HUD pieces), registered by name for
// scene and template files. Called from RegisterGameTypes.
void RegisterFeelTypes();
