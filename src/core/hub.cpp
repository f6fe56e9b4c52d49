/*
 * Resolves shared components anew on every call and caches nothing, so results follow the loaded
 * scene. Lookups on the game manager's object start from GameManagrer's singleton and fall back to
 * the object's name. The pointer lookups may return null, which callers must handle; ShownText
 * falls back to the key instead.
 */
#include "core/hub.h"

#include "audio/audio_manager.h"
#include "camera/camera_follow.h"
#include "core/game_managrer.h"
#include "hud/game_ui.h"
#include "localisation/key_hints.h"
#include "localisation/language_management.h"

SceneObject* Hub::GameManagerObject() {
  if (GameManagrer::singleton && GameManagrer::singleton->gameObject) return GameManagrer::singleton->gameObject;
  return SceneObject::Find("GameManager");
}

GameManagrer* Hub::GameManager() { return GameManagrer::singleton ? GameManagrer::singleton : OnGameManager<GameManagrer>(); }

AudioManager* Hub::Audio() { return OnGameManager<AudioManager>(); }

GameUI* Hub::Hud() { return FindObjectOfType<GameUI>(true); }

CameraFollow* Hub::FollowCamera() { return FindObjectOfType<CameraFollow>(); }

SceneObject* Hub::WelcomeManagerObject() { return SceneObject::Find("WelcomeManager"); }

AudioManager* Hub::MenuAudio() {
  SceneObject* hub = WelcomeManagerObject();
  return hub ? hub->GetComponent<AudioManager>() : nullptr;
}

LanguageManagement* Hub::Dictionary() {
  // Levels keep the dictionary on "GameManager", the menu on "WelcomeManager".
  for (std::string_view hub : {"GameManager", "WelcomeManager"}) {
    // GameManager is tried first, so it wins if a scene has both, and an object without the
    // component doesn't end the search.
    const SceneObject* obj = SceneObject::Find(hub);
    if (LanguageManagement* dictionary = obj ? obj->GetComponent<LanguageManagement>() : nullptr) return dictionary;
  }
  return nullptr;
}

std::string Hub::ShownText(std::string_view key) {
  LanguageManagement* dictionary = Dictionary();
  return dictionary ? KeyHints::Fill(dictionary->GetChangableText(key)) : std::string(key);
}
