// INodeComponentFactory, which makes the legacy archive's node components by class name.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QObject;
struct QMetaObject;

namespace JXV::worksheet::view {

// Makes the legacy archive's node components by class name.
class INodeComponentFactory
{
public:
    virtual ~INodeComponentFactory() = default;

    // Exact, byte for byte.
    virtual bool supportsType(std::string type) const = 0;
    virtual const std::vector<std::string>& supportedTypes() const = 0;
    // A new legacy object, owned by the caller; null when none.
    virtual QObject* createLegacyComponent(std::string type) const = 0;
    virtual const QMetaObject* getMetaObject(const std::string& type) const = 0;
};

} // namespace JXV::worksheet::view
