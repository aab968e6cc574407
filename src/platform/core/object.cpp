/*
 * Gives each Object a table slot on construction, taking the most recently freed one first, and
 * retires the slot's generation on destruction.
 */
#include "platform/core/object.h"

#include <vector>

namespace engine {
namespace {

using object_detail::Slot;

// Slot 0 stays empty so that a zero id never resolves.
struct Registry {
  std::vector<Slot> slots{1};
  std::vector<uint32_t> free;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object(std::string_view name) : name_(name) {
  Registry& r = TheRegistry();
  uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.emplace_back();
    // Growth may move the storage, so the mirror Find reads is refreshed; reusing a slot changes
    // neither pointer nor count.
    object_detail::slots = r.slots.data();
    object_detail::slotCount = static_cast<uint32_t>(r.slots.size());
  }
  r.slots[index].object = this;
  id_ = ObjectId{index, r.slots[index].generation};
}

Object::~Object() {
  Registry& r = TheRegistry();
  Slot& slot = r.slots[id_.index];
  slot.object = nullptr;
  // Once slot 5 goes from generation 1 to 2, the old id {5, 1} no longer matches.
  ++slot.generation;
  r.free.push_back(id_.index);
}

}  // namespace engine
