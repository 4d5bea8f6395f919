/*
 * Checks the readers of the older catalogue files: one for contents, one for groups that refer to
 * contents by path. Most tests write JSON into a temporary directory, read it back and compare the
 * source, or expect a BaseException for a defect. The two readers meet in the reference factory:
 * the group reader makes its references through it, and a content source added to it supplies the
 * contents those references find. The last test uses such a factory without any group file.
 */
#include "../ContentTestSupport.h"

#include <Content/LegacyCatalogueSerializers.h>
#include <Content/ContentGroups.h>
#include <Content/SourceInitializationEvents.h>
#include <Content/ContentServices.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/PathProvider.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace JXV::content {
namespace {

class LegacyCatalogueTest : public ::testing::Test
{
protected:
    // A second call with the same name replaces the file, which lets a loop reuse one name for
    // many texts.
    std::shared_ptr<FileSystem::IPath> write(const QString& name, const QByteArray& bytes)
    {
        test::writeFile(dir.filePath(name), bytes);
        return test::pathOf(dir.filePath(name));
    }
    // Gives the path as a JSON text for building catalogues. Nothing is escaped, so the name must
    // contain no quote or backslash.
    QByteArray quoted(const QString& name) const { return '"' + dir.filePath(name).toUtf8() + '"'; }

    QTemporaryDir dir;
    LegacyContentSourceSerializer contents{test::plainPathFactory()};
    std::shared_ptr<ContentRefFactory> refs = std::make_shared<ContentRefFactory>(test::plainPathFactory(), nullptr);
    // Shares the factory in refs, so a source that a test adds there is seen by this reader too.
    // It must stay below refs, which its initializer uses.
    LegacyGroupSourceSerializer groups{refs};
};

TEST_F(LegacyCatalogueTest, ContentCatalogueReadsEntriesWithTheirPaths)
{
    const auto file = write("ContentSource.json",
                            "{\"formatVersion\": 1, \"contents\": ["
                            "{\"path\": " + quoted("Data/a.png") + ", \"type\": \"IMAGE_CONTENT_TYPE\", \"name\": \"Sun\","
                            " \"previewPath\": " + quoted("Previews/a.png") + "},"
                            "{\"path\": " + quoted("Data/b.mp3") + ", \"type\": \"AUDIO_CONTENT_TYPE\", \"name\": \"\"}]}");
    const auto source = contents.deserialize(file);
    ASSERT_TRUE(source);
    ASSERT_TRUE(std::dynamic_pointer_cast<AbstractContentSource>(source));
    // The file holds no name for the source; this one is set by the reader.
    EXPECT_EQ(std::dynamic_pointer_cast<AbstractContentSource>(source)->getName(), QStringLiteral("OldContentSource"));
    const auto list = source->contentList();
    ASSERT_EQ(list.size(), 2u);
    // The lookup uses a newly made path object, so it has to compare the places and not the
    // pointers.
    const auto sun = source->getContentByPath(test::pathOf(dir.filePath("Data/a.png")));
    ASSERT_TRUE(sun);
    EXPECT_EQ(sun->getName(), QStringLiteral("Sun"));
    EXPECT_EQ(sun->getType(), "IMAGE_CONTENT_TYPE");
    ASSERT_TRUE(sun->previewPath());
    EXPECT_EQ(sun->previewPath()->toString(), dir.filePath("Previews/a.png"));
    // The second entry has an empty name and no preview path and is still read. A missing name is
    // another matter and refuses the catalogue, as the "key missing" row below shows.
    EXPECT_TRUE(source->getContentByPath(test::pathOf(dir.filePath("Data/b.mp3"))));
}

// Every defect refuses the whole catalogue with BaseException, never a half-read source.
TEST_F(LegacyCatalogueTest, DefectCataloguesAreRefusedWhole)
{
    const QByteArray good = "{\"path\": \"/x/a.png\", \"type\": \"IMAGE_CONTENT_TYPE\", \"name\": \"a\"}";
    // Closed correctly, so its depth and not a missing bracket is what sets it apart.
    const QByteArray deep = QByteArray(10000, '[') + QByteArray(10000, ']');
    // Each row carries two independent defects, one for each reader. The label describes the
    // content half; in the later rows the group half tests something else, such as a descriptor
    // that is a list, lacks its text or has the code 1.5. In the last row the group code
    // 4294967296 is 2 to the power of 32, too large for 32 bits, and the content half has an empty
    // checksum.
    const struct
    {
        const char* what;
        QByteArray contentBytes;
        QByteArray groupBytes;
    } cases[] = {
        {"empty", "", ""},
        {"truncated", "{\"contents\": [" + good, "{\"groups\": [{\"id\": \"g\", \"name\": \"n\", \"contents\": ["},
        {"no object", "[]", "42"},
        {"list missing", "{\"formatVersion\": 1}", "{\"formatVersion\": 1}"},
        {"list of wrong type", "{\"contents\": {}}", "{\"groups\": \"x\"}"},
        {"entry no object", "{\"contents\": [1]}", "{\"groups\": [null]}"},
        {"key missing", "{\"contents\": [{\"path\": \"/x/a\", \"type\": \"IMAGE_CONTENT_TYPE\"}]}",
         "{\"groups\": [{\"id\": \"g\", \"contents\": []}]}"},
        {"key of wrong type", "{\"contents\": [{\"path\": 5, \"type\": \"IMAGE_CONTENT_TYPE\", \"name\": \"a\"}]}",
         "{\"groups\": [{\"id\": \"g\", \"name\": \"n\", \"contents\": [5]}]}"},
        {"preview of wrong type",
         "{\"contents\": [{\"path\": \"/x/a\", \"type\": \"T\", \"name\": \"a\", \"previewPath\": []}]}",
         "{\"groups\": [{\"id\": 1, \"name\": \"n\", \"contents\": []}]}"},
        {"unknown location", "{\"contents\": [{\"path\": \"$(Nowhere)/a\", \"type\": \"T\", \"name\": \"a\"}]}",
         "{\"groups\": [{\"id\": \"g\", \"name\": \"n\", \"contents\": [\"$(Nowhere)/a\"]}]}"},
        {"nested 10000 deep", "{\"contents\": " + deep + "}", "{\"groups\": " + deep + "}"},
        {"checksum not plain", "{\"contents\": [{\"checksum\": \"../a\", \"suffix\": \"png\", \"type\": \"T\", \"name\": \"a\"}]}",
         "{\"groups\": [{\"id\": \"g\", \"name\": \"n\", \"descriptor\": [], \"contents\": []}]}"},
        {"suffix not plain", "{\"contents\": [{\"checksum\": \"ab\", \"suffix\": \"p/g\", \"type\": \"T\", \"name\": \"a\"}]}",
         "{\"groups\": [{\"id\": \"g\", \"name\": \"n\", \"descriptor\": {\"text\": \"t\", \"codes\": [1.5]}, \"contents\": []}]}"},
        {"neither path nor checksum", "{\"contents\": [{\"suffix\": \"png\", \"type\": \"T\", \"name\": \"a\"}]}",
         "{\"groups\": [{\"id\": \"g\", \"name\": \"n\", \"descriptor\": {\"codes\": [1]}, \"contents\": []}]}"},
        {"checksum of wrong type", "{\"contents\": [{\"checksum\": 5, \"suffix\": \"png\", \"type\": \"T\", \"name\": \"a\"}]}",
         "{\"groups\": [{\"id\": \"g\", \"name\": \"n\", \"descriptor\": {\"text\": \"t\", \"codes\": [\"1\"]}, \"contents\": []}]}"},
        {"code out of range", "{\"contents\": [{\"checksum\": \"\", \"suffix\": \"png\", \"type\": \"T\", \"name\": \"a\"}]}",
         "{\"groups\": [{\"id\": \"g\", \"name\": \"n\", \"descriptor\": {\"text\": \"t\", \"codes\": [4294967296]}, \"contents\": []}]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The exception type is part of the check: a JSON or standard exception that gets through
        // unchanged fails the row.
        EXPECT_THROW(contents.deserialize(write("ContentSource.json", c.contentBytes)), BaseException);
        EXPECT_THROW(groups.deserialize(write("GroupSource.json", c.groupBytes)), BaseException);
    }
    // An absent file is refused in the same way as a defect one, not read as an empty catalogue.
    EXPECT_THROW(contents.deserialize(test::pathOf(dir.filePath("absent.json"))), BaseException);
    EXPECT_THROW(groups.deserialize(test::pathOf(dir.filePath("absent.json"))), BaseException);
}

// Entries of the content-source serializer's form name their file in "Data" by checksum and suffix;
// group descriptors keep their text and codes.
TEST_F(LegacyCatalogueTest, ReadsTheChecksumFormAndGroupDescriptors)
{
    const auto provider = std::make_shared<FileSystem::PathProvider>();
    // Entries with a checksum carry no directory, so the reader takes it from this named location.
    // The provider given to the path factory must therefore know the name before the read.
    provider->registerPath("UserContentData", dir.filePath("Data"), {"USER"});
    LegacyContentSourceSerializer named{std::make_shared<FileSystem::PathFactory>(provider)};
    // File names are put together from checksum and suffix: "3f2a" with "png" gives 3f2a.png,
    // while "77" with an empty suffix gives 77 without a dot. The third entry uses a path, so both
    // forms may stand in one catalogue. None of the named files is written, so reading entries
    // does not depend on their existence.
    const auto source = named.deserialize(write(
        "ContentSource.json",
        "{\"formatVersion\": 1, \"contents\": ["
        "{\"checksum\": \"3f2a\", \"suffix\": \"png\", \"type\": \"IMAGE_CONTENT_TYPE\", \"name\": \"Sun\"},"
        "{\"checksum\": \"77\", \"suffix\": \"\", \"type\": \"TEXT_CONTENT_TYPE\", \"name\": \"Note\"},"
        "{\"path\": " + quoted("Data/b.mp3") + ", \"type\": \"AUDIO_CONTENT_TYPE\", \"name\": \"Bell\"}]}"));
    const auto sun = std::dynamic_pointer_cast<IBasicContent>(source->getContentByPath(test::pathOf(dir.filePath("Data/3f2a.png"))));
    ASSERT_TRUE(sun);
    EXPECT_EQ(sun->getName(), QStringLiteral("Sun"));
    EXPECT_EQ(sun->checksum(), QStringLiteral("3f2a"));
    const auto note = source->getContentByPath(test::pathOf(dir.filePath("Data/77")));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->getName(), QStringLiteral("Note"));
    EXPECT_TRUE(source->getContentByPath(test::pathOf(dir.filePath("Data/b.mp3"))));

    const auto read = groups.deserialize(write(
        "GroupSource.json", "{\"groups\": [{\"id\": \"g1\", \"name\": \"Fotos\", \"descriptor\": {\"text\": \"t\","
                            " \"codes\": [3, -1, 2147483647]}, \"contents\": []},"
                            " {\"id\": \"g2\", \"name\": \"Plain\", \"contents\": []}]}"));
    ASSERT_EQ(read->groups().size(), 2u);
    // Codes keep their sign and order, and 2147483647, the largest signed 32-bit value, is still
    // accepted.
    EXPECT_EQ(read->groups()[0]->descriptor(), (ContentGroupDescriptor{"t", {3, -1, 2147483647}}));
    // The descriptor is optional: a group without one gets the default value instead of an error.
    EXPECT_EQ(read->groups()[1]->descriptor(), ContentGroupDescriptor{});
}

// Reading into a given source: a sound read replaces what it held and is recorded as succeeded; a
// failed one leaves it as it was and is recorded as failed.
TEST_F(LegacyCatalogueTest, ReadingIntoASourceRecordsHowItEnded)
{
    // Reduces a history to its event types in recorded order, so one comparison covers their
    // number, kind and sequence.
    const auto typesOf = [](const EventHistory* history) {
        std::vector<std::string> types;
        for (const auto& event : history->events())
            types.push_back(event->type());
        return types;
    };
    SimpleContentSource source(QStringLiteral("OldContentSource"));
    ContentGroupSource groupSource;
    const QByteArray goodContents =
        "{\"contents\": [{\"path\": " + quoted("Data/a.png") + ", \"type\": \"IMAGE_CONTENT_TYPE\", \"name\": \"A\"}]}";
    const QByteArray goodGroups = R"({"groups": [{"id": "g", "name": "G", "contents": []}]})";
    contents.deserialize(write("ContentSource.json", goodContents), source);
    // Reading the same file twice tells replacing from adding: the source must hold one content
    // afterwards, not two, while each read leaves its own success event.
    contents.deserialize(write("ContentSource.json", goodContents), source);
    groups.deserialize(write("GroupSource.json", goodGroups), groupSource);
    EXPECT_EQ(source.contentList().size(), 1u);
    EXPECT_EQ(groupSource.groups().size(), 1u);

    // The files now hold defects, but the sources still hold the result of the earlier reads. The
    // sizes checked next must stay at 1, so a reader may not clear a source before the new text
    // has proved sound.
    EXPECT_THROW(contents.deserialize(write("ContentSource.json", "{\"contents\": [1]}"), source), BaseException);
    EXPECT_THROW(groups.deserialize(write("GroupSource.json", "{"), groupSource), BaseException);
    EXPECT_EQ(source.contentList().size(), 1u);
    EXPECT_EQ(groupSource.groups().size(), 1u);
    // Two sound reads and one failed read give three events in that order; the group source was
    // read soundly only once and so has two.
    EXPECT_EQ(typesOf(source.eventHistory()),
              (std::vector<std::string>{"SourceInitializationSucceededEventDesc", "SourceInitializationSucceededEventDesc",
                                        "SourceInitializationFailedEventDesc"}));
    EXPECT_EQ(typesOf(groupSource.eventHistory()),
              (std::vector<std::string>{"SourceInitializationSucceededEventDesc", "SourceInitializationFailedEventDesc"}));
}

TEST_F(LegacyCatalogueTest, OversizedCatalogueIsRefusedUnread)
{
    // Complete JSON, so the text does not fail for being cut off. The padding alone has
    // maxCatalogueBytes bytes, and the frame around it takes the file over the limit.
    QByteArray bytes = "{\"contents\": [], \"pad\": \"";
    bytes += QByteArray(int(LegacyContentSourceSerializer::maxCatalogueBytes), 'x');
    bytes += "\"}";
    EXPECT_THROW(contents.deserialize(write("ContentSource.json", bytes)), BaseException);
    EXPECT_THROW(groups.deserialize(write("GroupSource.json", bytes)), BaseException);
}

// Groups naming one file share one reference, which carries the content catalogue's content.
TEST_F(LegacyCatalogueTest, GroupsShareOneReferencePerFile)
{
    const auto source = contents.deserialize(write(
        "ContentSource.json",
        "{\"contents\": [{\"path\": " + quoted("Data/a.png") + ", \"type\": \"IMAGE_CONTENT_TYPE\", \"name\": \"Sun\"}]}"));
    // a.png is named by g1 and g2, b.png by g1 alone, and g3 names nothing, which gives a shared,
    // a single and an empty case in one file.
    const auto file = write("GroupSource.json",
                            "{\"groups\": ["
                            "{\"id\": \"g1\", \"name\": \"Fotos\", \"descriptor\": {\"text\": \"t\", \"codes\": [1]},"
                            " \"contents\": [" + quoted("Data/a.png") + ", " + quoted("Data/b.png") + "]},"
                            "{\"id\": \"g2\", \"name\": \"Bilder (alt)\", \"contents\": [" + quoted("Data/a.png") + "]},"
                            "{\"id\": \"g3\", \"name\": \"Leer\", \"contents\": []}]}");
    // Added before the groups are read, so the references made by that read can find the content
    // called Sun.
    refs->addContentSource(source);
    const auto read = groups.deserialize(file);
    ASSERT_TRUE(read);
    const auto list = read->groups();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->id(), "g1");
    EXPECT_EQ(list[1]->name(), QStringLiteral("Bilder (alt)"));
    ASSERT_EQ(list[0]->contentRefs().size(), 2u);
    ASSERT_EQ(list[1]->contentRefs().size(), 1u);
    EXPECT_TRUE(list[2]->contentRefs().empty());
    // Compares addresses: the two groups must hold the very same reference, not two that are
    // merely equal.
    EXPECT_EQ(list[0]->contentRefs()[0].get(), list[1]->contentRefs()[0].get());
    EXPECT_EQ(list[0]->contentRefs()[0]->content(), source->contentList().front());
    // A file that the content catalogue does not list still gets a reference, only without
    // content.
    EXPECT_FALSE(list[0]->contentRefs()[1]->content());
}

// The private form of the reference factory: its own path factory, contents from the added sources
// in the order added; path texts that name no path give no reference.
TEST_F(LegacyCatalogueTest, PrivateRefFactoryFindsContentsOfAddedSources)
{
    ContentRefFactory factory(test::plainPathFactory(), nullptr);
    // With no source added yet the text still gives a reference, and asking it for its content
    // gives null. The reference is used without a check, so a null one would crash here.
    EXPECT_FALSE(factory.createContentRef(dir.filePath("Data/a.png"), nullptr)->content());

    const auto first = contents.deserialize(write(
        "first.json",
        "{\"contents\": [{\"path\": " + quoted("Data/a.png") + ", \"type\": \"IMAGE_CONTENT_TYPE\", \"name\": \"A\"}]}"));
    const auto second = contents.deserialize(write(
        "second.json",
        "{\"contents\": [{\"path\": " + quoted("Data/a.png") + ", \"type\": \"IMAGE_CONTENT_TYPE\", \"name\": \"B\"},"
        " {\"path\": " + quoted("Data/c.png") + ", \"type\": \"IMAGE_CONTENT_TYPE\", \"name\": \"C\"}]}"));
    // Both sources have an entry for a.png, named A in the first and B in the second. The row for
    // a.png expects A, so swapping these two calls would change the result. c.png is only in the
    // second, which shows that the search goes on past the first.
    factory.addContentSource(first);
    factory.addContentSource(second);
    // A null source must be accepted without disturbing the lookups that follow.
    factory.addContentSource(nullptr);

    // Having no reference and having no content are kept apart: unknown.png gives a reference
    // whose content is null, while an empty text and one with a null character inside give no
    // reference at all.
    const struct
    {
        QString text;
        bool hasPath;
        QString name; // of the content found; empty for none
    } cases[] = {
        {dir.filePath("Data/a.png"), true, "A"},
        {dir.filePath("Data/c.png"), true, "C"},
        {dir.filePath("Data/unknown.png"), true, {}},
        {QString(), false, {}},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto ref = factory.createContentRef(c.text, nullptr);
        ASSERT_EQ(ref != nullptr, c.hasPath);
        if (!ref)
            continue;
        const auto content = ref->content();
        // A null content is turned into an empty name, so the row for unknown.png can use the same
        // comparison as those with a content.
        EXPECT_EQ(content ? content->getName() : QString(), c.name);
    }
}

} // namespace
} // namespace JXV::content
