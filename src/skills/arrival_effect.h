#pragma once
// The arrival effect of the player body and of its clone: each time the component is enabled, a
// copy of `Effect` plays on the object, tinted with the colour of its material, as soon as the
// object's renderer shows (a hidden body or clone waits). Disabling removes the copy at once, so
// disabling and enabling replays it.
#include "platform/core/core.h"

class ArrivalEffect : public Component {
 public:
  Ref<SceneObject> Effect;  // template, copied as a child of the object
  float Lifetime = 1;       // seconds before the copy is removed

  void Describe(Fields& f) override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

  // The copy playing now, if any.
  SceneObject* Playing() const { return copy_.Get(); }

 private:
  void Play();
  bool pending_ = false;
  Ref<SceneObject> copy_;
};
