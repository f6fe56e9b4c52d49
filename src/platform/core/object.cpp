/*
 * Gives each Object a slot in one process-wide table on construction and takes it back on
 * destruction. A handle kept elsewhere resolves to null once its slot's generation has moved on,
 * even if a new object sits there.
 */
#include "platform/core/object.h"

#include <vector>

namespace {
struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
// Slot 0 stays empty so the zero handle is null. Freed slots are reused with a new generation.
struct HandleTable {
  std::vector<Slot> slots{1};
  std::vector<std::uint32_t> freeList;
  std::uint64_t nextId = 1;
};
HandleTable& Table() {
  static HandleTable table;
  return table;
}
}  // namespace

Object::Object() {
  HandleTable& t = Table();
  std::uint32_t index;
  if (!t.freeList.empty()) {
    index = t.freeList.back();
    t.freeList.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[index].object = this;
  handle_ = {index, t.slots[index].generation};
  instanceId_ = t.nextId++;
}

Object::~Object() {
  HandleTable& t = Table();
  Slot& s = t.slots[handle_.index];
  s.object = nullptr;
  // After slot 5 at generation 1 is freed, handle {5, 1} no longer matches, and the next object
  // there gets {5, 2}.
  ++s.generation;
  t.freeList.push_back(handle_.index);
}

Object* Object::Resolve(ObjectHandle h) {
  if (h.index == 0) return nullptr;
  HandleTable& t = Table();
  if (h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}
