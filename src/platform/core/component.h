#pragma once
// A behaviour attached to a scene object. The engine calls the hooks below at fixed points of the
// component's life; see README for the order.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/value.h"

class SceneObject;
class Transform;
class Fields;
class Collider;
struct Contact;
class RenderTexture;
struct DistanceFog;
struct ComponentType;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  // The object this component belongs to, and its transform (set before any hook runs).
  SceneObject* gameObject = nullptr;
  Transform* transform = nullptr;

  bool Enabled() const { return enabled_; }
  // Enabling or disabling runs OnEnable / OnDisable when the object is active in the hierarchy.
  void SetEnabled(bool on);
  // Enabled and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  // True from Destroy() until the destruction takes effect at the end of the frame.
  bool IsBeingDestroyed() const { return destroying_; }

  // Registered type name ("SpiralSpinning").
  const std::string& TypeName() const;
  const ComponentType& Type() const { return *type_; }
  // "Root/Child/Object (TypeName)", for log lines.
  std::string DebugName() const;

  // Scene data: lists this component's fields and published methods (see fields.h).
  virtual void Describe(Fields&) {}

  // Lifecycle hooks.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnPhysicsStep() {}
  virtual void OnLateUpdate() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnContact(const Contact&) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnRenderImage(RenderTexture* /*source*/, RenderTexture* /*destination*/) {}
  // An image effect that is a plain distance fog (see distance_fog.h) says so and gives its
  // settings; the renderer may then draw it more cheaply than through OnRenderImage.
  virtual bool AsDistanceFog(DistanceFog& /*fog*/) const { return false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Timed routines. Starting runs the routine at once up to its first wait.
  RoutineHandle StartRoutine(Routine routine);
  // Starts a published routine by name (optionally with its argument); logs an error if unknown.
  RoutineHandle StartRoutine(std::string_view name, const Value& arg = {});
  void StopRoutine(RoutineHandle handle);
  // Stops every routine of this component that was started by this name.
  void StopRoutine(std::string_view name);
  void StopAllRoutines();

  // Scheduled calls of published methods, after a delay in game time.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  // Calls a published method of this component by name; false if it has none of that name.
  bool CallMethod(std::string_view method, const Value& arg = {});

  // Shortcuts to the owner's lookups.
  template <class T> T* GetComponent() const;
  template <class T> std::vector<T*> GetComponents() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> T* GetComponentInParent() const;
  bool CompareTag(std::string_view tag) const;
  void SendMessage(std::string_view method, const Value& arg = {}) const;

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;
  friend class ComponentRegistry;
  friend class TemplateCopier;

  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;     // OnCreate has run
  bool started_ = false;     // OnStart has run
  bool startQueued_ = false;  // waiting in the scene's pending-start list
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroying_ = false;
  bool destroyed_ = false;  // OnDestroy has run
  int liveIndex_ = -1;      // place in the scene's per-frame list, -1 when not there
};
