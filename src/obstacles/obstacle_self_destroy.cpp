#include "obstacles/obstacle_self_destroy.h"

RUNCUBE_REGISTER_COMPONENT(ObstacleSelfDestroy);
