/*
 * On a click, fetches the current activity from a static field of the player class and calls its
 * toast method.
 */
#include "ads/android_java_class_test.h"

#include "platform/bridge/java_bridge.h"

void AndroidJavaClassTest::Describe(Fields& f) { f.Method("OnClickButton1", &AndroidJavaClassTest::OnClickButton1); }

void AndroidJavaClassTest::OnClickButton1() {
  JavaBridge& bridge = JavaBridge::Current();
  const JavaObject activity = bridge.GetStatic(JavaBridge::kPlayerClass, "currentActivity");
  bridge.Call(activity, "showToastTest");
}
