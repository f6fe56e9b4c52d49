#pragma once
// Menu clicks on 3D objects: sends "Action" to the object hit, unless an action is running or the
// press is on a widget.
#include "platform/core/core.h"

class Camera;

class InputManager : public Component {
 public:
  // The live instance; cleared when it goes, so a menu loaded again does not take the old one for
  // a second manager (or leave a dangling slot).
  static InputManager* singleton;
  bool InProcess = false;
  Ref<Camera> cam;

  void Describe(Fields& f) override;
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
};
