/*
 * Ties the button's click to a check of its lock, then to the click sound and the scene load.
 */
#include "menu/level_button.h"

#include "audio/audio_manager.h"
#include "core/hub.h"
#include "platform/ui/button.h"

void LevelButton::Describe(Fields& f) {
  f.Field("Level", Level);
  f.Method("GoToLevel", &LevelButton::GoToLevel);
}

void LevelButton::OnStart() {
  if (Button* button = GetComponent<Button>()) {
    // The listener tests its Ref at each click, in case this component is gone by then.
    button->onClick.AddListener([self = Ref<LevelButton>(this)] {
      if (self) self->GoToLevel();
    });
  }
}

void LevelButton::GoToLevel() {
  const Transform* lock = transform->Find("Lock");
  if (lock && lock->Owner()->ActiveSelf()) return;
  if (AudioManager* audio = Hub::MenuAudio()) audio->PlayClickUI();
  SceneManager::LoadScene(Level);
}
