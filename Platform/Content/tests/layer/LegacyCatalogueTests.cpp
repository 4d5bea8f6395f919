#include "../ContentTestSupport.h"

#include <Content/LegacyCatalogueSerializers.h>

#include <Core/BaseException.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace JXV::content {
namespace {

class LegacyCatalogueTest : public ::testing::Test
{
protected:
    std::shared_ptr<FileSystem::IPath> write(const QString& name, const QByteArray& bytes)
    {
        test::writeFile(dir.filePath(name), bytes);
        return test::pathOf(dir.filePath(name));
    }
    QByteArray quoted(const QString& name) const { return '"' + dir.filePath(name).toUtf8() + '"'; }

    QTemporaryDir dir;
    LegacyContentSourceSerializer contents{test::plainPathFactory()};
    LegacyGroupSourceSerializer groups{test::plainPathFactory()};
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
    EXPECT_EQ(std::dynamic_pointer_cast<AbstractContentSource>(source)->getName(), QStringLiteral("OldContentSource"));
    const auto list = source->contentList();
    ASSERT_EQ(list.size(), 2u);
    const auto sun = source->getContentByPath(test::pathOf(dir.filePath("Data/a.png")));
    ASSERT_TRUE(sun);
    EXPECT_EQ(sun->getName(), QStringLiteral("Sun"));
    EXPECT_EQ(sun->getType(), "IMAGE_CONTENT_TYPE");
    ASSERT_TRUE(sun->previewPath());
    EXPECT_EQ(sun->previewPath()->toString(), dir.filePath("Previews/a.png"));
    EXPECT_TRUE(source->getContentByPath(test::pathOf(dir.filePath("Data/b.mp3"))));
}

// Every defect refuses the whole catalogue with BaseException, never a half-read source.
TEST_F(LegacyCatalogueTest, DefectCataloguesAreRefusedWhole)
{
    const QByteArray good = "{\"path\": \"/x/a.png\", \"type\": \"IMAGE_CONTENT_TYPE\", \"name\": \"a\"}";
    const QByteArray deep = QByteArray(10000, '[') + QByteArray(10000, ']');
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
        {"nested 10000 deep", "{\"contents\": " + deep + "}", "{\"groups\": " + deep + "}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(contents.deserialize(write("ContentSource.json", c.contentBytes)), BaseException);
        EXPECT_THROW(groups.deserialize(write("GroupSource.json", c.groupBytes), nullptr), BaseException);
    }
    EXPECT_THROW(contents.deserialize(test::pathOf(dir.filePath("absent.json"))), BaseException);
    EXPECT_THROW(groups.deserialize(test::pathOf(dir.filePath("absent.json")), nullptr), BaseException);
}

TEST_F(LegacyCatalogueTest, OversizedCatalogueIsRefusedUnread)
{
    QByteArray bytes = "{\"contents\": [], \"pad\": \"";
    bytes += QByteArray(int(LegacyContentSourceSerializer::maxCatalogueBytes), 'x');
    bytes += "\"}";
    EXPECT_THROW(contents.deserialize(write("ContentSource.json", bytes)), BaseException);
    EXPECT_THROW(groups.deserialize(write("GroupSource.json", bytes), nullptr), BaseException);
}

// Groups naming one file share one reference, which carries the content catalogue's content.
TEST_F(LegacyCatalogueTest, GroupsShareOneReferencePerFile)
{
    const auto source = contents.deserialize(write(
        "ContentSource.json",
        "{\"contents\": [{\"path\": " + quoted("Data/a.png") + ", \"type\": \"IMAGE_CONTENT_TYPE\", \"name\": \"Sun\"}]}"));
    const auto file = write("GroupSource.json",
                            "{\"groups\": ["
                            "{\"id\": \"g1\", \"name\": \"Fotos\", \"descriptor\": {\"text\": \"t\", \"codes\": [1]},"
                            " \"contents\": [" + quoted("Data/a.png") + ", " + quoted("Data/b.png") + "]},"
                            "{\"id\": \"g2\", \"name\": \"Bilder (alt)\", \"contents\": [" + quoted("Data/a.png") + "]},"
                            "{\"id\": \"g3\", \"name\": \"Leer\", \"contents\": []}]}");
    const auto read = groups.deserialize(file, source);
    ASSERT_TRUE(read);
    const auto list = read->groups();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->id(), "g1");
    EXPECT_EQ(list[1]->name(), QStringLiteral("Bilder (alt)"));
    ASSERT_EQ(list[0]->contentRefs().size(), 2u);
    ASSERT_EQ(list[1]->contentRefs().size(), 1u);
    EXPECT_TRUE(list[2]->contentRefs().empty());
    EXPECT_EQ(list[0]->contentRefs()[0].get(), list[1]->contentRefs()[0].get());
    EXPECT_EQ(list[0]->contentRefs()[0]->content(), source->contentList().front());
    EXPECT_FALSE(list[0]->contentRefs()[1]->content());
}

} // namespace
} // namespace JXV::content
