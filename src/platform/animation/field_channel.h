#pragma once
// One float channel of a component's scene-data field ("Image" "color" channel 3 is the image's
// alpha), found through the component's Describe, so animations can drive widget colours
// without this module knowing the widget types.
#include <string>

#include "platform/core/object.h"

class Component;
class SceneObject;

class FieldChannel {
 public:
  // Finds `field` (a float, colour or Vector2/3/4 field) on the first component of `componentType`
  // on `object`; channel -1 means the field is a float. Empty when anything is missing: `error`
  // then says what.
  static FieldChannel Find(SceneObject& object, const std::string& componentType, const std::string& field,
                           int channel, std::string& error);

  // The component still exists.
  bool Valid() const { return ptr_ && component_.Get() != nullptr; }
  float Get() const { return Valid() ? *ptr_ : 0.0f; }
  void Set(float v) const {
    if (Valid()) *ptr_ = v;
  }

 private:
  Ref<Component> component_;
  float* ptr_ = nullptr;
};
