// IRegisteredObject and AbstractRegisteredObject, the base of every service kept in the object registry.
#pragma once

#include <string>

namespace JXV {

// Base of every service kept in the object registry.
class IRegisteredObject
{
public:
    virtual ~IRegisteredObject() = default;
    // The id the registry keeps the object under; empty before it is registered.
    virtual std::string objectID() const = 0;
    // Called by the registry as it registers the object; nothing else should call it.
    virtual void setObjectID(const std::string& id) = 0;
};

class AbstractRegisteredObject : public virtual IRegisteredObject
{
public:
    std::string objectID() const override { return m_objectID; }
    void setObjectID(const std::string& id) override { m_objectID = id; }

private:
    std::string m_objectID;
};

} // namespace JXV
