// IDrillforgeFactory, which makes generator objects by exercise type or legacy class name.
#pragma once

#include <Drillforge/IDrillforge.h>

#include <QString>

#include <memory>
#include <string>

class QObject;
struct QMetaObject;

namespace JXV::drillforge::view {

// Makes generator objects by exercise type: current ones as shared objects, and objects of the legacy
// archive's classes by class name.
class IDrillforgeFactory
{
public:
    virtual ~IDrillforgeFactory() = default;

    virtual bool supportsType(const std::string& type) const = 0;
    // A new legacy object, owned by the caller; null when none.
    virtual QObject* createLegacyDrillforge(const QString& type) const = 0;
    virtual QObject* createLegacyDrillforge(const std::string& type) const = 0;
    virtual const QMetaObject* getMetaObject(const std::string& type) const = 0;
    // Empty when none.
    virtual std::shared_ptr<generator::IDrillforge> createDrillforge(std::string type) const = 0;
};

} // namespace JXV::drillforge::view
