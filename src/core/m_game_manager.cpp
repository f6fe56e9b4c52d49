/*
 * Empty start and update hooks; the component keeps no state.
 */
#include "core/m_game_manager.h"

void M_GameManager::OnStart() {}

void M_GameManager::OnUpdate() {}
