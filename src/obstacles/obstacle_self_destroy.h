#pragma once
// A marker scene objects may carry; it has no behaviour of its own.
#include "platform/core/core.h"

class ObstacleSelfDestroy : public Component {};
