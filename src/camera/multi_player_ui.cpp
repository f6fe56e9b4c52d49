/*
 * Start and frame callbacks have empty bodies; nothing is drawn or stored.
 */
#include "camera/multi_player_ui.h"

void MultiPlayerUI::OnStart() {}

void MultiPlayerUI::OnUpdate() {}
