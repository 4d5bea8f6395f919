/*
 * Exercises ContentWrapper, which keeps a content path, variant choices and a fallback file name,
 * and resolves them to a content through a reference factory. The fixture offers one library
 * picture and one user picture through a LibraryRefFactory. The tests follow a wrapper from plain
 * stored text, through the making of its original and fallback references, to the base content it
 * finally shows. They also fix when signals are sent and which values count for assignment and
 * equality. Several tests depend on order: a factory is set before or after the path, and a
 * reference is taken from the factory before the next one is made.
 */
#include "ContentFixtures.h"
#include "ItemModelTestSupport.h"

#include <Tessel/impl/ContentWrapper.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

class ContentWrapperTest : public ::testing::Test
{
protected:
    ContentWrapperTest()
    {
        // The members below have initialisers, so the factory and both pictures already exist when
        // this body runs.
        factory->place("lib/cat.png", cat);
        factory->place("user/dog.jpg", dog);
    }

    std::shared_ptr<ContentWrapper> wrapper() const
    {
        auto made = std::make_shared<ContentWrapper>();
        // Set before any path, so a later setContentPath() makes its original reference at once.
        made->setContentRefFactory(factory);
        return made;
    }

    std::shared_ptr<LibraryRefFactory> factory = std::make_shared<LibraryRefFactory>();
    std::shared_ptr<content::BasicContent> cat = picture("lib/cat.png", "c4t");
    std::shared_ptr<content::BasicContent> dog = picture("user/dog.jpg", "d06");
};

// Counts base-content changes while it lives.
struct BaseContentLog
{
    // The slot holds this, so a log must stay where it was built and must not be copied or moved.
    explicit BaseContentLog(const IContentWrapper& wrapper)
        : connection(wrapper.connectBaseContentChanged([this](std::shared_ptr<content::IBasicContent> content) {
              received.push_back(content);
          }))
    {
    }
    std::vector<std::shared_ptr<content::IBasicContent>> received;
    // Declared after received so that the list exists before the slot is connected and the slot is
    // disconnected before the list is destroyed.
    nod::scoped_connection connection;
};

} // namespace

TEST_F(ContentWrapperTest, NewWrapperIsEmptyAndGoldenWrapperReadsBack)
{
    const auto empty = std::make_shared<ContentWrapper>();
    EXPECT_EQ(writeJson(*empty), Json::parse(R"J({"$(type)": "ContentWrapper", "contentPath": "",
                                                  "usedVariantIDs": {}, "fallbackFileName": ""})J"));
    EXPECT_TRUE(empty->contentRefs().empty());
    // With no content at all the wrapper still answers true here.
    EXPECT_TRUE(empty->isReferencingUserContent());
    EXPECT_EQ(empty->contentWrappers().size(), 1u);

    auto expected = std::make_shared<ContentWrapper>();
    expected->setContentPath("lib/cat.png");
    expected->setUsedVariantIDs({{"style", "colour"}, {"lang", "de"}, {"Size", "big"}});
    expected->setFallbackFileName("c4t.png");
    const Json golden = readGolden("ContentWrapper.json");
    EXPECT_EQ(writeJson(*expected).dump(), golden.dump());
    auto fresh = std::make_shared<ContentWrapper>();
    readJson(*fresh, golden);
    EXPECT_TRUE(sameValues(*fresh, *expected));
    const auto created = readThroughFactory<IContentWrapper>(golden);
    ASSERT_TRUE(created);
    EXPECT_TRUE(sameValues(*created, *expected));
    // Upper case sorts before lower case in byte order, so "Size" comes before "lang".
    EXPECT_EQ(keysOf(readGolden("ContentWrapper.json")["usedVariantIDs"]),
              (std::vector<std::string>{"Size", "lang", "style"}))
        << "switches are written in byte order";
    EXPECT_EQ(fresh->originalContentRef(), nullptr) << "without a factory only the text is kept";

    LogCapture capture;
    auto bad = std::make_shared<ContentWrapper>();
    // The exception has to name the property, so that a bad value can be found in a large
    // document.
    EXPECT_NE(thrownMessage<BaseException>([&] { readJson(*bad, Json{{"usedVariantIDs", "de"}}); })
                  .find("property 'usedVariantIDs'"),
              std::string::npos);
}

TEST_F(ContentWrapperTest, FactoryCompletesAWrapperReadWithoutOne)
{
    auto read = std::make_shared<ContentWrapper>();
    // Reading comes first and the factory second, as when a document is loaded before its services
    // are attached. The path waits as text until setContentRefFactory() turns it into a reference.
    readJson(*read, Json{{"contentPath", "lib/cat.png"}});
    EXPECT_EQ(read->originalContentRef(), nullptr);
    read->setContentRefFactory(factory);
    ASSERT_NE(read->originalContentRef(), nullptr);
    EXPECT_EQ(read->baseContent(), cat);
    EXPECT_EQ(read->contentRefs(), content::ContentRefList{read->originalContentRef()});
    EXPECT_FALSE(read->isReferencingUserContent());

    // Nothing is made when the path is empty or an original reference is already set.
    const auto held = read->originalContentRef();
    read->setContentRefFactory(factory);
    // Every factory call by path makes a new reference, so the same pointer here proves that none
    // was made again.
    EXPECT_EQ(read->originalContentRef(), held);
    auto pathless = std::make_shared<ContentWrapper>();
    pathless->setContentRefFactory(factory);
    EXPECT_EQ(pathless->originalContentRef(), nullptr);

    // An empty path clears the original reference.
    read->setContentPath("");
    EXPECT_EQ(read->originalContentRef(), nullptr);
    EXPECT_EQ(read->baseContent(), nullptr);

    read->setContentPath("user/dog.jpg");
    EXPECT_TRUE(read->isReferencingUserContent());
    // The name is the content's checksum plus the suffix of its path: "d06" and "jpg" give
    // "d06.jpg".
    EXPECT_EQ(read->fallbackFileName(), "d06.jpg") << "computed while a content is resolved";
}

TEST_F(ContentWrapperTest, SetContentChoosesOriginalAndFallbackByOriginPath)
{
    const auto target = wrapper();
    target->setFallbackFileName("old.png");
    target->setContent(cat);
    EXPECT_NE(target->originalContentRef(), nullptr);
    EXPECT_EQ(target->fallbackContentRef(), nullptr);
    EXPECT_EQ(target->baseContent(), cat);

    // A content that came from elsewhere is known by that path and stands in for it itself.
    auto copy = picture("doc/files/c4t.png", "c4t");
    // The origin differs from the data path "doc/files/c4t.png". The original reference is
    // therefore looked up by "lib/cat.png", while the copy itself becomes the content of the
    // fallback reference.
    copy->setMetaData("originalPath", "lib/cat.png");
    const auto other = wrapper();
    BaseContentLog log(*other);
    other->setContent(copy);
    ASSERT_NE(other->originalContentRef(), nullptr);
    EXPECT_EQ(other->originalContentRef()->path()->toString(), "lib/cat.png");
    ASSERT_NE(other->fallbackContentRef(), nullptr);
    EXPECT_EQ(other->fallbackContentRef()->content(), copy);
    EXPECT_EQ(other->contentPath(), "lib/cat.png");
    // Two references are set in one call, but listeners may hear of at most one change and so
    // never see a half-made state announced separately.
    EXPECT_LE(log.received.size(), 1u);
    // The fallback is set but not listed, since the original is available.
    EXPECT_EQ(other->contentRefs(), content::ContentRefList{other->originalContentRef()});

    // An origin equal to its own data path changes nothing.
    auto same = picture("lib/cat.png", "c4t");
    same->setMetaData("originalPath", "lib/cat.png");
    const auto plain = wrapper();
    plain->setContent(same);
    EXPECT_EQ(plain->fallbackContentRef(), nullptr);

    // Null clears both references and the stored fallback name.
    other->setFallbackFileName("kept.png");
    other->setContent(nullptr);
    EXPECT_EQ(other->originalContentRef(), nullptr);
    EXPECT_EQ(other->fallbackContentRef(), nullptr);
    // The name set just before is dropped too; otherwise a cleared wrapper would still write
    // "kept.png".
    EXPECT_EQ(other->fallbackFileName(), "");
}

TEST_F(ContentWrapperTest, FallbackServesOnlyWhileTheOriginalDoesNot)
{
    const auto target = wrapper();
    target->setContentPath("lib/cat.png");
    // Taken right after setContentPath(), because last is overwritten by the next reference made
    // from a path. The fallback below is made from a content and leaves it alone.
    const auto original = factory->last;
    target->setFallbackContentRef(factory->createContentRef(dog));
    EXPECT_EQ(target->contentRefs(), content::ContentRefList{target->originalContentRef()});
    EXPECT_EQ(target->baseContent(), cat);

    original->setAvailable(false);
    // Resolves again explicitly after the switch; the last part of this test relies on the
    // availability signal alone.
    target->update();
    EXPECT_EQ(target->baseContent(), dog);
    original->setAvailable(true);
    target->update();
    EXPECT_EQ(target->baseContent(), cat);

    // An original that goes away without a fallback gets one from what it showed.
    const auto alone = wrapper();
    alone->setContentPath("lib/cat.png");
    const auto aloneOriginal = factory->last;
    // Announces availability without a change, which must not create a fallback.
    aloneOriginal->setAvailable(true);
    EXPECT_EQ(alone->fallbackContentRef(), nullptr);
    // No update() follows: the signal itself makes the wrapper keep what it showed. Cat moves into
    // a new fallback reference, so the base content stays the same although the original is gone.
    aloneOriginal->setAvailable(false);
    ASSERT_NE(alone->fallbackContentRef(), nullptr);
    EXPECT_EQ(alone->fallbackContentRef()->content(), cat);
    EXPECT_EQ(alone->baseContent(), cat);
}

TEST_F(ContentWrapperTest, VariantsResolveThroughTheChainAndSignalAsSpecified)
{
    // Builds a chain of two switches: "style" offers "colour", which leads to the "lang" switch,
    // and "plain", which leads straight to cat. How many switches the wrapper has therefore
    // depends on the style chosen.
    auto styles = std::make_shared<content::VariantContent>("style");
    auto english = picture("lib/cat-en.png", "en");
    auto german = picture("lib/cat-de.png", "de");
    auto languages = std::make_shared<content::VariantContent>("lang");
    languages->addVariant("en", english);
    languages->addVariant("de", german);
    languages->setDefaultVariantID("en");
    styles->addVariant("colour", languages);
    styles->addVariant("plain", cat);
    factory->place("lib/cats", styles);

    const auto target = wrapper();
    target->setContentPath("lib/cats");
    EXPECT_EQ(target->variantSwitchIDs(), (std::vector<std::string>{"style", "lang"}));
    // No choice was made. Style resolves to "colour", the variant added first, and lang to its
    // default "en".
    EXPECT_EQ(target->baseContent(), english);
    // The cast picks the overload that takes a position; passing "lang" picks the one that takes a
    // switch ID.
    EXPECT_EQ(target->variantIDs(std::size_t(1)), (std::vector<std::string>{"en", "de"}));
    EXPECT_EQ(target->variantSwitch("lang"), languages);
    EXPECT_EQ(target->variantSwitchNo("lang"), 1u);

    SignalCounter changes(target->changedSignal());
    target->setVariant("de", std::size_t(1));
    EXPECT_EQ(target->baseContent(), german);
    target->setVariant("de", "lang");
    EXPECT_EQ(changes.count(), 2) << "an unchanged choice still signals";
    // Changes the choice without a signal: the count stays at 2 although the base content goes
    // back to English.
    target->setVariantData({"lang"}, {"en"});
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(target->baseContent(), english);

    // A choice the content does not offer becomes the default at the next resolution.
    target->setUsedVariantIDs({{"style", "colour"}, {"lang", "fr"}});
    // "fr" is not offered by the lang switch, so resolving replaces it with "en", and the
    // replacement is also what gets written.
    EXPECT_EQ(target->usedVariantID("lang"), "en");
    EXPECT_EQ(writeJson(*target)["usedVariantIDs"], Json({{"lang", "en"}, {"style", "colour"}}));

    LogCapture capture;
    // The count is one past the last valid position, the smallest index that must be refused.
    EXPECT_EQ(thrownMessage<BaseException>([&] { target->variantSwitchID(target->variantSwitchCount()); }),
              "Trying to access non-existing variant-switch");
    EXPECT_EQ(thrownMessage<BaseException>([&] { target->variantIDs(std::size_t(5)); }),
              "Trying to access non-existing variant-switch #5");
    EXPECT_EQ(thrownMessage<BaseException>([&] { target->variantSwitchNo("size"); }),
              "Trying to access non-existing variant-switch 'size'");
    // "plain" is applied first and leads to cat, which has no switches. "de" at position 1 then
    // has no switch to go to, so the call throws with the first choice already in force.
    EXPECT_EQ(thrownMessage<BaseException>([&] { target->setVariants({"plain", "de", "x"}); }),
              "Trying to access non-existing variant-switch #1")
        << "choosing the plain style ends the chain after one switch";
    EXPECT_EQ(target->baseContent(), cat) << "the entries with a switch were applied";
}

TEST_F(ContentWrapperTest, AssignmentAndEqualityConcernThePersistentValuesOnly)
{
    const auto source = wrapper();
    source->setContentPath("user/dog.jpg");
    source->setUsedVariantIDs({{"a", "b"}});
    const auto target = wrapper();
    const auto fallback = factory->createContentRef(cat);
    // Gives the target a fallback of its own, which the assignment must leave in place.
    target->setFallbackContentRef(fallback);
    EXPECT_EQ(target->fallbackFileName(), "c4t.png");

    SignalCounter changes(target->changedSignal());
    *target = *source;
    // Path and variant choices both change, yet the assignment sends one signal.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(target->fallbackContentRef(), fallback);
    EXPECT_EQ(target->contentPath(), "user/dog.jpg");
    EXPECT_TRUE(sameValues(*target, *source));
    // The target makes its own reference for the copied path instead of sharing the source's.
    EXPECT_NE(target->originalContentRef(), source->originalContentRef());

    const auto unbound = std::make_shared<ContentWrapper>();
    *unbound = *source;
    EXPECT_TRUE(sameValues(*unbound, *source)) << "references are not compared";
    unbound->setFallbackFileName("x");
    EXPECT_FALSE(sameValues(*unbound, *source));
}
