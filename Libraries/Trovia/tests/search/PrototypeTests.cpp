/*
 * Covers how a factory picks a prototype for a description, and the filter that compares a
 * required version with a reference version. Counting prototypes show which candidate was asked or
 * cloned, and in what order candidates are tried. The filter is then built directly and given
 * packages, pictures from a package and worksheets, which must agree for the same pair of
 * versions. The last test joins both subjects: a prototype builds the filter and takes its
 * reference from the configuration in the registry.
 */
#include "SearchTestSupport.h"

#include <Trovia/impl/ContentSearchFilterCompareVersion.h>

#include <Content/IZadozudevContent.h>

#include <Core/ApplicationConfiguration.h>
#include <Core/LogCapture.h>

using namespace JXV;
using namespace JXV::content;
using namespace JXV::trovia;
using namespace JXV::trovia::test;

namespace {

using Description = QMap<QString, QVariant>;

// A filter that keeps everything, made by a prototype that counts its calls.
class KeepAll : public AbstractContentSearchFilter
{
public:
    using AbstractContentSearchFilter::check;
    // Declaring this override hides inherited overloads of the same name, which is why the using
    // line above is needed.
    bool check(const std::shared_ptr<IContent>&) const override { return true; }
};

// Accepts exactly the type it was built with, so two instances can compete for one type, or an
// instance can sit under an id whose type it rejects.
class CountingPrototype : public IObjectPrototype<IContentSearchFilter>, public AbstractRegisteredObject
{
public:
    explicit CountingPrototype(QString type) : type(std::move(type)) {}
    bool acceptsDescription(const Description& description) const override
    {
        ++asked;
        return description.value(QStringLiteral("Type")) == type;
    }
    std::shared_ptr<IContentSearchFilter> clone(const Description&, std::shared_ptr<IObjectRegistry>) const override
    {
        ++cloned;
        return std::make_shared<KeepAll>();
    }
    QString type;
    // Both counters are mutable because the interface's methods are const.
    mutable int asked = 0;
    mutable int cloned = 0;
};

class PrototypeFactory : public ::testing::Test
{
protected:
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    // Declared after the registry, since members are initialised in order of declaration and the
    // factory takes the registry.
    ObjectPrototypeFactory<IContentSearchFilter> factory{registry};
};

TEST_F(PrototypeFactory, TheFirstAcceptingPrototypeMakesTheObject)
{
    EXPECT_THROW(factory.createObject({}), BaseException);
    // Both accept "A", so only the order of adding decides; the second is not even asked.
    const auto first = std::make_shared<CountingPrototype>(QStringLiteral("A"));
    const auto second = std::make_shared<CountingPrototype>(QStringLiteral("A"));
    factory.addPrototype(first);
    factory.addPrototype(second);
    EXPECT_TRUE(factory.createObject({{"Type", "A"}}));
    EXPECT_EQ(first->cloned, 1);
    EXPECT_EQ(second->asked, 0);
    EXPECT_TRUE(factory.createRegisteredObject({{"Type", "A"}}));
}

TEST_F(PrototypeFactory, FindsARegisteredPrototypeByTypeAndKeepsItOnce)
{
    const auto registered = std::make_shared<CountingPrototype>(QStringLiteral("X"));
    // Nothing is added to the factory here: for the type X it looks in the registry under
    // X_PROTOTYPE_ID.
    registry->addRegisteredObject("X_PROTOTYPE_ID", registered);
    EXPECT_TRUE(factory.createObject({{"Type", "X"}}));
    ASSERT_EQ(factory.prototypes().size(), 1u);
    EXPECT_EQ(factory.prototypes().back(), registered);
    // The second creation uses the prototype kept by the first: two clones, still one entry.
    EXPECT_TRUE(factory.createObject({{"Type", "X"}}));
    EXPECT_EQ(registered->cloned, 2);
    EXPECT_EQ(factory.prototypes().size(), 1u);

    // One that rejects the description is kept all the same, but only once.
    const auto picky = std::make_shared<CountingPrototype>(QStringLiteral("never"));
    registry->addRegisteredObject("Y_PROTOTYPE_ID", picky);
    LogCapture capture;
    // Two attempts, because only the second could add a duplicate. The expected size of 2 is the X
    // prototype plus this one.
    for (int i = 0; i < 2; ++i) {
        try {
            factory.createObject({{"Type", "Y"}});
            ADD_FAILURE() << "no object expected";
        } catch (const BaseException& error) {
            EXPECT_STREQ(error.what(), "Object description not supported");
        }
    }
    EXPECT_EQ(factory.prototypes().size(), 2u);
    ASSERT_FALSE(capture.warnings().empty());
    // The whole text is compared, number in parentheses included, so any change to the message
    // shows here.
    EXPECT_EQ(capture.warnings().back(),
              "Core/ObjectPrototypeFactory(115): [createObject] Exception thrown! Object description not supported");
}

TEST_F(PrototypeFactory, ObjectNamesARegisteredObjectUnlessATypeIsGiven)
{
    const auto registered = std::make_shared<KeepAll>();
    registry->addRegisteredObject("SOME_FILTER", registered);
    // The very object from the registry comes back, on repeated calls too; nothing is cloned.
    EXPECT_EQ(factory.createObject({{"Object", "SOME_FILTER"}}), registered);
    EXPECT_EQ(factory.createObject({{"Object", "SOME_FILTER"}}), registered);
    EXPECT_THROW(factory.createObject({{"Object", "NOT_THERE"}}), BaseException);
    // A given Type wins: when it cannot be resolved, the existing Object is not used as a
    // fallback.
    EXPECT_THROW(factory.createObject({{"Type", "Unknown"}, {"Object", "SOME_FILTER"}}), BaseException);
}

// A worksheet content with the version it needs.
class Worksheet : public IZadozudevContent, public BasicContent
{
public:
    explicit Worksheet(const QString& required) : m_required(required) {}
    Version requiredVersion() const override { return m_required; }

private:
    Version m_required;
};

TEST(CompareVersionFilter, JudgesPackagesTheirContentsAndWorksheets)
{
    // Parts are compared as numbers, so 10.0 is above 9.9. When one version is the beginning of
    // the other, the longer is higher: 2023.1.0 fails against 2023.1, while 2.1 passes against
    // 2.1.0. An empty requirement passes against any reference in the table, but a requirement of
    // 1 fails against an empty one.
    const struct
    {
        const char* required;
        const char* reference;
        bool passes;
    } cases[] = {
        {"2023.1", "2023.1.5", true}, {"2023.1", "2023.1", true},    {"2023.2", "2023.1.9", false},
        {"2023.1.0", "2023.1", false}, {"2.1", "2.1.0", true},       {"", "2023.1", true},
        {"1", "", false},             {"", "", true},                {"10.0", "9.9", false},
        {"abc", "0", true},
    };
    for (const auto& [required, reference, passes] : cases) {
        SCOPED_TRACE(std::string(required) + " against " + reference);
        const ContentSearchFilterCompareVersion filter{Version(QString::fromLatin1(reference))};
        const auto package = std::make_shared<FakePackage>(QStringLiteral("P"), 1, QString::fromLatin1(required));
        EXPECT_EQ(filter.check(std::shared_ptr<IContent>(package)), passes);
        // The picture states no version of its own; it is judged by the package that is its
        // source.
        auto inside = std::make_shared<SourcedPicture>(QStringLiteral("Bild"));
        inside->setSource(package);
        EXPECT_EQ(filter.check(inside), passes);
        if (*required) {
            EXPECT_EQ(filter.check(std::make_shared<Worksheet>(QString::fromLatin1(required))), passes);
        }
    }
    const ContentSearchFilterCompareVersion filter{Version(QStringLiteral("1"))};
    // No content at all is rejected, whereas a worksheet without a required version passes.
    EXPECT_FALSE(filter.check(nullptr));
    EXPECT_TRUE(filter.check(std::make_shared<Worksheet>(QString())));
    auto plain = std::make_shared<SourcedPicture>(QStringLiteral("Bild"));
    const auto folder = std::make_shared<SimpleContentSource>(QStringLiteral("Ordner"));
    plain->setSource(folder);
    // A source that is no package sets no requirement.
    EXPECT_TRUE(filter.check(plain));
}

TEST(CompareVersionFilter, ChangesOnlyForADifferentVersion)
{
    ContentSearchFilterCompareVersion filter{Version(QStringLiteral("2023.1"))};
    int changes = 0;
    // Declared after the counter and the filter, so it is disconnected before either is destroyed.
    nod::scoped_connection connection = filter.connectChanged([&] { ++changes; });
    filter.changeReferenceVersion(Version(QStringLiteral("2023.1")));
    // 01 and 1 are the same number, so this counts as equal: no signal, and the old text 2023.1
    // stays.
    filter.changeReferenceVersion(Version(QStringLiteral("2023.01")));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(filter.referenceVersion().text(), QStringLiteral("2023.1"));
    filter.changeReferenceVersion(Version(QStringLiteral("2023.2")));
    EXPECT_EQ(changes, 1);
    // The extra zero makes a different version, in line with the table above, so a signal is due.
    filter.changeReferenceVersion(Version(QStringLiteral("2023.2.0")));
    EXPECT_EQ(changes, 2);
}

TEST(CompareVersionFilter, ThePrototypeTakesTheApplicationVersion)
{
    const ContentSearchFilterCompareVersionPrototype prototype;
    // Key and value must match exactly: other case, a trailing space or a lower-case key is
    // refused.
    for (const auto& [description, accepted] : std::vector<std::pair<Description, bool>>{
             {{{"Type", "CompareVersion"}}, true},
             {{{"Type", "compareVersion"}}, false},
             {{{"Type", "CompareVersion "}}, false},
             {{}, false},
             {{{"type", "CompareVersion"}}, false}}) {
        EXPECT_EQ(prototype.acceptsDescription(description), accepted);
    }
    const auto registry = std::make_shared<ObjectRegistry>();
    EXPECT_THROW(prototype.clone({}, registry), BaseException);
    auto configuration = std::make_shared<ApplicationConfiguration>();
    // Has to be registered before the next clone, which reads the reference version from it.
    registry->addRegisteredObject(IApplicationConfiguration::ID, configuration);
    const auto made = std::dynamic_pointer_cast<ContentSearchFilterCompareVersion>(
        prototype.clone({{"Type", "CompareVersion"}}, registry));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->referenceVersion().parts(), configuration->versionValue(QStringLiteral("APPLICATION_VERSION")).parts());
    // Without this check two empty versions would also compare equal and the test would prove
    // nothing.
    EXPECT_FALSE(made->referenceVersion().parts().empty());
}

} // namespace
