#pragma once
// Axis-aligned boxes are shared with physics.
#include "platform/math/bounds.h"
