/*
 * Each call goes straight through to the list behind a null check.
 */
#include "kit/object_list_adapter.h"

void ObjectListAdapter::Add(engine::Object* value) {
  if (objectList) objectList->Add(value);
}

void ObjectListAdapter::Remove(engine::Object* value) {
  if (objectList) objectList->Remove(value);
}
