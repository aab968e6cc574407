/*
 * Walks an object tree depth first, asks each component not marked destroyed for its unset
 * references, and appends a line per field to one list shared by the whole recursion.
 */
#include "platform/core/reference_check.h"

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/game_object.h"

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace engine {
namespace {

std::string TypeName(const std::type_info& type) {
#if defined(__GNUG__)
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; if it fails, the raw
  // type name is used.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  if (status == 0 && demangled) return demangled.get();
#endif
  return type.name();
}

std::string PathOf(const GameObject& object) {
  std::string path = object.Name();
  // Prepends each ancestor in turn: C under B under A gives "A/B/C".
  for (const Transform* t = object.transform().Parent(); t; t = t->Parent())
    path = t->gameObject().Name() + "/" + path;
  return path;
}

void Collect(const GameObject& object, std::vector<std::string>& out) {
  // Returning here skips the destroyed object's whole subtree too.
  if (object.IsDestroyed()) return;
  std::string path;  // built for the first failure only: most objects have none
  for (const auto& component : object.Components()) {
    if (component->IsDestroyed()) continue;
    ReferenceCheck check;
    component->DeclareReferences(check);
    if (check.Unset().empty()) continue;
    if (path.empty()) path = PathOf(object);
    // Through this reference typeid yields the component's run-time class, not Component.
    const Component& declared = *component;
    const std::string type = TypeName(typeid(declared));
    for (const std::string& field : check.Unset())
      out.push_back(path + ": " + type + "." + field);
  }
  for (const Transform* child : object.transform().Children())
    Collect(child->gameObject(), out);
}

}  // namespace

std::vector<std::string> UnsetReferences(const GameObject& root) {
  std::vector<std::string> out;
  Collect(root, out);
  return out;
}

}  // namespace engine
