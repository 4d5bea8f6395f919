// The throw-site convention for an exception whose message its own constructor builds.
#pragma once

#include <Core/BaseException.h>

#include <string>

namespace JXV::Kinetra {

// The throw-site convention for an exception whose message its own constructor builds: the warning
// is logged first, then the location is stored and the exception thrown.
template <class Exception>
[[noreturn]] void throwBuiltAt(const std::string& sourceFile, const std::string& line, const std::string& function,
                               Exception exception)
{
    Logger::warning() << throwSitePrefix(sourceFile, line, function) << "Exception thrown! " << exception.what();
    exception.setSourceLocation(sourceFile, line, function);
    throw exception;
}

} // namespace JXV::Kinetra

#define KINETRA_THROW_BUILT(exception) \
    ::JXV::Kinetra::throwBuiltAt(__FILE__, std::to_string(__LINE__), __func__, (exception))
