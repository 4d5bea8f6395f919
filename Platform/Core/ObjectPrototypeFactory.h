// ObjectPrototypeFactory, a registry service that makes further registry objects from a description.
#pragma once

#include <Core/BaseException.h>
#include <Core/IObjectRegistry.h>
#include <Core/IRegisteredObject.h>

#include <QMap>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <memory>
#include <vector>

namespace JXV {

// A registry service that makes further registry objects from a description; the registry's
// configuration file names one by its id for each object it lists. A factory that needs other
// services holds the registry it was made with.
class IRegisteredObjectFactory : public virtual IRegisteredObject
{
public:
    // The new object; a description it cannot use throws BaseException.
    virtual std::shared_ptr<IRegisteredObject> createRegisteredObject(const QMap<QString, QVariant>& description) = 0;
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

template <class T>
class IObjectPrototypeFactory : public virtual IRegisteredObjectFactory
{
public:
    virtual std::shared_ptr<T> createObject(const QMap<QString, QVariant>& description) = 0;
    virtual void addPrototype(std::shared_ptr<IObjectPrototype<T>> prototype) = 0;
};

// Makes objects of T through its prototypes, the first accepting one winning. A description of a
// type none of them knows may name a prototype registered as "<Type>_PROTOTYPE_ID" (kept once found)
// or, without "Type", a registered object under "Object".
template <class T>
class ObjectPrototypeFactory : public virtual IObjectPrototypeFactory<T>, public AbstractRegisteredObject
{
public:
    explicit ObjectPrototypeFactory(const std::shared_ptr<IObjectRegistry>& registry) : m_registry(registry) {}

    void addPrototype(std::shared_ptr<IObjectPrototype<T>> prototype) override
    {
        m_prototypes.push_back(std::move(prototype));
    }

    std::shared_ptr<T> createObject(const QMap<QString, QVariant>& description) override
    {
        const std::shared_ptr<IObjectRegistry> registry = m_registry.lock();
        for (const auto& prototype : m_prototypes)
            if (prototype && prototype->acceptsDescription(description))
                return prototype->clone(description, registry);

        const QString typeKey = QStringLiteral("Type");
        const QString objectKey = QStringLiteral("Object");
        if (description.contains(typeKey)) {
            const std::string id = description.value(typeKey).toString().toStdString() + "_PROTOTYPE_ID";
            if (const auto found = registry ? registry->getObjectIfAvailable<IObjectPrototype<T>>(id) : nullptr) {
                // Kept for later descriptions of its type, but only once.
                if (std::find(m_prototypes.begin(), m_prototypes.end(), found) == m_prototypes.end())
                    addPrototype(found);
                if (found->acceptsDescription(description))
                    return found->clone(description, registry);
            }
        } else if (description.contains(objectKey) && registry) {
            return registry->getObject<T>(description.value(objectKey).toString().toStdString());
        }
        throwAt("Core/ObjectPrototypeFactory", "115", "createObject", "Object description not supported");
    }

    std::shared_ptr<IRegisteredObject> createRegisteredObject(const QMap<QString, QVariant>& description) override
    {
        return std::dynamic_pointer_cast<IRegisteredObject>(createObject(description));
    }

    const std::vector<std::shared_ptr<IObjectPrototype<T>>>& prototypes() const { return m_prototypes; }

private:
    std::vector<std::shared_ptr<IObjectPrototype<T>>> m_prototypes;
    std::weak_ptr<IObjectRegistry> m_registry;
};

} // namespace JXV
