/*
 * Both callbacks are empty, so attaching the component changes nothing.
 */
#include "camera/multi_player_collision.h"

void MultiPlayerCollision::OnStart() {}

void MultiPlayerCollision::OnUpdate() {}
