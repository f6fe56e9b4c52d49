#pragma once
// Shows or hides a page elsewhere in the scene from this object's animation events: the menu cube's
// clips leave the front page as they open and bring it back as they close.
#include "platform/core/core.h"

class LinkedPage : public Component {
 public:
  Ref<SceneObject> page;

  void ShowLinkedPage();
  void HideLinkedPage();
  void Describe(Fields& f) override;
};
