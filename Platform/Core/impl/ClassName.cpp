/*
 * Turns a type's mangled name into a readable one, or returns the raw name when that fails.
 */
#include <Core/ClassName.h>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace JXV {

std::string className(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free.
    const std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

} // namespace JXV
