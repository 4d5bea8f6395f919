// IPathProvider, the named locations ("UserData", "Logs", …) and their tags ("USER", "INTERNAL", "CACHED").
#pragma once

#include <Core/IRegisteredObject.h>

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace JXV::FileSystem {

// The named locations ("UserData", "Logs", …) and their tags ("USER", "INTERNAL", "CACHED").
class IPathProvider : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "PATH_PROVIDER_ID";

    struct NamedLocation
    {
        QString name;
        QString location;
        std::vector<std::string> tags;
    };

    // Registers (or replaces) a named location; false for an empty name.
    virtual bool registerPath(const QString& name, const QString& location, const std::vector<std::string>& tags) = 0;
    // The location registered under name (names compare exactly); no value when there is none.
    virtual std::optional<NamedLocation> namedLocation(const QString& name) const = 0;
    // Every registered location, in registration order.
    virtual std::vector<NamedLocation> namedLocations() const = 0;
};

} // namespace JXV::FileSystem
