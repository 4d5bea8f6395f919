// NotImplementedException, thrown by an operation a class offers but does not carry out.
#pragma once

#include <Core/BaseException.h>

#include <string>

namespace JXV {

// An operation a class offers but does not carry out. Made from the operation's full signature, so the
// message reads "Not implemented: '<signature>'".
class NotImplementedException : public BaseException
{
public:
    explicit NotImplementedException(const std::string& signature)
        : BaseException("Not implemented: '" + signature + "'")
    {
    }
};

} // namespace JXV
