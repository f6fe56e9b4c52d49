#pragma once
// Rays are shared with physics queries.
#include "platform/math/ray.h"
