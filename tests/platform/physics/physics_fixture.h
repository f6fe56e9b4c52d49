#pragma once
// Small scenes for the physics tests: boxes, a ground slab, and a component that records what
// touches it.
#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "support/test_world.h"

// Records contacts and trigger overlaps by the other object's name.
class Recorder : public Component {
 public:
  std::vector<std::string> contacts, enters, exits;
  std::vector<Contact> details;
  void OnContact(const Contact& c) override {
    contacts.push_back(c.gameObject->Name());
    details.push_back(c);
  }
  void OnTriggerEnter(Collider& other) override { enters.push_back(other.gameObject->Name()); }
  void OnTriggerExit(Collider& other) override { exits.push_back(other.gameObject->Name()); }
};

inline SceneObject* MakeBox(Scene& s, const std::string& name, Vector3 pos, Vector3 size, bool body,
                            Transform* parent = nullptr) {
  SceneObject* o = s.CreateObject(name, parent);
  o->transform.SetPosition(pos);
  o->AddComponent<BoxCollider>()->SetSize(size);
  if (body) o->AddComponent<RigidBody>();
  return o;
}

inline SceneObject* MakeGround(Scene& s) { return MakeBox(s, "Ground", {0, -0.5f, 0}, {50, 1, 50}, false); }
