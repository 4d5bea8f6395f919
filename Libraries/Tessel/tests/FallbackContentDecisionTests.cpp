/*
 * Checks how createFallbackContentIfNecessary chooses a replacement for a wrapper whose original
 * content is not resolved, and what it logs, stores or throws on each path. A test typically makes
 * a Decision, asks it for a wrapper with a chosen fallback name and original path, and gives the
 * store a document folder, cached JSON or handed bytes. It then calls the method and reads three
 * traces: the captured messages, the manager's call counts and the reference left on the wrapper.
 * Where content is restored, the capture starts or is cleared afterwards, so setup messages do not
 * mix with those of the decision.
 */
#include "LegacyContentTestSupport.h"

#include <Tessel/impl/ImageFitting.h>

#include <Content/OnlineContentDeserializationException.h>
#include <Core/LogCapture.h>

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

using Level = LogStream::Level;

// Everything after the "[function] " of a log line.
std::vector<std::string> messages(const LogCapture& log, Level level)
{
    std::vector<std::string> result;
    // The cut is made behind the first "] ": in "[f] Hello" it is found at 2, so the text from 4
    // on, "Hello", is kept. Lines must carry that prefix, because without it npos + 2 wraps round
    // to 1 and only one character is dropped.
    for (const auto& line : log.texts(level))
        result.push_back(line.substr(line.find("] ") + 2));
    return result;
}

// A content store that can also make unresolved wrappers and read back the fallback they were
// given. Tests that need two independent stores, one writing and one reading, simply make two of
// them.
struct Decision : ContentStore
{
    // A wrapper whose original reference names a missing content; none for an empty path.
    std::shared_ptr<RecordingWrapper> wrapper(const QString& name, const QString& originalPath = "lib/missing.png",
                                              bool online = false) const
    {
        std::shared_ptr<content::IContentRef> original;
        // The inner content is null, so the path is known but leads to nothing. That is what sends
        // the method past its "resolved" exit.
        if (!originalPath.isEmpty())
            original = std::make_shared<SwitchedRef>(std::make_shared<TextPath>(originalPath, false, online), nullptr);
        auto made = std::make_shared<RecordingWrapper>(references, original, nullptr);
        made->setFallbackFileName(name.toStdString());
        return made;
    }
    std::shared_ptr<content::IBasicContent> fallbackOf(const RecordingWrapper& wrapper) const
    {
        const auto reference = wrapper.fallbackContentRef();
        // Null stands both for a missing reference and for content of another type, so tests
        // assert the result before they dereference it.
        return reference ? std::dynamic_pointer_cast<content::IBasicContent>(reference->content()) : nullptr;
    }
    void restoreFolder(const QString& name = "doc") { legacy.restoreDocumentContent(folder(name)); }
};

} // namespace

TEST(FallbackContentDecision, AResolvedWrapperOnlyLogsThatNothingIsNeeded)
{
    Decision decision;
    auto content = heldContent("abc", "a.png", "bytes");
    // Built by hand, since Decision::wrapper can only give an original that does not resolve.
    const auto wrapper = std::make_shared<RecordingWrapper>(decision.references, decision.references->createContentRef(
                                                                std::static_pointer_cast<content::IContent>(content)),
                                                            nullptr);
    ASSERT_TRUE(wrapper->baseContent());
    LogCapture log;
    // Usable data is handed over on purpose: the empty call list below then shows that a resolved
    // original wins before the data is even looked at.
    decision.legacy.createFallbackContentIfNecessary(wrapper, std::make_shared<QByteArray>("data"));
    EXPECT_EQ(messages(log, Level::Debug),
              std::vector<std::string>{"Original content is resolved - no fallback content necessary"});
    EXPECT_TRUE(log.warnings().empty());
    EXPECT_TRUE(decision.manager->calls.empty());
    EXPECT_FALSE(wrapper->fallbackContentRef());
}

TEST(FallbackContentDecision, NothingToFindEndsQuietlyOrWithOneWarning)
{
    Decision decision;
    LogCapture log;
    const auto withOriginal = decision.wrapper("");
    decision.legacy.createFallbackContentIfNecessary(withOriginal, nullptr);
    // With an original path but neither a name nor data, nothing may be logged at any level, not
    // just no warning.
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(withOriginal->fallbackContentRef());

    // The empty path leaves the wrapper without an original, and that alone turns the silence
    // above into a warning. The message gains its "at '...'" part only when a fallback name is
    // set, as the next call shows.
    decision.legacy.createFallbackContentIfNecessary(decision.wrapper("", ""), nullptr);
    EXPECT_EQ(messages(log, Level::Warning), std::vector<std::string>{"No fallback content set"});
    log.clear();
    decision.legacy.createFallbackContentIfNecessary(decision.wrapper("abc.png", ""), nullptr);
    EXPECT_EQ(messages(log, Level::Warning).back(), "No fallback content set at 'abc.png'");
}

TEST(FallbackContentDecision, WithoutDescriptionsTheSourceIsAskedThenTheDocument)
{
    Decision decision;
    const QByteArray data = encodedPicture(8, 8, "PNG");
    // Makes the manager know these bytes under their checksum, the name the wrapper asks for
    // below. Clearing the counts afterwards keeps this setup call out of the numbers checked
    // later.
    decision.manager->createContentFromData(std::make_shared<QByteArray>(data), "png", nullptr);
    const QString known = content::FallbackContentManager::checksumOf(data) + ".png";
    decision.manager->calls.clear();

    const auto fromSource = decision.wrapper(known);
    // No data is handed over and no document folder has been restored, so the bytes can only come
    // from the manager.
    decision.legacy.createFallbackContentIfNecessary(fromSource, nullptr);
    ASSERT_TRUE(decision.fallbackOf(*fromSource));
    EXPECT_EQ(*decision.fallbackOf(*fromSource)->dataAsBlob(), data);
    EXPECT_EQ(decision.manager->calls["folderForName"], 1);

    decision.restoreFolder();
    LogCapture log;
    decision.legacy.createFallbackContentIfNecessary(decision.wrapper("abc.png"), std::make_shared<QByteArray>(data));
    EXPECT_EQ(messages(log, Level::Warning), std::vector<std::string>{"Could not restore content-object of 'abc.png'"});
    // The counts run on from the first lookup: one call there and one here make 2.
    EXPECT_EQ(decision.manager->calls["folderForName"], 2);
    EXPECT_EQ(decision.manager->calls["createContentFromData"], 0) << "data is ignored beside a document folder";
}

TEST(FallbackContentDecision, HandedDataIsUsedByItsLeadingBytes)
{
    const QByteArray png = encodedPicture(8, 8, "PNG");
    struct Case
    {
        const char* what;
        QByteArray data;
        const char* suffix;
    };
    // Only the first case has a complete picture signature. "GIF8" is four bytes of the six-byte
    // GIF header, so it counts as unknown and gets "svg", the suffix used for whatever is not
    // recognised here.
    const Case cases[] = {{"png", png, "png"}, {"unknown", "<svg/>", "svg"}, {"short gif", "GIF8", "svg"}};
    for (const auto& [what, data, suffix] : cases) {
        SCOPED_TRACE(what);
        // A new store for each case, so lastSuffix cannot be left over from the case before.
        Decision decision;
        const auto wrapper = decision.wrapper("");
        LogCapture log;
        decision.legacy.createFallbackContentIfNecessary(wrapper, std::make_shared<QByteArray>(data));
        EXPECT_EQ(decision.manager->lastSuffix, suffix);
        ASSERT_TRUE(decision.fallbackOf(*wrapper));
        EXPECT_EQ(decision.fallbackOf(*wrapper)->getMetaDataValue("originalPath").toString(), "lib/missing.png");
        EXPECT_EQ(messages(log, Level::Debug),
                  std::vector<std::string>{"Fallback content set for 'lib/missing.png' (lib/missing.png)"});
    }
}

TEST(FallbackContentDecision, EmptyDataOnlyWarnsEvenForOnlineOriginals)
{
    Decision decision;
    const auto wrapper = decision.wrapper("", "https://pictures.example/cat.png", true);
    LogCapture log;
    // A pointer to empty bytes is not the same as no pointer. Here the method warns and stops,
    // whereas the same online original with nullptr throws in the next test.
    EXPECT_NO_THROW(decision.legacy.createFallbackContentIfNecessary(wrapper, std::make_shared<QByteArray>()));
    EXPECT_EQ(messages(log, Level::Warning),
              std::vector<std::string>{"Image-data for required fallback-content is empty"});
}

TEST(FallbackContentDecision, AMissingOnlineOriginalThrowsWithItsPath)
{
    Decision decision;
    const auto wrapper = decision.wrapper("abc.png", "https://pictures.example/cat.png", true);
    LogCapture log;
    try {
        decision.legacy.createFallbackContentIfNecessary(wrapper, nullptr);
        // FAIL returns from the test, so the checks after the catch block run only when the
        // exception was thrown.
        FAIL() << "no exception";
    } catch (const content::OnlineContentDeserializationException& e) {
        EXPECT_STREQ(e.what(), "Failed to copy/paste online content between instances.");
        // Asserted rather than expected, because front() on an empty list would be undefined.
        ASSERT_EQ(e.paths().size(), 1u);
        EXPECT_EQ(e.paths().front()->toString(), "https://pictures.example/cat.png");
        EXPECT_EQ(e.functionName(), "createFallbackContentIfNecessary");
    }
    EXPECT_EQ(messages(log, Level::Warning).back(),
              "Exception thrown! Failed to copy/paste online content between instances.");
    // The exception must leave the wrapper as it was, without a half-made fallback.
    EXPECT_FALSE(wrapper->fallbackContentRef());
}

TEST(FallbackContentDecision, TheDocumentFolderIsSearchedByBaseNameAndCached)
{
    Decision decision;
    // Both files share the base name "abc" while the wrapper asks for "abc.gif", so a match can
    // come only from ignoring the suffix.
    decision.writeFile("doc/FALLBACK_CONTENT/abc.png", encodedPicture(8, 8, "PNG"));
    decision.writeFile("doc/FALLBACK_CONTENT/abc.jpg", encodedPicture(8, 8, "JPG"));
    decision.restoreFolder();
    // Which of the two files is taken depends on the order of the folder listing. The expected
    // name is therefore read from the listing instead of being fixed to png or jpg.
    const auto listed = decision.folder()->child("FALLBACK_CONTENT")->entries(false);
    const QString firstListed = listed.front()->name();

    const auto first = decision.wrapper("abc.gif");
    LogCapture log;
    decision.legacy.createFallbackContentIfNecessary(first, nullptr);
    EXPECT_EQ(messages(log, Level::Warning),
              std::vector<std::string>{"Found more than one VO871-candidate for fallback-content"});
    EXPECT_EQ(decision.manager->lastFile, firstListed);
    const auto debug = messages(log, Level::Debug);
    ASSERT_EQ(debug.size(), 2u);
    EXPECT_EQ(debug[0], "Added legacy data as fallback for 'abc.gif'");
    EXPECT_EQ(debug[1], "Fallback content set for 'lib/missing.png' (lib/missing.png) at 'abc.gif'");

    log.clear();
    const auto second = decision.wrapper("abc.gif");
    decision.legacy.createFallbackContentIfNecessary(second, nullptr);
    // The count still includes the first lookup, so 1 means that the second one read nothing.
    EXPECT_EQ(decision.manager->calls["createContentFromFile"], 1) << "the cache answers without a file read";
    EXPECT_EQ(messages(log, Level::Debug).size(), 1u);
    // Compares pointers: both wrappers share one content object, not two equal copies.
    EXPECT_EQ(decision.fallbackOf(*second), decision.fallbackOf(*first));
}

TEST(FallbackContentDecision, DescriptionsFindTheirCopiesInTheFolderOrTheCachedData)
{
    const QByteArray data = encodedPicture(8, 8, "PNG");
    Decision stored;
    stored.legacy.putContentOnStorage(ILegacyContentSerializer::STORE_CONTENT, heldContent("abc", "tree.png", data), {});
    // The same stored content goes out twice, into the folder here and into the JSON object below,
    // so each reading store can be tested with just one of them.
    ASSERT_TRUE(stored.legacy.storeCachedContent(stored.folder(), false));
    QJsonObject copied;
    stored.legacy.storeCachedContent(copied);

    Decision fromFolder;
    fromFolder.legacy.restoreDocumentContent(stored.folder());
    const auto inFolder = fromFolder.wrapper("abc.png");
    LogCapture log;
    fromFolder.legacy.createFallbackContentIfNecessary(inFolder, nullptr);
    ASSERT_TRUE(fromFolder.fallbackOf(*inFolder));
    EXPECT_EQ(*fromFolder.fallbackOf(*inFolder)->dataAsBlob(), data);
    // The first debug line names the source. "document data" tells this path from the "legacy
    // data" of a file found by base name alone.
    EXPECT_EQ(messages(log, Level::Debug).front(), "Added document data as fallback for 'abc.png'");

    Decision fromJson;
    // This store has no document folder, which leaves the JSON as the only place the bytes can
    // come from.
    fromJson.legacy.restoreCachedContent(copied);
    const auto inJson = fromJson.wrapper("abc.png");
    log.clear();
    fromJson.legacy.createFallbackContentIfNecessary(inJson, nullptr);
    ASSERT_TRUE(fromJson.fallbackOf(*inJson));
    EXPECT_EQ(*fromJson.fallbackOf(*inJson)->dataAsBlob(), data);
    EXPECT_EQ(messages(log, Level::Debug).front(), "Added cachedData as fallback for 'abc.png'");
    EXPECT_EQ(fromJson.manager->lastDescription->getType(), content::IMAGE_CONTENT_TYPE);
}

TEST(FallbackContentDecision, CachedDataWithoutTheChecksumFallsBackToTheDocument)
{
    const QByteArray data = encodedPicture(8, 8, "PNG");
    Decision decision;
    decision.writeFile("doc/FALLBACK_CONTENT/abc.png", data);
    QJsonObject copied;
    {
        // The inner scope ends this store early; only its JSON lives on.
        Decision stored;
        stored.legacy.putContentOnStorage(ILegacyContentSerializer::STORE_CONTENT, heldContent("abc", "t.png", data), {});
        stored.legacy.storeCachedContent(copied);
    }
    QJsonObject content = copied.value("Content").toObject();
    // The rest of "Content" stays as stored, but its data now holds just a number, from which no
    // picture can be restored. toObject() gave a copy, so the changed object has to be inserted
    // again to take effect.
    content.insert("data", QJsonObject{{"abc", 42}});
    copied.insert("Content", content);
    decision.restoreFolder();
    decision.legacy.restoreCachedContent(copied);

    const auto wrapper = decision.wrapper("abc.png");
    LogCapture log;
    decision.legacy.createFallbackContentIfNecessary(wrapper, nullptr);
    // The failed cache is reported once and does not end the search; the file in the document
    // folder still supplies the fallback.
    EXPECT_EQ(messages(log, Level::Warning),
              std::vector<std::string>{"Could not restore basic cached-content-object of 'abc.png'"});
    ASSERT_TRUE(decision.fallbackOf(*wrapper));
    EXPECT_EQ(messages(log, Level::Debug).front(), "Added legacy data as fallback for 'abc.png'");
}

TEST(FallbackContentDecision, TheOriginalsVariantsAreRecordedOnTheFallback)
{
    Decision decision;
    const auto wrapper = decision.wrapper("");
    wrapper->switches = {"language", "style"};
    wrapper->firstSwitchVariants = {"de", "en"};
    // The variants must be set before this call, as it copies them into the metadata of the
    // content it makes.
    decision.legacy.createFallbackContentIfNecessary(wrapper, std::make_shared<QByteArray>("<svg/>"));
    const auto fallback = decision.fallbackOf(*wrapper);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->getMetaDataValue("originalSwitchIDs"), QVariant(QVariantList{"language", "style"}));
    EXPECT_EQ(fallback->getMetaDataValue("originalVariantIDs"), QVariant(QVariantList{"de", "en"}));

    const auto noOriginal = decision.wrapper("", "");
    noOriginal->switches = {"language"};
    decision.legacy.createFallbackContentIfNecessary(noOriginal, std::make_shared<QByteArray>("<svg/>"));
    ASSERT_TRUE(decision.fallbackOf(*noOriginal));
    // Without an original the switches set on the wrapper are ignored: the key is absent, not
    // present with an empty list.
    EXPECT_FALSE(decision.fallbackOf(*noOriginal)->hasMetaData("originalSwitchIDs"));
}
