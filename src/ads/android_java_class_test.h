#pragma once
// A test button: asks the phone's Android activity, through the Java bridge, to show a toast.
#include "platform/core/core.h"

class AndroidJavaClassTest : public Component {
 public:
  // The click handler (bound in scene data).
  void OnClickButton1();

  void Describe(Fields& f) override;
};
