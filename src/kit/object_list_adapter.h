#pragma once
// ObjectListAdapter: adds and removes scene objects in a shared object list,
// for scene wiring (a slot template adding itself to the list of slots, say).
// Add and Remove fit an ObjectChannel. While no list is set both do nothing.

#include "platform/core/component.h"
#include "platform/shared/shared.h"

class ObjectListAdapter : public engine::Component {
 public:
  // The list is the scene's to set, when the component is made.
  explicit ObjectListAdapter(engine::ObjectList* list = nullptr) : objectList(list) {}

  void Add(engine::Object* value);
  // Takes out the first occurrence of `value`; nothing when it is not there.
  void Remove(engine::Object* value);

 private:
  engine::ObjectList* objectList;
};
