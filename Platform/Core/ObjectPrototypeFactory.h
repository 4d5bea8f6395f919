#pragma once

#include <Core/IObjectRegistry.h>
#include <Core/IRegisteredObject.h>

#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>

namespace JXV {

// A registry service that makes further registry objects from a description; the registry's
// configuration file names one by its id for each object it lists.
class IRegisteredObjectFactory : public virtual IRegisteredObject
{
public:
    // The new object; a description it cannot use throws BaseException.
    virtual std::shared_ptr<IRegisteredObject> createRegisteredObject(const QMap<QString, QVariant>& description,
                                                                      IObjectRegistry& registry) = 0;
};

// One kind of object that a prototype factory can make: it says whether a description is its own
// and makes a new object for it.
template <class T>
class IObjectPrototype
{
public:
    virtual ~IObjectPrototype() = default;
    virtual bool acceptsDescription(const QMap<QString, QVariant>& description) const = 0;
    virtual std::shared_ptr<T> clone(const QMap<QString, QVariant>& description,
                                     std::shared_ptr<IObjectRegistry> registry) const = 0;
};

} // namespace JXV
