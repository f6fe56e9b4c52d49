#pragma once
// Base of everything a Ref<T> can point at (scene objects, transforms, components), and the handle
// table that lets a Ref read empty once its target has been destroyed.
#include <cstdint>
#include <string>

struct ObjectHandle {
  std::uint32_t index = 0;  // 0 is the null handle
  std::uint32_t generation = 0;
  bool operator==(const ObjectHandle&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectHandle Handle() const { return handle_; }
  // Stable number for this object, unique for the life of the process.
  std::uint64_t InstanceId() const { return instanceId_; }

  // The live object behind a handle, or nullptr once it is destroyed.
  static Object* Resolve(ObjectHandle h);

 private:
  ObjectHandle handle_;
  std::uint64_t instanceId_;
};

// A handle to an Object of type T that reads empty (nullptr) once the target is destroyed.
// Keep these, never raw pointers, across frames.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->Handle() : ObjectHandle{}) {}

  T* Get() const { return static_cast<T*>(Object::Resolve(handle_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  ObjectHandle Handle() const { return handle_; }
  void Reset() { handle_ = {}; }

 private:
  ObjectHandle handle_;
};
