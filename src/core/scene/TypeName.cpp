/*
 * Turns runtime type information into a short readable type name without namespaces.
 */
#include "core/scene/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace client {

std::string CppTypeName(const std::type_info& type) {
  int status = 0;
  // The demangled buffer is allocated with malloc, hence free as the deleter.
  const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                         std::free);
  return WithoutScopes(status == 0 && demangled ? demangled.get() : type.name());
}

std::string WithoutScopes(std::string name) {
  const size_t template_start = name.find('<');
  // Searching back from '<' spares scopes in the template arguments: a::B<c::D> becomes B<c::D>.
  const size_t last_scope = name.rfind("::", template_start);
  if (last_scope != std::string::npos) name.erase(0, last_scope + 2);
  return name;
}

}  // namespace client
