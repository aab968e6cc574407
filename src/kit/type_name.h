#pragma once
// The qualified C++ name of a type, namespaces included ("Velmora::Utility::X"),
// for log lines and object names that name a type.

#include <string>
#include <typeinfo>

namespace Velmora {

// Demangles std::type_info::name(); falls back to the mangled form where the
// toolchain cannot demangle.
std::string QualifiedTypeName(const std::type_info& type);

template <class T>
const std::string& QualifiedTypeName() {
  static const std::string name = QualifiedTypeName(typeid(T));
  return name;
}

}  // namespace Velmora
