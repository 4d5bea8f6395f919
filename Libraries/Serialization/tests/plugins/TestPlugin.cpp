// A library that adds one serialization factory while it loads. Built twice, as
// SerializationTestPluginA and SerializationTestPluginB, each with its own class (PLUGIN_CLASS).
#include <Serialization/DefaultSerializationFactory.h>
#include <Serialization/SerializationObject.h>

#include <Core/IObjectRegistry.h>

#define PLUGIN_TEXT_OF(name) #name
#define PLUGIN_TEXT(name) PLUGIN_TEXT_OF(name)

namespace {

class PLUGIN_CLASS : public JXV::serialization::AbstractSerializationPropContainer
{
public:
    static const std::string s_objectTypeID;
    const std::string& objectTypeID() const override { return s_objectTypeID; }

private:
    int m_value = 0;
    JXV::serialization::SerializationProperty<int> m_valueProperty{this, "value", [this] { return m_value; },
                                                                   [this](const int& value) { m_value = value; }};
};
const std::string PLUGIN_CLASS::s_objectTypeID = PLUGIN_TEXT(PLUGIN_CLASS);

const JXV::serialization::SerializationFactoryRegistrator<PLUGIN_CLASS> registrator;

} // namespace

// Serves no id; the library handler requires an entry of its own.
JXV_REGISTER_OBJECT_ENTRY
{
    (void)id;
    (void)registry;
}
