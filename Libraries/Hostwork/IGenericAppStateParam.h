#pragma once

#include <nod/nod.hpp>

#include <QVariant>

#include <functional>

namespace JXV::Hostwork {

// One value of the application's state, seen without its type. Header-only, so the
// Core layer can hand parameters out without linking this library.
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
