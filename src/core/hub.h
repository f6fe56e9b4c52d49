#pragma once
// The level's hubs as every component finds them: the game manager's object ("GameManager") and
// the components on it, the scene's HUD and follow camera, and the dictionary's texts. One helper
// per lookup, so they all agree (the game manager's slot, its object's name and a search give the
// same instance).
#include <string>
#include <string_view>

#include "platform/core/core.h"

class AudioManager;
class CameraFollow;
class GameManagrer;
class GameUI;
class LanguageManagement;

namespace Hub {
// The object of the game manager's singleton slot, else the scene object named "GameManager"; nullptr
// when there is neither (menus, bare test scenes).
SceneObject* GameManagerObject();
// A component on the game manager's object, or nullptr.
template <class T>
T* OnGameManager() {
  SceneObject* hub = GameManagerObject();
  return hub ? hub->GetComponent<T>() : nullptr;
}
// The game manager: its singleton slot, else the one on "GameManager".
GameManagrer* GameManager();
// The audio manager on the game manager's object.
AudioManager* Audio();
// The scene's HUD, also on an inactive canvas.
GameUI* Hud();
// The scene's follow camera.
CameraFollow* FollowCamera();
// The menu's hub, the scene object named "WelcomeManager"; nullptr outside the menu.
SceneObject* WelcomeManagerObject();
// The audio manager on "WelcomeManager".
AudioManager* MenuAudio();
// The scene's dictionary: the LanguageManagement on "GameManager" in a level, on "WelcomeManager" in
// the menu; nullptr when there is none.
LanguageManagement* Dictionary();
// The text of a dictionary key as it goes on screen, key hints filled in: the LanguageManagement
// on "GameManager" in a level, on "WelcomeManager" in the menu; the key itself when there is none.
std::string ShownText(std::string_view key);
}  // namespace Hub
