/*
 * Checks the rules that the factory base class keeps for its subclasses, through a small factory
 * that records which hooks ran and on which paths. The tests cover which suffixes are accepted,
 * how the preview size is scaled, when files are read, how one file gives one or several contents,
 * and what holders do once their factory is gone. The last test turns to picture contents, which
 * decode bytes they are given directly. Paths are plain strings here: the recording hooks never
 * open a file.
 */
#include "ContentTestSupport.h"

#include <Content/AbstractContents.h>
#include <Content/AbstractContentFactory.h>
#include <Content/ImageContent.h>

#include <Core/JsonUtils.h>
#include <Core/LogCapture.h>
#include <Core/ApplicationConfiguration.h>

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <optional>

namespace JXV::content {
namespace {

using test::pathOf;
using Bytes = std::vector<unsigned char>;

// The package factory's shape: bytes and a picture, one content per file, counting its reads.
class PackageLikeFactory : public AbstractContentFactory<Bytes, QImage>
{
public:
    // The flag single picks which createContentInternally the base class uses: true for the one
    // that returns a content, false for the one that fills a list.
    explicit PackageLikeFactory(const std::shared_ptr<IApplicationConfiguration>& configuration = nullptr,
                                bool single = true)
        : AbstractContentFactory("ASSET_PACKAGE_CONTENT_TYPE", configuration, {"jxap", "jxap-preview"}, single, 400)
    {
    }

    // Mutable because the hooks that record into these members are const.
    mutable std::vector<QString> dataReads;
    mutable std::vector<QString> previewReads;
    mutable int multiCalls = 0;

protected:
    std::shared_ptr<IContent> createContentInternally(const QString& name, const std::shared_ptr<FileSystem::IPath>&,
                                                      const std::shared_ptr<FileSystem::IPath>&,
                                                      const std::shared_ptr<VariableData<Bytes>>& data,
                                                      const std::shared_ptr<VariableData<QImage>>& preview,
                                                      bool) const override
    {
        // Lets a test reach the refusal path by naming its file refused.jxap, since the name is
        // the file name without its suffix.
        if (name == "refused")
            return nullptr;
        return std::make_shared<AbstractDataContent<Bytes, QImage>>("ASSET_PACKAGE_CONTENT_TYPE", name, data, preview);
    }
    // Adds two parts without setting paths on them, so a path found on a part later must come from
    // the base class.
    bool createContentInternally(ContentList& contents, const QString& name,
                                 const std::shared_ptr<FileSystem::IPath>&) const override
    {
        ++multiCalls;
        contents.push_back(std::make_shared<AbstractBasicContent>("PART", name + "-1"));
        contents.push_back(std::make_shared<AbstractBasicContent>("PART", name + "-2"));
        // False although two contents were added, so a test can see that the result is passed on
        // unchanged and the list is kept.
        return false;
    }
    void extractData(const std::shared_ptr<FileSystem::IPath>& path, const DataCallback& callback) const override
    {
        dataReads.push_back(path->toString());
        callback(Bytes{1, 2, 3});
    }
    // The pixels are never filled; the tests look just at whether the picture is null and which
    // path was read.
    void extractPreview(const std::shared_ptr<FileSystem::IPath>& path, const PreviewCallback& callback) const override
    {
        previewReads.push_back(path->toString());
        callback(QImage(2, 2, QImage::Format_ARGB32));
    }
};

// Gives null for a null content or one of another type, so callers assert on the result before
// using it.
std::shared_ptr<AbstractDataContent<Bytes, QImage>> asData(const std::shared_ptr<IContent>& content)
{
    return std::dynamic_pointer_cast<AbstractDataContent<Bytes, QImage>>(content);
}

// The comparison is case-sensitive and needs a real suffix: /p/jxap has no dot, so its name does
// not count as one. Both queries have to agree for each path, and a null path is answered like a
// foreign file instead of failing.
TEST(AbstractContentFactoryTest, SuffixesAreComparedExactly)
{
    const auto factory = std::make_shared<PackageLikeFactory>();
    const struct
    {
        const char* file;
        bool handled;
    } cases[] = {
        {"/p/12.jxap", true}, {"/p/12.jxap-preview", true}, {"/p/12.JXAP", false},
        {"/p/12.Jxap-preview", false}, {"/p/12.zip", false}, {"/p/jxap", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(factory->canCreateContent(pathOf(row.file), false), row.handled);
        EXPECT_EQ(factory->contentType(pathOf(row.file), false),
                  row.handled ? "ASSET_PACKAGE_CONTENT_TYPE" : "UNDEFINED_CONTENT_TYPE");
    }
    EXPECT_FALSE(factory->canCreateContent(nullptr, false));
    EXPECT_EQ(factory->contentType(nullptr, false), "UNDEFINED_CONTENT_TYPE");
}

// The expected size is 400 times the factor, with the factor held between 0 and 8: 2 gives 800, -3
// gives 0, and 1000000 gives 8 * 400 = 3200. Text that is a number counts as that number, other
// text as 0. A factor that is not set counts as 1.
TEST(AbstractContentFactoryTest, PreviewSizeScalesWithTheBoundedFactor)
{
    LogCapture log;
    const struct
    {
        // An empty optional leaves the key out of the configuration, which is a different case
        // from a key set to 0.
        std::optional<QVariant> factor;
        std::int64_t size;
    } cases[] = {
        {std::nullopt, 400},        {QVariant(2), 800},       {QVariant("2"), 800},
        {QVariant("abc"), 0},       {QVariant(0), 0},         {QVariant(-3), 0},
        {QVariant(8), 3200},        {QVariant(1000000), 3200}, {QVariant(qlonglong(1) << 40), 3200},
    };
    for (const auto& row : cases) {
        auto configuration = std::make_shared<ApplicationConfiguration>();
        if (row.factor)
            configuration->setValue("DISPLAY_CONTENT_PREVIEW_SCALING_FACTOR", *row.factor);
        EXPECT_EQ(PackageLikeFactory(configuration).previewSize(), row.size)
            << (row.factor ? row.factor->toString().toStdString() : "none");
    }
    // Without a configuration the base size applies unscaled.
    EXPECT_EQ(PackageLikeFactory(nullptr).previewSize(), 400);
}

// Follows one content from creation to its first reads, then goes through the combinations of data
// file, preview file and requested type that decide whether a content is made.
TEST(AbstractContentFactoryTest, SingleContentGetsHoldersAndPathsAndLoadsLazily)
{
    const auto factory = std::make_shared<PackageLikeFactory>();
    const auto file = pathOf("/p/12.jxap");

    const auto content = asData(factory->createContent(file, nullptr, false, ""));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->getName(), "12");
    EXPECT_EQ(content->dataPath(), file);
    EXPECT_EQ(content->previewPath(), nullptr);
    // Creating the content must not touch the file; both lists stay empty until a holder is asked
    // for its value.
    EXPECT_TRUE(factory->dataReads.empty());
    EXPECT_TRUE(factory->previewReads.empty());

    EXPECT_EQ(content->dataHolder()->getValue(), (Bytes{1, 2, 3}));
    // Without a preview file the preview comes from the data file.
    EXPECT_FALSE(content->previewHolder()->getValue().isNull());
    // One entry in each list shows that a holder runs its own hook and leaves the other alone.
    EXPECT_EQ(factory->dataReads, (std::vector<QString>{"/p/12.jxap"}));
    EXPECT_EQ(factory->previewReads, (std::vector<QString>{"/p/12.jxap"}));

    // A preview file of its own, and only a preview file.
    const auto preview = pathOf("/q/12.jxap-preview");
    const auto both = asData(factory->createContent(file, preview, false, ""));
    EXPECT_EQ(both->previewPath(), preview);
    // Called for its side effect: the recorded path tells which file the preview was taken from.
    both->previewHolder()->getValue();
    EXPECT_EQ(factory->previewReads.back(), "/q/12.jxap-preview");
    const auto previewOnly = factory->createContent(nullptr, preview, false, "");
    ASSERT_TRUE(previewOnly);
    // With no data file, the name is taken from the preview file.
    EXPECT_EQ(previewOnly->getName(), "12");

    // The factory's own type lets another suffix through; a foreign file otherwise gives nothing.
    EXPECT_TRUE(factory->createContent(pathOf("/p/data.bin"), nullptr, false, "ASSET_PACKAGE_CONTENT_TYPE"));
    EXPECT_FALSE(factory->createContent(pathOf("/p/data.bin"), nullptr, false, ""));
    EXPECT_FALSE(factory->createContent(pathOf("/p/data.bin"), nullptr, false, "OTHER"));
    // The matching type replaces the suffix check but not the file itself.
    EXPECT_FALSE(factory->createContent(nullptr, nullptr, false, "ASSET_PACKAGE_CONTENT_TYPE"));

    // The hook may refuse: nothing is appended.
    ContentList list;
    EXPECT_FALSE(factory->createContent(list, pathOf("/p/refused.jxap"), nullptr));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(factory->createContent(list, file, preview));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->previewPath(), preview);
}

// With single set to false, one file may give several contents, so the list variant is the one to
// call, and the variant that returns a single content throws.
TEST(AbstractContentFactoryTest, MultiContentFactoryFillsTheListAndRefusesTheSingleVariant)
{
    LogCapture log;
    const auto factory = std::make_shared<PackageLikeFactory>(nullptr, false);
    const auto file = pathOf("/p/stories.jxap");
    const auto preview = pathOf("/p/stories.jxap-preview");

    ContentList list;
    // The hook's false passes on, with what it made.
    EXPECT_FALSE(factory->createContent(list, file, preview));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->getName(), "stories-1");
    // The hook left the paths unset; the base class fills them in for the parts it finds in the
    // list.
    EXPECT_EQ(list[1]->dataPath(), file);
    EXPECT_EQ(list[1]->previewPath(), preview);
    // Only the data file counts for several contents per file.
    EXPECT_FALSE(factory->createContent(list, pathOf("/p/x.bin"), preview));
    // Still 1: the foreign data file was turned down before the hook ran, although the preview
    // file had an accepted suffix.
    EXPECT_EQ(factory->multiCalls, 1);

    try {
        factory->createContent(file, nullptr, false, "");
        FAIL() << "the single variant must throw";
    } catch (const BaseException& error) {
        EXPECT_STREQ(error.what(), "Calling this createContent-variant is only allowed for single-content-per-file cases");
        EXPECT_EQ(error.functionName(), "createContent");
    }
    // The one misuse above leaves exactly one warning in the log, besides the exception.
    ASSERT_EQ(log.warnings().size(), 1u);
    // Searching backwards from position 0 can match just at the start, so this tests for a prefix.
    EXPECT_EQ(log.warnings()[0].rfind("Libraries/Content/impl/AbstractContentFactory(", 0), 0u);
    // The suffix is checked before the single-content rule, so a foreign file gives nothing
    // instead of throwing.
    EXPECT_NO_THROW(EXPECT_FALSE(factory->createContent(pathOf("/p/x.bin"), nullptr, false, "")));
}

// A holder may outlive the factory that made it. It must then report a load error instead of
// calling into a destroyed object.
TEST(AbstractContentFactoryTest, HoldersOfAGoneFactoryRefuseWithReasonSevenAndStayUnloaded)
{
    LogCapture log;
    auto factory = std::make_shared<PackageLikeFactory>();
    const auto content = asData(factory->createContent(pathOf("/p/12.jxap"), nullptr, false, ""));
    ASSERT_TRUE(content);
    // A weak pointer does not count as an owner, so it expires as soon as no holder or content
    // shares the factory.
    const std::weak_ptr<PackageLikeFactory> watch = factory;
    factory.reset();
    // The holders did not keep their factory alive.
    EXPECT_TRUE(watch.expired());

    // The second round matters: a holder loads just from the state NotLoaded. If the failed load
    // left it at Loading, the next getValue would skip the load and return the default value
    // without an exception.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            content->dataHolder()->getValue();
            FAIL() << "a gone factory must throw";
        } catch (const FileLoadException& error) {
            ASSERT_EQ(error.errors.size(), 1u);
            EXPECT_EQ(error.errors[0].second.reason, FileLoadReason::NotFound);
        }
        EXPECT_EQ(content->dataHolder()->state(), DataState::NotLoaded);
    }
    EXPECT_THROW(content->previewHolder()->getValue(), FileLoadException);
    EXPECT_EQ(content->previewHolder()->state(), DataState::NotLoaded);
}

// A picture content decodes its bytes at the first read; bytes that hold no picture fail at every
// read, a picture's bytes give the picture from then on.
TEST(ImageContentTest, BytesThatHoldNoPictureFailAtEveryRead)
{
    LogCapture log;
    ImageContent broken(QStringLiteral("c1"));
    broken.setData(std::make_shared<QByteArray>("no picture"));
    // Read twice, because a failed decode must not be remembered as a loaded, empty picture.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            broken.data();
            FAIL() << "bytes without a picture must throw";
        } catch (const BaseException& error) {
            EXPECT_STREQ(error.what(), "The picture data cannot be read");
        }
    }
    // A content that was never given bytes fails in the same way.
    ImageContent none(QStringLiteral("c2"));
    EXPECT_THROW(none.data(), BaseException);

    QImage picture(3, 2, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so they are filled before saving.
    picture.fill(Qt::red);
    auto bytes = std::make_shared<QByteArray>();
    // The buffer writes straight into the shared array, so after the save bytes holds the PNG that
    // the content decodes below.
    QBuffer buffer(bytes.get());
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    ImageContent good(QStringLiteral("c3"));
    good.setData(bytes);
    EXPECT_EQ(good.data().size(), QSize(3, 2));
    // Equal addresses show that both calls return a reference to the same kept picture.
    EXPECT_EQ(&good.data(), &good.data());
}

} // namespace
} // namespace JXV::content
