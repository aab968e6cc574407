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

  // The live object behind an id, or nullptr once it is gone.
  static Object* Find(ObjectId id);

 protected:
  explicit Object(std::string_view name = {});

 private:
  ObjectId id_;
  std::string name_;
};

}  // namespace engine
