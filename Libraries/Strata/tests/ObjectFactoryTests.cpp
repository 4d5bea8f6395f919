// The object factory's five sources, asked in a fixed order per operation: fake view, node-component
// and generator-view factories that log each question, the host's helper constructors and the
// classes registered as their library loaded.

#include "ArchiveTestObjects.h"

#include <Strata/ObjectFactory.h>

#include <Core/BaseException.h>
#include <Drillpane/IDrillforgeFactory.h>
#include <Panora/AbstractNode.h>
#include <Panora/INodeComponentFactory.h>
#include <Panora/INodeFactory.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace view = JXV::worksheet::view;

using AskLog = std::vector<std::string>;

// Separates the entries with single spaces, so {"view", "component"} reads "view component". An
// empty log gives an empty string, which tests use to show that no source was asked.
std::string joined(const AskLog& log)
{
    std::string text;
    for (const std::string& entry : log)
        text += (text.empty() ? "" : " ") + entry;
    return text;
}

// A view node that is no Qt object, and one that is.
class PlainViewNode : public view::AbstractNode
{
};

// Has no meta object of its own, so metaObject() reports CFromView, the class the tables expect.
// The two bases are unrelated, so getting from the view node to the QObject takes a cast at run
// time, which PlainViewNode fails.
class QtViewNode : public CFromView, public view::AbstractNode
{
};

// The methods that take a type name go through asked(), so each call leaves one entry in the log.
// The overloads that take a model node return nothing and log nothing.
class FakeViewFactory : public view::INodeFactory
{
public:
    FakeViewFactory(AskLog& log, std::set<QString> names) : m_log(log), m_names(std::move(names)) {}

    bool supportsType(QString type) const override { return asked(type); }
    const std::vector<QString>& supportedTypes() const override { return m_none; }
    QObject* createLegacyNode(std::shared_ptr<JXV::worksheet::model::INode>) const override { return nullptr; }
    QObject* createLegacyNode(QString type) const override { return asked(type) ? new CFromView : nullptr; }
    const QMetaObject* getMetaObject(QString type) const override
    {
        return asked(type) ? &CFromView::staticMetaObject : nullptr;
    }
    std::shared_ptr<view::INode> createNode(std::shared_ptr<JXV::worksheet::model::IEditableNode>) const override
    {
        return {};
    }
    std::shared_ptr<view::INode> createNode(const QString& type) const override
    {
        if (!asked(type))
            return {};
        // This name is supported and yields a node, but one that is no QObject. It drives the case
        // where the view factory answers and its answer still cannot be used.
        if (type == QLatin1String("PlainView"))
            return std::make_shared<PlainViewNode>();
        return std::make_shared<QtViewNode>();
    }

private:
    // Logs before it looks the name up, so a refusal leaves a trace as well. That is what lets the
    // tests see the sources that were passed over.
    bool asked(const QString& type) const
    {
        m_log.push_back("view");
        return m_names.count(type) > 0;
    }

    // A reference, shared by the three fakes, so that one log shows the order across them. The log
    // must outlive the factory.
    AskLog& m_log;
    std::set<QString> m_names;
    std::vector<QString> m_none;
};

class FakeComponentFactory : public view::INodeComponentFactory
{
public:
    FakeComponentFactory(AskLog& log, std::set<std::string> names) : m_log(log), m_names(std::move(names)) {}

    bool supportsType(std::string type) const override { return asked(type); }
    const std::vector<std::string>& supportedTypes() const override { return m_none; }
    QObject* createLegacyComponent(std::string type) const override
    {
        return asked(type) ? new CFromComponent : nullptr;
    }
    const QMetaObject* getMetaObject(const std::string& type) const override
    {
        return asked(type) ? &CFromComponent::staticMetaObject : nullptr;
    }

private:
    bool asked(const std::string& type) const
    {
        m_log.push_back("component");
        return m_names.count(type) > 0;
    }

    AskLog& m_log;
    std::set<std::string> m_names;
    std::vector<std::string> m_none;
};

class FakeGeneratorFactory : public JXV::drillforge::view::IDrillforgeFactory
{
public:
    FakeGeneratorFactory(AskLog& log, std::set<std::string> names) : m_log(log), m_names(std::move(names)) {}

    bool supportsType(const std::string& type) const override { return asked(type); }
    // Forwards to the std::string overload, which does the logging, so a call through either one
    // counts once.
    QObject* createLegacyDrillforge(const QString& type) const override
    {
        return createLegacyDrillforge(type.toStdString());
    }
    QObject* createLegacyDrillforge(const std::string& type) const override
    {
        return asked(type) ? new CFromGenerator : nullptr;
    }
    const QMetaObject* getMetaObject(const std::string& type) const override
    {
        return asked(type) ? &CFromGenerator::staticMetaObject : nullptr;
    }
    // Gives no object and leaves no log entry. A test that sees "generator" once therefore knows
    // that just the name was asked for.
    std::shared_ptr<JXV::generator::IDrillforge> createDrillforge(std::string) const override { return {}; }

private:
    bool asked(const std::string& type) const
    {
        m_log.push_back("generator");
        return m_names.count(type) > 0;
    }

    AskLog& m_log;
    std::set<std::string> m_names;
};

// "PlainView", "GeneratorName" and "Everywhere" are also known to the fake factories. The overlap
// shows which source wins; "HelperName" is the one no factory knows.
const std::vector<std::string> helperNames{"HelperName", "PlainView", "GeneratorName", "Everywhere"};

class ObjectFactorySources : public testing::Test
{
protected:
    // Puts the fakes into the factory's static members, which are shared by the whole process, so
    // TearDown has to undo each of these steps.
    void SetUp() override
    {
        CObjectFactory::s_viewNodeFactory = m_view;
        CObjectFactory::s_viewNodeComponentFactory = m_component;
        CObjectFactory::s_generatorFactory = m_generator;
        for (const std::string& name : helperNames)
            CObjectFactory::s_helperConstructorMap[name] = {&CFromHelper::staticMetaObject, [this] {
                                                                // The entry is logged when the function runs, not
                                                                // when the map is searched. Lookups that stop at a
                                                                // helper therefore show no "helper", while creation
                                                                // does. The function captures this fixture and must
                                                                // not stay in the map after it.
                                                                m_log.push_back("helper");
                                                                return new CFromHelper;
                                                            }};
    }

    // Runs after the test body's locals are gone, so a live count other than 0 means that an
    // object made in the test was leaked.
    void TearDown() override
    {
        CObjectFactory::s_viewNodeFactory.reset();
        CObjectFactory::s_viewNodeComponentFactory.reset();
        CObjectFactory::s_generatorFactory.reset();
        for (const std::string& name : helperNames)
            CObjectFactory::s_helperConstructorMap.erase(name);
        EXPECT_EQ(CCounted::live(), 0);
    }

    // Declared ahead of the three factories because their initialisers take a reference to it; the
    // order also makes it the last of them to be destroyed.
    AskLog m_log;
    std::shared_ptr<FakeViewFactory> m_view =
        std::make_shared<FakeViewFactory>(m_log, std::set<QString>{"ViewName", "PlainView", "Everywhere"});
    std::shared_ptr<FakeComponentFactory> m_component =
        std::make_shared<FakeComponentFactory>(m_log, std::set<std::string>{"ComponentName", "Everywhere"});
    std::shared_ptr<FakeGeneratorFactory> m_generator =
        std::make_shared<FakeGeneratorFactory>(m_log, std::set<std::string>{"GeneratorName", "Everywhere"});
};

// Null maps to null, so a row without an answer can be compared in the same way as the others.
const QMetaObject* classOf(const QObject* object) { return object ? object->metaObject() : nullptr; }

} // namespace

TEST_F(ObjectFactorySources, EachLookupStopsAtTheFirstSourceThatAnswers)
{
    const QMetaObject* const view = &CFromView::staticMetaObject;
    const QMetaObject* const component = &CFromComponent::staticMetaObject;
    const QMetaObject* const generator = &CFromGenerator::staticMetaObject;
    const QMetaObject* const helper = &CFromHelper::staticMetaObject;
    const QMetaObject* const registered = &CFromRegistered::staticMetaObject;
    // The log ends at the first factory that knows the name. Helpers and registered classes leave
    // no mark when merely searched, so "HelperName", "RegisteredName" and "Nowhere" share the same
    // log and differ in the answer.
    const struct
    {
        const char* name;
        const QMetaObject* answer; // the class the source stands for; null: no source answers
        const char* asked;
    } rows[] = {
        {"ViewName", view, "view"},
        {"ComponentName", component, "view component"},
        {"GeneratorName", generator, "view component generator"},
        {"HelperName", helper, "view component generator"},
        {"RegisteredName", registered, "view component generator"},
        {"Everywhere", view, "view"},
        {"Nowhere", nullptr, "view component generator"},
    };
    for (const auto& [name, answer, asked] : rows) {
        SCOPED_TRACE(name);
        m_log.clear();
        EXPECT_EQ(CObjectFactory::isRegistered(name), answer != nullptr);
        EXPECT_EQ(joined(m_log), asked);

        m_log.clear();
        EXPECT_EQ(CObjectFactory::findMetaObject(name), answer);
        EXPECT_EQ(joined(m_log), asked);

        m_log.clear();
        // The raw object belongs to the caller, so the unique_ptr deletes it at the end of the
        // row.
        const std::unique_ptr<QObject> raw(CObjectFactory::createRawObject(name));
        EXPECT_EQ(classOf(raw.get()), answer);
        // Creation asks the same sources as the two lookups; the one addition is the helper's
        // function being run.
        EXPECT_EQ(joined(m_log), std::string(asked) + (answer == helper ? " helper" : ""));
    }
}

// Shared creation asks the view node factory for a view node and the generator-view factory only
// whether it knows the name; the node-component factory is never asked.
TEST_F(ObjectFactorySources, SharedCreationSkipsTheComponentFactoryAndViewNodesThatAreNoQtObjects)
{
    // For "PlainView" the view node is discarded and the search goes on to the helper.
    // "ComponentName" ends at the registered class of that name, where raw creation would have
    // returned the component factory's object.
    const struct
    {
        const char* name;
        const QMetaObject* answer;
        const char* asked;
    } rows[] = {
        {"ViewName", &CFromView::staticMetaObject, "view"},
        {"Everywhere", &CFromView::staticMetaObject, "view"},
        {"PlainView", &CFromHelper::staticMetaObject, "view generator helper"},
        {"ComponentName", &CFromRegistered::staticMetaObject, "view generator"},
        {"HelperName", &CFromHelper::staticMetaObject, "view generator helper"},
        {"RegisteredName", &CFromRegistered::staticMetaObject, "view generator"},
        {"Nowhere", nullptr, "view generator"},
    };
    for (const auto& [name, answer, asked] : rows) {
        SCOPED_TRACE(name);
        m_log.clear();
        const std::shared_ptr<QObject> object = CObjectFactory::CreateObject(name);
        EXPECT_EQ(classOf(object.get()), answer);
        EXPECT_EQ(joined(m_log), asked);
        // A count of 1 shows that the factory keeps no share in what it returns; an empty pointer
        // counts 0.
        EXPECT_EQ(object.use_count(), object ? 1 : 0);
    }
    // The view node's owner is the result's.
    std::shared_ptr<QObject> object = CObjectFactory::CreateObject("ViewName");
    // The cast from QObject across to INode succeeds only if both belong to one object. Releasing
    // the QObject pointer must then destroy the whole node, which the live count in TearDown
    // confirms.
    EXPECT_NE(dynamic_cast<view::INode*>(object.get()), nullptr);
    object.reset();
}

TEST_F(ObjectFactorySources, SharedCreationOfAGeneratorViewNameFailsBeforeHelpersAndRegisteredClasses)
{
    try {
        // A helper is installed under this name too, so going on past the generator factory would
        // return an object and log "helper". The exact log below rules that out.
        CObjectFactory::CreateObject("GeneratorName");
        ADD_FAILURE() << "no error";
    } catch (const JXV::BaseException& e) {
        EXPECT_STREQ(e.what(), "Trying to create object 'GeneratorName' - generator cannot be cast to QObject");
    }
    EXPECT_EQ(joined(m_log), "view generator");
}

// Only registration gives a schema, whichever source knows the class.
TEST_F(ObjectFactorySources, SchemasComeFromRegistrationAlone)
{
    // All three factories and a helper know "Everywhere", yet its 4 comes from the registration.
    // Names without one give 0, and the empty log shows that no factory was asked.
    EXPECT_EQ(CObjectFactory::schemaForClass("Everywhere"), 4);
    EXPECT_EQ(CObjectFactory::schemaForClass("ViewName"), 0);
    EXPECT_EQ(CObjectFactory::schemaForClass("HelperName"), 0);
    EXPECT_EQ(CObjectFactory::schemaForClass("CItem"), 2);
    EXPECT_EQ(joined(m_log), "");
}

TEST_F(ObjectFactorySources, ExpiredFactoriesAreSkipped)
{
    // The factory's static members do not keep the fakes alive. This one has no other owner and is
    // gone when the statement ends; the resets below do the same to the fixture's three.
    CObjectFactory::s_viewNodeFactory = std::make_shared<FakeViewFactory>(m_log, std::set<QString>{"ViewName"});
    m_view.reset();
    m_component.reset();
    m_generator.reset();
    EXPECT_FALSE(CObjectFactory::isRegistered("ViewName"));
    EXPECT_EQ(CObjectFactory::findMetaObject("ComponentName"), &CFromRegistered::staticMetaObject);
    // With the generator factory gone, nothing raises the cast error for this name and its helper
    // creates the object. That call accounts for the single entry in the log.
    EXPECT_EQ(CObjectFactory::CreateObject("GeneratorName")->metaObject(), &CFromHelper::staticMetaObject);
    EXPECT_EQ(joined(m_log), "helper");
}

TEST(ObjectFactory, OnlyTheBaseClassIsKnownWithoutFactoriesOrHelpers)
{
    EXPECT_TRUE(CObjectFactory::isRegistered("CSerializableObject"));
    EXPECT_EQ(CObjectFactory::schemaForClass("CSerializableObject"), 1);
    EXPECT_EQ(CObjectFactory::findMetaObject("CSerializableObject"), &CSerializableObject::staticMetaObject);
    const std::unique_ptr<QObject> raw(CObjectFactory::createRawObject("CSerializableObject"));
    EXPECT_EQ(classOf(raw.get()), &CSerializableObject::staticMetaObject);
    // An object without a parent has nobody else to delete it, so the caller has to own it.
    EXPECT_EQ(raw->parent(), nullptr);
    EXPECT_EQ(classOf(CObjectFactory::CreateObject("CSerializableObject").get()),
              &CSerializableObject::staticMetaObject);

    // Covers an unregistered name, the empty name and a known name in the wrong case: lookup is
    // case-sensitive, and an unknown name gives a null or 0 instead of an exception.
    for (const char* unknown : {"CUnknown", "", "cserializableobject"}) {
        EXPECT_FALSE(CObjectFactory::isRegistered(unknown));
        EXPECT_EQ(CObjectFactory::findMetaObject(unknown), nullptr);
        EXPECT_EQ(CObjectFactory::createRawObject(unknown), nullptr);
        EXPECT_EQ(CObjectFactory::CreateObject(unknown), nullptr);
        EXPECT_EQ(CObjectFactory::schemaForClass(unknown), 0);
    }
}

TEST(ObjectFactory, AHelperWithoutFunctionIsKnownButCannotCreate)
{
    // The entry has a meta object but an empty function. Lookups need just the first and succeed;
    // both ways of creating call the second, and calling an empty std::function throws
    // bad_function_call.
    CObjectFactory::s_helperConstructorMap["CHollow"] = {&CItem::staticMetaObject, {}};
    EXPECT_TRUE(CObjectFactory::isRegistered("CHollow"));
    EXPECT_EQ(CObjectFactory::findMetaObject("CHollow"), &CItem::staticMetaObject);
    EXPECT_THROW(CObjectFactory::createRawObject("CHollow"), std::bad_function_call);
    EXPECT_THROW(CObjectFactory::CreateObject("CHollow"), std::bad_function_call);
    // The map is static, so an entry left behind would be visible to later tests.
    CObjectFactory::s_helperConstructorMap.erase("CHollow");
}

TEST(ObjectFactory, ALaterRegistrationOfANameReplacesTheEarlier)
{
    // Neither registration is removed afterwards, hence a name that no other test here uses.
    // Schema, meta object and created class must all come from the second call: 5 and CItem, with
    // nothing left of 3 and CEmpty.
    CObjectFactory::registerClass<CEmpty>("CReplaced", 3);
    CObjectFactory::registerClass<CItem>("CReplaced", 5);
    EXPECT_EQ(CObjectFactory::schemaForClass("CReplaced"), 5);
    EXPECT_EQ(CObjectFactory::findMetaObject("CReplaced"), &CItem::staticMetaObject);
    const std::unique_ptr<QObject> object(CObjectFactory::createRawObject("CReplaced"));
    EXPECT_EQ(classOf(object.get()), &CItem::staticMetaObject);
}
