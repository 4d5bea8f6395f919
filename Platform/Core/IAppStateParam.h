// IAppStateParam, a typed application-state parameter (bool switches, int settings such as pen thickness).
#pragma once

#include <Core/IGenericAppStateParam.h>

#include <functional>

namespace JXV::Hostwork {

// A typed application-state parameter (bool switches, int settings such as pen thickness).
template <class T>
class IAppStateParam : public virtual IGenericAppStateParam
{
public:
    virtual T value() const = 0;
    // A value equal to the current one changes nothing and emits nothing.
    virtual void setValue(const T& value) = 0;
    virtual nod::connection connectValueChanged(std::function<void(const T&)> callback) const = 0;
};

} // namespace JXV::Hostwork
