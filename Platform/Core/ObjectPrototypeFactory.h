#pragma once

#include <Core/IObjectRegistry.h>
#include <Core/IRegisteredObject.h>

#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>

namespace JXV {

// A registry service that makes further registry objects from a description; the registry's
// configuration file names one by its id for each object it lists. A factory that needs other
// services holds the registry it was made with.
class IRegisteredObjectFactory : public virtual IRegisteredObject
{
public:
    // The new object, or empty for a description of no kind it makes; a description it cannot use
    // throws BaseException.
    virtual std::shared_ptr<IRegisteredObject> createObject(const QMap<QString, QVariant>& description) = 0;
    // What the registry's configuration file uses: createObject unless a factory says otherwise.
    virtual std::shared_ptr<IRegisteredObject> createRegisteredObject(const QMap<QString, QVariant>& description)
    {
        return createObject(description);
    }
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
