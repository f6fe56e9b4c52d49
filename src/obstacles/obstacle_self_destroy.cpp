#include "obstacles/obstacle_self_destroy.h"

