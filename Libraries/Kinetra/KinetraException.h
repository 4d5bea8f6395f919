// KinetraException, the behaviour engine's error, and its throw macro KINETRA_THROW.
#pragma once

#include <Core/BaseException.h>
#include <Lexica/UniString.h>

#include <string>

namespace JXV::Kinetra {

// The behaviour engine's error: its message is the UTF-8 text of a UniString.
class KinetraException : public BaseException
{
public:
    explicit KinetraException(const UniString& message) : BaseException(message.toUtf8StdString()) {}
    // Text that is already UTF-8 (the throw macro passes its message this way).
    explicit KinetraException(const std::string& utf8Message) : BaseException(utf8Message) {}
    explicit KinetraException(const char* utf8Message) : BaseException(utf8Message) {}
};

} // namespace JXV::Kinetra

// Logs the throw-site warning and throws a KinetraException with the message (UTF-8 std::string).
#define KINETRA_THROW(message) JXV_THROW(::JXV::Kinetra::KinetraException, (message))
