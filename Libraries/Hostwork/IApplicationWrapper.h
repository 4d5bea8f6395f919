// IApplicationWrapper, the application object as a registered service ("APPLICATION").
#pragma once

namespace JXV::Hostwork {

class IDorvaneApplication;

// The application object as a registered service ("APPLICATION").
class IApplicationWrapper
{
public:
    static constexpr const char* ID = "APPLICATION";

    virtual ~IApplicationWrapper() = default;
    virtual IDorvaneApplication* application() const = 0;
};

} // namespace JXV::Hostwork
