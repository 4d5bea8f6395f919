#pragma once

#include <string>

namespace JXV {

// Base of every service kept in the object registry.
class IRegisteredObject
{
public:
    virtual ~IRegisteredObject() = default;
    virtual std::string objectID() const = 0;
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
