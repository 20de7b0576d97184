#pragma once
// Ref<T>: a non-owning handle to a scene object, transform or component that
// reads as none once its target has been freed.
//
// The scene owns every object; game code keeps Refs. A Ref copied while a
// hierarchy is being cloned (Instantiate) is recorded, and when it pointed
// into the original hierarchy it is re-aimed at the matching part of the
// copy, so a template's references to its own children work in every copy.

#include <cstddef>

#include "platform/engine/object.h"

/// Untyped part of Ref<T>; what the clone step re-aims.
class RefBase {
 public:
  ObjectId targetId() const { return id_; }
  Object* targetObject() const { return Object::IsAlive(id_) ? target_ : nullptr; }
  /// Points the handle at another object (used by cloning).
  void Retarget(Object* target) {
    target_ = target;
    id_ = target ? target->id() : ObjectId{};
  }

 protected:
  RefBase() = default;
  explicit RefBase(Object* target) { Retarget(target); }
  RefBase(const RefBase& other);
  RefBase& operator=(const RefBase& other);
  ~RefBase();

  Object* target_ = nullptr;
  ObjectId id_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads like a null pointer
  Ref(T* target) : RefBase(target) {}  // NOLINT: handles are made from pointers everywhere
  template <class U>
  Ref(const Ref<U>& other) : RefBase(other) {}  // NOLINT: upcast
  Ref(const Ref& other) = default;
  Ref& operator=(const Ref& other) = default;

  /// The target, or nullptr once it has been freed.
  T* get() const { return static_cast<T*>(targetObject()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
};
