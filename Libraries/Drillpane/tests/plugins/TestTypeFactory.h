/*
 * Serves exactly one type name, fixed at construction. The support query, both creation calls and
 * the meta-object lookup compare the given name with that one, and a different name gives false or
 * null rather than an error.
 */
#pragma once

// A per-type factory as a provider library would bring one: every legacy object is a plain QObject
// named by its type, every generator a TestDrillforge.

#include <Drillpane/AbstractDrillforgeFactory.h>

#include <Drillforge/IDrillforge.h>

#include <QObject>

#include <string>

namespace JXV::drillforge::view::test {

struct TestDrillforge : generator::IDrillforge
{
    explicit TestDrillforge(std::string made) : type(std::move(made)) {}
    std::string type;
};

class TestTypeFactory : public AbstractDrillforgeFactory
{
public:
    TestTypeFactory(const std::shared_ptr<IObjectRegistry>& registry, std::string type)
        : AbstractDrillforgeFactory(registry), m_type(std::move(type))
    {
    }

    bool supportsType(const std::string& type) const override { return type == m_type; }
    using AbstractDrillforgeFactory::createLegacyDrillforge;
    // The object is created without a parent, so nothing here deletes it and the caller has to
    // take it over. The using line above keeps the base class overloads callable, which this
    // override would otherwise hide.
    QObject* createLegacyDrillforge(const std::string& type) const override
    {
        if (type != m_type)
            return nullptr;
        auto* object = new QObject;
        object->setObjectName(QString::fromStdString(type));
        return object;
    }
    const QMetaObject* getMetaObject(const std::string& type) const override
    {
        return type == m_type ? &QObject::staticMetaObject : nullptr;
    }
    std::shared_ptr<generator::IDrillforge> createDrillforge(std::string type) const override
    {
        return type == m_type ? std::make_shared<TestDrillforge>(type) : nullptr;
    }

private:
    std::string m_type;
};

} // namespace JXV::drillforge::view::test
