// IGenericAppStateParam, one value of the application's state seen without its type.
#pragma once

#include <nod/nod.hpp>

#include <QVariant>

#include <functional>

namespace JXV::Hostwork {

// One value of the application's state, seen without its type. The parameters keep the
// application layer's namespace but live here, header-only, because the configuration hands
// them out and the application layer builds its own parameters on them.
class IGenericAppStateParam
{
public:
    virtual ~IGenericAppStateParam() = default;

    virtual QVariant genericValue() const = 0;
    virtual void setGenericValue(const QVariant& value) = 0;
    virtual void resetToDefault() = 0;
    // Called with the new value after every change.
    virtual nod::connection connectGenericValueChanged(std::function<void(const QVariant&)> callback) const = 0;
};

} // namespace JXV::Hostwork
