/*
 * Asks the C++ ABI for the readable type name, keeping the raw one as fallback.
 */
#include "kit/type_name.h"

#include <cstdlib>
#include <memory>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace Velmora {

std::string QualifiedTypeName(const std::type_info& type) {
#if defined(__GNUG__)
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  if (status == 0 && demangled) return demangled.get();
#endif
  return type.name();
}

}  // namespace Velmora
