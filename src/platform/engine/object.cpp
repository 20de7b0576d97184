/*
 * Gives each Object a slot in a process-wide table for as long as it exists, so an id can be
 * checked later without touching freed memory. Constructors acquire a slot, the destructor
 * releases it, and lookups compare generations.
 */
#include "platform/engine/object.h"

#include "platform/engine/small_block_pool.h"

namespace {

struct Slot {
  Object* object = nullptr;
  // Starts at 1 because generation 0 marks an ObjectId that names nothing.
  uint32_t generation = 1;
};

// Grows only; freed indices are reused with a new generation.
struct ObjectTable {
  std::vector<Slot> slots;
  std::vector<uint32_t> freeList;

  ObjectId Acquire(Object* object) {
    uint32_t index;
    if (!freeList.empty()) {
      index = freeList.back();
      freeList.pop_back();
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.push_back({});
    }
    slots[index].object = object;
    return {index, slots[index].generation};
  }

  void Release(ObjectId id) {
    Slot& slot = slots[id.index];
    slot.object = nullptr;
    // Makes old ids stale before the index is reused: after {5, 1} is released, the next owner
    // gets {5, 2} and a lookup of {5, 1} finds nothing.
    ++slot.generation;
    freeList.push_back(id.index);
  }

  Object* Find(ObjectId id) const {
    if (id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
};

ObjectTable& Table() {
  static ObjectTable table;
  return table;
}

}  // namespace

Object::Object() : id_(Table().Acquire(this)) {}
Object::Object(const Object&) : id_(Table().Acquire(this)) {}
Object::~Object() { Table().Release(id_); }

bool Object::IsAlive(ObjectId id) { return Table().Find(id) != nullptr; }
Object* Object::Resolve(ObjectId id) { return Table().Find(id); }

void* Object::operator new(std::size_t size) { return SmallBlockPool::Allocate(size); }
void Object::operator delete(void* object, std::size_t size) noexcept { SmallBlockPool::Release(object, size); }
