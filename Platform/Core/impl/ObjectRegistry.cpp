#include <Core/impl/ObjectRegistry.h>

namespace JXV {

std::shared_ptr<IRegisteredObject> ObjectRegistry::getRegisteredObject(const std::string& id) const
{
    return findRegisteredObject(id);
}

std::shared_ptr<IRegisteredObject> ObjectRegistry::findRegisteredObject(const std::string& id) const noexcept
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_objects.find(id);
    return it == m_objects.end() ? nullptr : it->second;
}

void ObjectRegistry::addRegisteredObject(const std::string& id, std::shared_ptr<IRegisteredObject> object)
{
    if (object)
        object->setObjectID(id);
    std::shared_ptr<IRegisteredObject> replaced;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A later registration replaces the earlier one, which is released outside the lock.
        replaced = std::exchange(m_objects[id], std::move(object));
    }
}

void ObjectRegistry::releaseRegisteredObjects()
{
    std::map<std::string, std::shared_ptr<IRegisteredObject>, std::less<>> released;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        released.swap(m_objects);
    }
    // Destructors may look up other services; they run without the lock.
    released.clear();
}

std::vector<std::string> ObjectRegistry::registeredObjectIds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> ids;
    for (const auto& [id, object] : m_objects)
        if (object)
            ids.push_back(id);
    return ids;
}

} // namespace JXV
