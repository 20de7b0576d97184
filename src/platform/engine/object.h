#pragma once
// Base of everything that lives in the scene and can be destroyed: game
// objects, their transforms and their components.
//
// Every Object holds an ObjectId into one process-wide slot table. The slot
// is released when the object is really freed (at the end of the frame of its
// Destroy), so a Ref<T> that still names the id then reads as none. Ids are
// never reused: a slot's generation grows on every release.

#include <cstddef>
#include <cstdint>
#include <vector>

/// Index into the object table plus the generation the object was born with.
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr bool IsNone() const { return generation == 0; }
};

class Object {
 public:
  Object();
  /// A copy is a new object with an id of its own.
  Object(const Object&);
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();

  ObjectId id() const { return id_; }

  /// Objects and components come from the engine's block pool: a clone
  /// made and destroyed during play reuses the blocks of earlier ones.
  static void* operator new(std::size_t size);
  static void operator delete(void* object, std::size_t size) noexcept;

  /// True while the object with this id has not been freed.
  static bool IsAlive(ObjectId id);
  /// The live object with this id, or nullptr: how a completion that
  /// arrives later finds out whether the component that asked still exists.
  static Object* Resolve(ObjectId id);

 private:
  ObjectId id_;
};
