/*
 * Loads configuration files into an ObjectRegistry and checks which of the listed objects come
 * out. NamedFactory is registered beforehand under an id the files refer to; the registry hands it
 * each description and stores what it returns. Bad entries are skipped with a warning and the rest
 * still load, whereas a file that is unusable as a whole throws and registers nothing.
 */
#include <Core/BaseException.h>
#include <Core/LogCapture.h>
#include <Core/ObjectPrototypeFactory.h>
#include <Core/impl/ObjectRegistry.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace JXV;

namespace {

class Named : public AbstractRegisteredObject
{
public:
    explicit Named(QString label) : label(std::move(label)) {}
    QString label;
};

// Makes a Named from {"label": text}; anything else is refused.
class NamedFactory : public IRegisteredObjectFactory, public AbstractRegisteredObject
{
public:
    std::shared_ptr<IRegisteredObject> createRegisteredObject(const QMap<QString, QVariant>& description) override
    {
        // Counted before the check, so refused descriptions count as well.
        ++calls;
        // The number 5 and a missing label both fail here, since neither is held as a string.
        if (description.value("label").type() != QVariant::String)
            JXV_THROW(BaseException, "no label");
        return std::make_shared<Named>(description.value("label").toString());
    }
    int calls = 0;
};

class RegistryConfiguration : public ::testing::Test
{
protected:
    QString writeConfig(const QByteArray& json)
    {
        const QString path = m_dir.path() + "/config.json";
        QFile file(path);
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(json);
        return path;
    }

    QTemporaryDir m_dir;
    std::shared_ptr<ObjectRegistry> m_registry = std::make_shared<ObjectRegistry>();
    std::shared_ptr<NamedFactory> m_factory = std::make_shared<NamedFactory>();
};

TEST_F(RegistryConfiguration, MakesListedObjectsAndSkipsBadEntriesWithAWarning)
{
    m_registry->addRegisteredObject("NAMED_FACTORY", m_factory);
    // Eight entries, of which only FIRST and SECOND are good. NOT_A_FACTORY names FIRST, an object
    // that exists by then but makes nothing, and SECOND comes last to show that loading goes on
    // after the failures.
    const QString path = writeConfig(R"({"objects": [
        {"id": "FIRST", "factory": "NAMED_FACTORY", "description": {"label": "one"}},
        {"id": "REFUSED", "factory": "NAMED_FACTORY", "description": {"label": 5}},
        {"id": "NO_FACTORY", "factory": "MISSING_FACTORY", "description": {}},
        {"id": "", "factory": "NAMED_FACTORY"},
        {"id": "BAD_DESCRIPTION", "factory": "NAMED_FACTORY", "description": [1]},
        {"id": "NOT_A_FACTORY", "factory": "FIRST"},
        17,
        {"id": "SECOND", "factory": "NAMED_FACTORY", "description": {"label": "two"}}
    ]})");

    // Set up before loading so that it catches the warnings.
    LogCapture log;
    EXPECT_EQ(m_registry->loadConfigurationFile(path), 2u);

    EXPECT_EQ(m_registry->getObject<Named>("FIRST")->label, "one");
    EXPECT_EQ(m_registry->getObject<Named>("SECOND")->label, "two");
    EXPECT_EQ(m_registry->getObject<Named>("SECOND")->objectID(), "SECOND");
    for (const char* id : {"REFUSED", "NO_FACTORY", "BAD_DESCRIPTION", "NOT_A_FACTORY"})
        EXPECT_EQ(m_registry->findRegisteredObject(id), nullptr) << id;
    std::vector<std::string> warnings;
    // Only the skip messages are counted, so an unrelated warning cannot upset the total.
    for (const auto& warning : log.warnings())
        if (warning.find("skipped") != std::string::npos)
            warnings.push_back(warning);
    ASSERT_EQ(warnings.size(), 6u);
    // Warnings follow the order of the file: REFUSED comes first, NO_FACTORY second.
    EXPECT_NE(warnings[1].find("MISSING_FACTORY"), std::string::npos);
}

TEST_F(RegistryConfiguration, UnusableFilesThrowAndRegisterNothing)
{
    m_registry->addRegisteredObject("NAMED_FACTORY", m_factory);
    // The fourth text breaks off after a complete entry for X, which must not be registered
    // either. The last is 5000 arrays nested in each other.
    const QByteArray files[] = {
        "",
        "[1, 2]",
        R"({"objects": {"id": "X"}})",
        R"({"objects": [{"id": "X", "factory": "NAMED_FACTORY", "description": {"label": "x"}})",
        QByteArray(5000, '[') + QByteArray(5000, ']'),
    };
    for (const QByteArray& content : files) {
        EXPECT_THROW(m_registry->loadConfigurationFile(writeConfig(content)), BaseException) << content.left(40).constData();
        EXPECT_EQ(m_registry->findRegisteredObject("X"), nullptr);
    }
    EXPECT_THROW(m_registry->loadConfigurationFile(m_dir.path() + "/missing.json"), BaseException);
    // The factory was never asked, so no object was made and then thrown away.
    EXPECT_EQ(m_factory->calls, 0);
}

} // namespace
