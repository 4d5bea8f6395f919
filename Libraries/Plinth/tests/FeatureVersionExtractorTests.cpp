/*
 * Checks that the extractor starts at version 2013.1 and raises it to the highest version that a
 * tree of nodes and its content ask for. A test fills a Fixture with features, packages and audio
 * support, builds a document, page and item in a Tree, and compares the text from requiredVersion,
 * which makes a new extractor for each call. Registered features must be in place before the
 * extractor is made, because its checkers are built at construction. The fakes and the counting
 * factory also record calls, so tests can prove that needless work is skipped.
 */
#include "TestSupport.h"

#include <Plinth/impl/FeatureVersionExtractor.h>
#include <Plinth/impl/NodeCheckerFactory.h>

#include <Core/LogCapture.h>
#include <Core/FeatureRegistry.h>

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;
using content::ContentRefList;
using Place = FakePath::Place;

TEST(Version, OrderAndMaximum)
{
    // Each is lower than the next.
    const char* const ascending[] = {"", "0", "2013.1", "2013.1.0", "2013.2", "2013.10", "2014"};
    // Comparing only neighbours gives six pairs for seven entries. The pair 2013.2 and 2013.10
    // shows that parts compare as numbers, since as text 2013.10 would come first. The pair 2013.1
    // and 2013.1.0 shows that a missing part ranks below an explicit zero.
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        SCOPED_TRACE(ascending[i]);
        const Version lower(QString::fromLatin1(ascending[i]));
        const Version higher(QString::fromLatin1(ascending[i + 1]));
        EXPECT_LT(lower, higher);
        EXPECT_FALSE(higher < lower);
    }
    // A part that is no number counts as 0, and so does an empty part between two dots. Neither is
    // dropped, so later parts keep their position.
    EXPECT_EQ(Version(QStringLiteral("7.x")).parts(), (std::vector<int>{7, 0}));
    EXPECT_EQ(Version(QStringLiteral("7..1")).parts(), (std::vector<int>{7, 0, 1}));
    EXPECT_TRUE(Version().parts().empty());
    // Both versions have equal parts, so this is a tie, and the spelling of the result reveals
    // that the first argument wins.
    EXPECT_EQ(maxVersion(Version(QStringLiteral("1.0")), Version(QStringLiteral("1.00"))).text(), QStringLiteral("1.0"));
    EXPECT_EQ(maxVersion(Version(QStringLiteral("1.0")), Version(QStringLiteral("1.0.1"))).text(), QStringLiteral("1.0.1"));
}

namespace {

// Counts how often its checkers are asked; every checker accepts the nodes of one type id.
class CountingCheckerFactory : public INodeCheckerFactory, public AbstractRegisteredObject
{
public:
    class Checker : public INodeChecker
    {
    public:
        // The checker keeps a plain reference to its factory, so the factory must outlive it. The
        // fixture ensures this by holding the factory itself.
        Checker(const CountingCheckerFactory& factory, QString type) : m_factory(factory), m_type(std::move(type)) {}
        bool check(const std::shared_ptr<INode>& node) const override
        {
            ++m_factory.checks;
            return node->type() == m_type;
        }

    private:
        const CountingCheckerFactory& m_factory;
        QString m_type;
    };

    std::shared_ptr<INodeChecker> create(const QJsonObject& d) const override
    {
        // Null tells the caller that the description is not understood. The tests use the type
        // "Unknown" to reach this path on purpose.
        if (d.value(QStringLiteral("Type")) != QLatin1String("Counting"))
            return nullptr;
        return std::make_shared<Checker>(*this, d.value(QStringLiteral("NodeType")).toString());
    }

    // Mutable because checkers count through a const reference. The count adds up over all
    // checkers of this factory and is not reset between calls.
    mutable int checks = 0;
};

// Describes a checker that the regular factory builds itself, so its calls do not show up in the
// count.
QJsonObject typeIs(const char* type)
{
    return QJsonObject{{"Type", "NodeTypeChecker"}, {"WhiteList", QJsonArray{type}}};
}

// The regular factory does not know this type and passes it on to CountingCheckerFactory, which
// makes each check countable.
QJsonObject countingTypeIs(const char* type)
{
    return QJsonObject{{"Type", "Counting"}, {"NodeType", type}};
}

struct Fixture
{
    std::shared_ptr<FeatureRegistry> features = std::make_shared<FeatureRegistry>();
    // Must be declared before checkerFactory, whose initialiser uses it. It also has to stay owned
    // here, since NodeCheckerFactory does not keep its special factory alive.
    std::shared_ptr<CountingCheckerFactory> special = std::make_shared<CountingCheckerFactory>();
    std::shared_ptr<NodeCheckerFactory> checkerFactory = std::make_shared<NodeCheckerFactory>(special);
    std::shared_ptr<FakeAssetPackageManager> packages = std::make_shared<FakeAssetPackageManager>();
    std::shared_ptr<FakeAudioFactory> audio = std::make_shared<FakeAudioFactory>();

    void addFeature(const std::string& id, const char* version, QList<QJsonObject> checkers)
    {
        features->addFeature(std::make_shared<Feature>(id, true, Version(QString::fromLatin1(version)), std::move(checkers)));
    }

    // Each call reads the registry anew, so a feature added after an earlier query takes effect in
    // the next one.
    FeatureVersionExtractor extractor() const { return {features, checkerFactory, packages, audio}; }
};

// document > page > item, the item of type "SPECIAL_ITEM".
struct Tree
{
    std::shared_ptr<TestNode> document = makeNode(QStringLiteral("DOCUMENT"));
    std::shared_ptr<TestNode> page = makeNode(QStringLiteral("DOCUMENTPAGE"));
    std::shared_ptr<TestNode> item = makeNode(QStringLiteral("SPECIAL_ITEM"));

    // The three nodes form a single chain, so a walk from the document reaches the item, where the
    // tests attach content.
    Tree()
    {
        page->hierarchy()->appendChild(item);
        document->hierarchy()->appendChild(page);
    }

    // The item's own content; the tree keeps it, as the item's content objects would.
    void addContent(ContentRefList references, content::ContentWrapperList wrappers = {})
    {
        providers.push_back(std::make_shared<FakeProvider>(std::move(references), std::move(wrappers)));
        item->contentRefCollector()->addRefProvider(providers.back());
    }

    std::vector<std::shared_ptr<FakeProvider>> providers;
};

QString requiredVersion(const Fixture& fixture, const Tree& tree)
{
    return fixture.extractor().getRequiredVersion(tree.document).text();
}

} // namespace

TEST(FeatureVersionExtractor, EmptyDocumentNeedsTheLowestVersion)
{
    Fixture fixture;
    // No node has the type NOBODY, so 2020.1 must not leak into the result just because the
    // feature is registered.
    fixture.addFeature("UNUSED", "2020.1", {typeIs("NOBODY")});
    Tree tree;
    EXPECT_EQ(requiredVersion(fixture, tree), QStringLiteral("2013.1"));
    EXPECT_TRUE(fixture.extractor().getAllRequiredFeatures(tree.document).empty());
    // A node without collector or hierarchy is just the start value.
    EXPECT_EQ(fixture.extractor().getRequiredVersion(std::make_shared<TestNode>()).text(), QStringLiteral("2013.1"));
}

TEST(FeatureVersionExtractor, FeaturesRaiseTheVersionOnceEach)
{
    // Both orders of two features on the same node end at the higher one.
    for (const bool higherFirst : {true, false}) {
        SCOPED_TRACE(higherFirst);
        Fixture fixture;
        // The registration order is swapped between the two runs: 2015.1 must not lower a result
        // of 2018.2, and 2018.2 must still replace an earlier 2015.1.
        if (higherFirst)
            fixture.addFeature("HIGH", "2018.2", {typeIs("SPECIAL_ITEM")});
        fixture.addFeature("LOW", "2015.1", {typeIs("NOBODY"), typeIs("SPECIAL_ITEM")});
        if (!higherFirst)
            fixture.addFeature("HIGH", "2018.2", {typeIs("SPECIAL_ITEM")});
        Tree tree;
        EXPECT_EQ(requiredVersion(fixture, tree), QStringLiteral("2018.2"));
    }
}

TEST(FeatureVersionExtractor, FeatureThatCannotRaiseIsNotTested)
{
    Fixture fixture;
    // None of these three versions exceeds the start value of 2013.1: one is lower, one is equal,
    // and the empty one ranks lowest. Their checkers would match the item, so only skipping them
    // keeps the count at 0.
    fixture.addFeature("OLD", "2012.0", {countingTypeIs("SPECIAL_ITEM")});
    fixture.addFeature("SAME", "2013.1", {countingTypeIs("SPECIAL_ITEM")});
    fixture.addFeature("NO_VERSION", "", {countingTypeIs("SPECIAL_ITEM")});
    Tree tree;
    EXPECT_EQ(requiredVersion(fixture, tree), QStringLiteral("2013.1"));
    EXPECT_EQ(fixture.special->checks, 0);

    // Once found, a feature is not tested on further nodes.
    fixture.addFeature("FOUND", "2016.0", {countingTypeIs("DOCUMENT")});
    // The document is tested first and matches, which raises the result to 2016.0. Page and item
    // are then not tested for this feature, so the count is 1 instead of 3.
    EXPECT_EQ(requiredVersion(fixture, tree), QStringLiteral("2016.0"));
    EXPECT_EQ(fixture.special->checks, 1);
}

TEST(FeatureVersionExtractor, FeaturesWithoutUsableCheckersAreReportedAndIgnored)
{
    Fixture fixture;
    fixture.addFeature("PARTLY", "2017.0", {QJsonObject{{"Type", "Unknown"}}, typeIs("SPECIAL_ITEM")});
    fixture.addFeature("NONE", "2019.0", {QJsonObject{{"Type", "Unknown"}}});
    // Must exist before the extractor is constructed, because the warnings are logged during
    // construction and not while a tree is walked.
    LogCapture capture;
    const auto extractor = fixture.extractor();
    // The expected texts include the source path and position of the log statements, so moving
    // those statements in the extractor changes what must be written here.
    const std::string prefix = "Libraries/Plinth/impl/FeatureVersionExtractor.cpp(";
    EXPECT_EQ(capture.warnings(),
              (std::vector<std::string>{
                  prefix + "122): [FeatureVersionExtractor] Unable to create atomic checker for feature 'PARTLY'",
                  prefix + "122): [FeatureVersionExtractor] Unable to create atomic checker for feature 'NONE'",
                  prefix + "126): [FeatureVersionExtractor] Unable to create checker for feature 'NONE' - no atomic "
                           "checkers available"}));
    Tree tree;
    // PARTLY still works through its one usable checker and gives 2017.0. NONE has no checker
    // left, so its higher 2019.0 does not count.
    EXPECT_EQ(extractor.getRequiredVersion(tree.document).text(), QStringLiteral("2017.0"));
}

TEST(FeatureVersionExtractor, ContentVersionsRaiseTheResult)
{
    Fixture fixture;
    Tree tree;
    // The lower 2014.0 after 2016.2 must not pull the result down, and the reference without a
    // version adds nothing.
    tree.addContent({makeRef("a.png", "2016.2"), makeRef("b.png", "2014.0"), makeRef("c.png")});
    EXPECT_EQ(requiredVersion(fixture, tree), QStringLiteral("2016.2"));
}

TEST(FeatureVersionExtractor, AssetPackagesRaiseToTheirMinimumVersion)
{
    struct Case
    {
        const char* name;
        QString packageName;
        bool initialized;
        QString expected;
    };
    const Case cases[] = {
        {"known package", "17", true, "2019.1"},
        {"name is no number", "pictures", true, "2013.1"},
        {"package not available", "99", true, "2013.1"},
        {"manager not initialised", "17", false, "2013.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        fixture.packages->addPackage(17, "2019.1");
        // The second package has a much higher version, so a result of 2030.0 would reveal that
        // the wrong package was consulted.
        fixture.packages->addPackage(18, "2030.0");
        fixture.packages->initialized = c.initialized;
        Tree tree;
        // The reference has no version of its own, so only the package named by its text can raise
        // the result: "17" is read as the number 17 and yields 2019.1.
        tree.addContent({makeRef(c.packageName, {}, Place::AssetPackages)});
        EXPECT_EQ(requiredVersion(fixture, tree), c.expected);
    }
}

TEST(FeatureVersionExtractor, FallbackContentStandsInForAnUnavailablePackage)
{
    Fixture fixture;
    fixture.packages->addPackage(17, "2019.1");
    const auto packaged = makeRef("17", {}, Place::AssetPackages, false);
    // This wrapper belongs to a reference that the item does not use, so its 2030.0 must stay out
    // of the result.
    const auto unused = std::make_shared<FakeWrapper>(makeRef("other"), makeRef("x", "2030.0"));
    // The wrapped reference comes from a second call with the same arguments as packaged, so the
    // match has to rest on equal content and not on a shared object.
    const auto standIn = std::make_shared<FakeWrapper>(makeRef("17", {}, Place::AssetPackages, false),
                                                       makeRef("fallback", "2015.5"));
    {
        Tree tree;
        tree.addContent({packaged}, {unused, standIn});
        // The fallback replaces the package's demand instead of competing with it: the maximum of
        // both would be 2019.1.
        EXPECT_EQ(requiredVersion(fixture, tree), QStringLiteral("2015.5"));
    }
    {
        // A fallback without a version of its own leaves the package's version.
        Tree tree;
        tree.addContent({packaged}, {std::make_shared<FakeWrapper>(packaged, makeRef("fallback"))});
        EXPECT_EQ(requiredVersion(fixture, tree), QStringLiteral("2019.1"));
    }
}

TEST(FeatureVersionExtractor, UserSoundsNeedTheAudioFeatureVersion)
{
    struct Case
    {
        const char* name;
        ContentRefList content;
        QString expected;
        // How often the audio factory may be asked. It is left alone when the content is not user
        // content, or when the result already exceeds the audio feature's 2017.0.
        int audioChecks;
    };
    const Case cases[] = {
        {"user sound", {makeRef("song.mp3", {}, Place::UserContent)}, "2017.0", 1},
        {"user picture", {makeRef("photo.png", {}, Place::UserContent)}, "2013.1", 1},
        {"sound elsewhere", {makeRef("song.mp3")}, "2013.1", 0},
        {"already high enough",
         {makeRef("new.png", "2018.0"), makeRef("song.mp3", {}, Place::UserContent)},
         "2018.0",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fixture;
        // The feature has no checkers, so no node can trigger it. Its version counts only through
        // the rule for user sounds.
        fixture.addFeature(content::AUDIO_USER_CONTENT_FEATURE, "2017.0", {});
        Tree tree;
        tree.addContent(c.content);
        EXPECT_EQ(requiredVersion(fixture, tree), c.expected);
        EXPECT_EQ(fixture.audio->calls, c.audioChecks);
    }

    // Without the audio feature, user sounds need nothing.
    Fixture fixture;
    Tree tree;
    tree.addContent({makeRef("song.mp3", {}, Place::UserContent)});
    EXPECT_EQ(requiredVersion(fixture, tree), QStringLiteral("2013.1"));
}

TEST(FeatureVersionExtractor, MissingServicesSkipTheirRules)
{
    Fixture fixture;
    fixture.addFeature(content::AUDIO_USER_CONTENT_FEATURE, "2017.0", {});
    fixture.packages->addPackage(17, "2019.1");
    // With both services present this content would need 2019.1. Passing null for them must turn
    // off the two rules without disturbing the rest.
    const FeatureVersionExtractor extractor(fixture.features, fixture.checkerFactory, nullptr, nullptr);
    Tree tree;
    tree.addContent({makeRef("17", {}, Place::AssetPackages), makeRef("song.mp3", {}, Place::UserContent)});
    EXPECT_EQ(extractor.getRequiredVersion(tree.document).text(), QStringLiteral("2013.1"));
}
