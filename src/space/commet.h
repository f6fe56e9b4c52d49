#pragma once
// The comet generator of a space course: from its first frame until the scene ends it copies the
// comet template at random places above and along the course (under its own object), each copy
// living 3 s, on average Rate comets a second.
#include "platform/core/core.h"

class Commet : public Component {
 public:
  Ref<SceneObject> CommetPrefab;
  Ref<Transform> UpperBound;  // its y bounds the height
  Ref<Transform> RightBound;  // its x bounds the sideways spread
  Ref<Transform> EndBound;    // its z bounds the spread along the course
  int Rate = 20;              // comets per second

  // Makes one comet, waits 0.5 to 1.5 ÷ Rate seconds, again.
  Routine GenerateCommets();

  void Describe(Fields& f) override;
  void OnStart() override;
};
