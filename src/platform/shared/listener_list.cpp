#include "platform/shared/listener_list.h"

namespace engine {

ListenerKey ListenerKey::Unique() {
  static uint64_t serial = 0;
  ++serial;
  ListenerKey key;
  std::memcpy(key.op.data(), &serial, sizeof(serial));
  return key;  // target stays null: no object's operation can collide with it
}

}  // namespace engine
