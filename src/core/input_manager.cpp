/*
 * Turns a fresh press, mouse first and touches second, into an "Action" message for the 3D object
 * under it. OnStart fetches the camera that OnUpdate casts its ray through; without one, presses
 * do nothing. OnCreate takes the singleton slot and OnDestroy gives it back.
 */
#include "core/input_manager.h"

#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

InputManager* InputManager::singleton = nullptr;

void InputManager::Describe(Fields& f) {
  f.Field("InProcess", InProcess);
  f.Field("cam", cam);
}

void InputManager::OnCreate() {
  if (singleton) Log::Error("Error assigning singleton - Have you got two components of this type in the scene?");
  singleton = this;
}

void InputManager::OnStart() { cam = GetComponent<Camera>(); }

void InputManager::OnDestroy() {
  if (singleton == this) singleton = nullptr;
}

void InputManager::OnUpdate() {
  Vector2 pointer;
  bool pressed = false;
  // Stays -1 for a mouse press; a touch puts its finger id here for the widget test.
  int pointerId = -1;
  if (Input::GetMouseButtonDown(0)) {
    pointer = Input::MousePosition();
    pressed = true;
  } else {
    for (const Touch& touch : Input::Touches()) {
      // A held finger does not repeat the action, and with several new touches the first listed
      // wins.
      if (touch.phase == TouchPhase::Began) {
        pointer = touch.position;
        pointerId = touch.fingerId;
        pressed = true;
        break;
      }
    }
  }
  // A press on a widget is the widget's: the 3D object behind it stays untouched.
  if (!pressed || !cam || Input::IsPointerOverWidget(pointerId)) return;
  const Ray ray = cam->ScreenPointToRay(Vector3(pointer.x, pointer.y, 0));
  RaycastHit hit;
  if (!Physics::Raycast(ray.origin, ray.direction, hit) || !hit.transform || InProcess) return;
  SceneObject* target = hit.transform->Owner();
  target->SendMessage("Action");
  Log::Info("hitting object: " + target->Name());
}
