#pragma once
// Base of everything the engine hands out weak handles to: scene objects,
// components and templates.
//
// Every live Object owns one slot of a process-wide table; its id is the slot
// index plus the slot's generation. Destroying the Object bumps the generation,
// so every Handle taken earlier reads as missing from then on and nothing
// dangles. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace engine {

struct ObjectId {
  uint32_t index = 0;  // 0 is never a live slot: a default id is "nothing"
  uint32_t generation = 0;

  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }

  // The live object behind an id, or nullptr once it is gone. Inline: every
  // Handle dereference comes here, a hundred times and more a frame.
  static Object* Find(ObjectId id);

 protected:
  explicit Object(std::string_view name = {});

 private:
  ObjectId id_;
  std::string name_;
};

namespace object_detail {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// The table's storage as Find reads it, mirrored by object.cpp whenever the
// table grows. Constant-initialised, so a lookup from a static constructor
// before any Object exists reads an empty table.
inline Slot* slots = nullptr;
inline uint32_t slotCount = 0;

}  // namespace object_detail

inline Object* Object::Find(ObjectId id) {
  // Slot 0 never holds an object, so a default id needs no test of its own.
  if (id.index >= object_detail::slotCount) return nullptr;
  const object_detail::Slot& slot = object_detail::slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

/// `dynamic_cast<T*>(object)`, nullptr for nullptr. For a final T (GameObject) an exact type test:
/// the runtime's cast walks the class tree and compares type names on every miss, and scene-object
/// lists are cast so many times a frame.
template <class T>
T* ObjectAs(Object* object) {
  if constexpr (std::is_final_v<T>) {
    return object && typeid(*object) == typeid(T) ? static_cast<T*>(object) : nullptr;
  } else {
    return dynamic_cast<T*>(object);
  }
}

}  // namespace engine
