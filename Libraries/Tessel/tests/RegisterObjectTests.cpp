/*
 * Drives a library's registration entry in two ways: called directly with a fresh ObjectRegistry,
 * and through the handler that loadModelLibraries() returns. The direct path goes through the
 * registerObject helper, which forwards an id and a registry to the entry, and the test then
 * inspects what landed in that registry. The handler path looks up the same three ids plus the
 * generic node factory, then builds nodes by type name with it.
 */
#include "ItemModelTestSupport.h"

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/IHyperlinkItem.h>
#include <Tessel/IInteractiveAssistanceSettingsFactory.h>
#include <Tessel/IInternalLinkManager.h>

#include <Plinth/IGenericNodeFactory.h>

#include <Serialization/ISerializationFactoryManager.h>

#include <Core/LibraryEntry.h>

#include <gtest/gtest.h>


using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// This library's own entry: other libraries of the process export one of the same name.
void registerObject(const std::string& id, std::shared_ptr<IObjectRegistry> registry)
{
    // The address of s_createItem only marks which loaded library to take the entry from. Being a
    // function-local static, the result is looked up on the first call and reused afterwards.
    static const RegisterObjectFunction entry =
        libraryEntryContaining(reinterpret_cast<const void*>(&AbstractItemFactory::s_createItem));
    entry(id, std::move(registry));
}

} // namespace

TEST(RegisterObjectTests, ServesItsIdsExactly)
{
    const auto registry = std::make_shared<ObjectRegistry>();
    // A trailing space, lower case, an id this entry does not serve and an empty id must each
    // leave the registry untouched, so ids are compared whole and case-sensitively.
    for (const char* id : {"INTERNAL_LINK_MANAGER ", "internal_link_manager", "GENERIC_MODEL_NODE_FACTORY", ""})
        registerObject(id, registry);
    EXPECT_TRUE(registry->registeredObjectIds().empty());

    registerObject("SERIALIZATION_FACTORY_MANAGER", registry);
    registerObject("INTERACTIVE_ASSISTANCE_SETTINGS_FACTORY", registry);
    registerObject("INTERNAL_LINK_MANAGER", registry);
    EXPECT_NE(registry->getObject<serialization::ISerializationFactoryManager>("SERIALIZATION_FACTORY_MANAGER"), nullptr);
    EXPECT_NE(registry->getObject<IInteractiveAssistanceSettingsFactory>("INTERACTIVE_ASSISTANCE_SETTINGS_FACTORY"),
              nullptr);
    const auto manager = registry->getObject<IInternalLinkManager>("INTERNAL_LINK_MANAGER");
    EXPECT_EQ(manager->objectID(), "INTERNAL_LINK_MANAGER");

    // Each request builds a new object, which replaces the earlier one.
    registerObject("INTERNAL_LINK_MANAGER", registry);
    // The local manager keeps the first object alive, so the second cannot be allocated at the
    // same address and the pointer comparison is meaningful.
    EXPECT_NE(registry->getObject<IInternalLinkManager>("INTERNAL_LINK_MANAGER"), manager);
    // Four served requests leave three ids, because the repeated one reuses its slot.
    EXPECT_EQ(registry->registeredObjectIds().size(), 3u);
}

TEST(RegisterObjectTests, TheHostFindsTheModelThroughTheLibraryHandler)
{
    const auto handler = loadModelLibraries();
    const auto registry = handler->getObjectRegistry();
    EXPECT_NE(registry->getObject<serialization::ISerializationFactoryManager>("SERIALIZATION_FACTORY_MANAGER"), nullptr);
    EXPECT_NE(registry->getObject<IInteractiveAssistanceSettingsFactory>("INTERACTIVE_ASSISTANCE_SETTINGS_FACTORY"),
              nullptr);
    EXPECT_NE(registry->getObject<IInternalLinkManager>("INTERNAL_LINK_MANAGER"), nullptr);

    const auto factory = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    for (const char* type : {"DOCUMENT", "DOCUMENTPAGE", "HYPERLINK_ITEM"}) {
        const auto node = factory->createNode(type);
        ASSERT_NE(node, nullptr) << type;
        EXPECT_EQ(node->type(), type);
        EXPECT_NE(node->hierarchy(), nullptr);
    }
    EXPECT_NE(INodeFactory::create<IDocumentNode>(factory, "DOCUMENT"), nullptr);
    EXPECT_NE(INodeFactory::create<IDocumentPage>(factory, "DOCUMENTPAGE"), nullptr);
    EXPECT_NE(INodeFactory::create<IHyperlinkItem>(factory, "HYPERLINK_ITEM"), nullptr);
    // An unknown type yields a node of type UNDEFINED instead of null, which is why the result is
    // dereferenced directly.
    EXPECT_EQ(factory->createNode("NO_SUCH_TYPE")->type(), "UNDEFINED");
}
