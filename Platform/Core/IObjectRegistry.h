// IObjectRegistry, the services of the process by string id.
#pragma once

#include <Core/BaseException.h>
#include <Core/IRegisteredObject.h>

#include <QString>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace JXV {

// Services by string id. The registry keeps every registered object until
// releaseRegisteredObjects(); lookups hand out further shared references.
class IObjectRegistry
{
public:
    virtual ~IObjectRegistry() = default;

    // The object registered under id, or empty when nothing usable is registered. Safe from any
    // thread, as are all members here.
    virtual std::shared_ptr<IRegisteredObject> getRegisteredObject(const std::string& id) const = 0;
    // As getRegisteredObject, for optional dependencies; never throws.
    virtual std::shared_ptr<IRegisteredObject> findRegisteredObject(const std::string& id) const noexcept = 0;
    // Registers object under id (replacing an earlier one) and gives it that id; a null object
    // clears the id's entry.
    virtual void addRegisteredObject(const std::string& id, std::shared_ptr<IRegisteredObject> object) = 0;
    // Drops the registry's references to every object; their destructors may still look services up.
    virtual void releaseRegisteredObjects() = 0;
    // Ids with a registered object, in byte order.
    virtual std::vector<std::string> registeredObjectIds() const = 0;

    // Makes and registers the objects a configuration file lists (a JSON file
    // {"objects": [{"id": …, "factory": …, "description": {…}}]}): each through the registered
    // IRegisteredObjectFactory named by "factory", registered under "id". An entry that fails is
    // logged and skipped; a file that cannot be read at all throws BaseException. Gives the number of
    // objects registered.
    virtual std::size_t loadConfigurationFile(const QString& path)
    {
        throwAt("Core/IObjectRegistry.h", "33", "loadConfigurationFile",
                "This registry reads no configuration file: '" + path.toStdString() + "'");
    }
    // The same for a path held as a Unicode string of the text library.
    template <class Text>
        requires requires(const Text& text) { text.toUtf8StdString(); }
    std::size_t loadConfigurationFile(const Text& path)
    {
        return loadConfigurationFile(QString::fromStdString(path.toUtf8StdString()));
    }

    // Typed lookup: the service as T, or a BaseException when it is missing or of another type.
    template <class T>
    std::shared_ptr<T> getObject(const std::string& id) const;

    // Optional typed lookup: empty when missing or of another type; logs nothing.
    template <class T>
    std::shared_ptr<T> getObjectIfAvailable(const std::string& id) const noexcept
    {
        return std::dynamic_pointer_cast<T>(findRegisteredObject(id));
    }
};

template <class T>
std::shared_ptr<T> IObjectRegistry::getObject(const std::string& id) const
{
    static const std::string sourceFile = "Core/IObjectRegistry.h";
    std::shared_ptr<IRegisteredObject> object = getRegisteredObject(id);
    if (!object)
        throwAt(sourceFile, "81", "getObject", "Object '" + id + "' is registered but empty");
    if (auto typed = std::dynamic_pointer_cast<T>(object))
        return typed;
    const IRegisteredObject& actual = *object;
    throwAt(sourceFile, "88", "getObject",
            "Object '" + id + "' is registered but not of the requested type. Expected: '" + typeid(T).name() +
                "' - Actual: '" + typeid(actual).name() + "'");
}

} // namespace JXV

// The entry every library exports; the library handler calls it for each id its configuration requests.
#define JXV_REGISTER_OBJECT_ENTRY                                                                           \
    extern "C" __attribute__((visibility("default"))) void registerObject(                                 \
        const std::string& id, std::shared_ptr<JXV::IObjectRegistry> registry)

using RegisterObjectFunction = void (*)(const std::string&, std::shared_ptr<JXV::IObjectRegistry>);
