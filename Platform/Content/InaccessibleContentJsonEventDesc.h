// The event recorded when a content catalogue could not be stored.
#pragma once

#include <Core/AbstractEventDesc.h>

#include <string>

namespace JXV::content {

// A content catalogue that could not be stored.
class InaccessibleContentJsonEventDesc : public AbstractEventDesc
{
public:
    InaccessibleContentJsonEventDesc() : AbstractEventDesc(Failure) {}
    std::string type() const override { return "InaccessibleContentJsonEventDesc"; }
};

} // namespace JXV::content
