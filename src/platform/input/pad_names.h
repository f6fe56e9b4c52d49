#pragma once
// Names of the game pad's buttons and axes, as scripts and recordings write them ("a", "start",
// "dpleft"; "leftx", "lefttrigger"): SDL's game-controller names.
#include <optional>
#include <string_view>

#include "platform/input/input.h"

std::string_view PadButtonName(PadButton button);
std::optional<PadButton> PadButtonFromName(std::string_view name);
std::string_view PadAxisName(PadAxis axis);
std::optional<PadAxis> PadAxisFromName(std::string_view name);
