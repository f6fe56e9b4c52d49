#pragma once
// Axis-aligned boxes are shared with rendering.
#include "platform/math/bounds.h"
