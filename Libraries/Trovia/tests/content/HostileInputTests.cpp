// Files made to hurt: declared lengths no file holds, giant pictures, entity expansion and document
// types, oversized description files and names that leave the package. Each is refused with the
// usual error or warning, quickly and without large allocations.

#include "ContentTestSupport.h"

#include <Trovia/QvDocumentContent.h>
#include <Trovia/QvDocumentContentFactory.h>
#include <Trovia/QvStoryContentFactory.h>
#include <Trovia/impl/TroviaPostProcessor.h>

#include <Core/JsonUtils.h>
#include <Core/LogCapture.h>
#include <Core/ApplicationConfiguration.h>

#include <QUrl>

#include <gtest/gtest.h>

namespace JXV::trovia::test {

namespace {

QByteArray utf16Le(const QByteArray& text)
{
    QByteArray wide("\xFF\xFE", 2);
    for (const char c : text)
        wide.append(c).append('\0');
    return wide;
}

} // namespace

TEST(HostileInput, LegacyHeadersAreReadWithinTheirFile)
{
    const auto factory = std::make_shared<QvDocumentContentFactory>(std::make_shared<ApplicationConfiguration>());
    // A category block of 2^31 - 1 bytes in a 29-byte file: refused before anything is allocated.
    try {
        factory->createContent(pathOf(fixture("headers/hugecategories.mvd")), nullptr, true, {});
        FAIL() << "a category block larger than the file was read";
    } catch (const FileLoadException& error) {
        EXPECT_EQ(error.errors.front().second.reason, 2);
    }
    // A preview block of 2^31 - 1 bytes: the content is made, its preview refused.
    const auto declared = std::dynamic_pointer_cast<QvDocumentContent>(
        factory->createContent(pathOf(fixture("headers/hugepreview.mvd")), nullptr, true, {}));
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->getMetaDataValue(QStringLiteral("Preview size")), QVariant(2147483647));
    EXPECT_THROW(declared->previewHolder()->getValue(), FileLoadException);

    // A picture claiming 100,000 x 100,000 pixels is not decoded.
    const auto giant = std::dynamic_pointer_cast<QvDocumentContent>(
        factory->createContent(pathOf(fixture("headers/giantpicture.mvd")), nullptr, true, {}));
    ASSERT_TRUE(giant);
    LogCapture log;
    EXPECT_TRUE(giant->previewHolder()->getValue().isNull());
    EXPECT_TRUE(logged(log.warnings(), "100000 x 100000 pixels is too large"));
}

TEST(HostileInput, DescriptionFilesThatCouldExpandOrOverflowAreRefused)
{
    const QByteArray entities = fixtureBytes(QStringLiteral("hostile/entities.xml"));
    const QByteArray doctype = "<?xml version=\"1.0\"?><!DOCTYPE category SYSTEM \"file:///etc/passwd\">"
                               "<category name_en=\"C\"><sounds><sound filePath=\"a.mp3\"/></sounds></category>";
    const QByteArray lowerCase = "<!doctype category><category name_en=\"C\"><sounds><sound filePath=\"a.mp3\"/></sounds></category>";
    QByteArray oversized = "<category name_en=\"C\"><sounds><sound filePath=\"a.mp3\"/></sounds>";
    oversized.append(QByteArray(16 * 1024 * 1024, ' '));
    oversized.append("</category>");
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {{"entities", entities},
                 {"doctype", doctype},
                 {"lower-case doctype", lowerCase},
                 {"utf-16 doctype", utf16Le(doctype)},
                 {"larger than 16 MiB", oversized}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ScratchFolder folder;
        folder.write(QStringLiteral("category.xml"), row.bytes);
        folder.write(QStringLiteral("asset.xml"), row.bytes);
        auto sounds = std::make_shared<MakingContentFactory>(content::AUDIO_CONTENT_TYPE);
        TroviaPostProcessor processor(sounds, sounds, nullptr);
        content::ContentList contents;
        LogCapture log;
        processor.processContent(folder.path(), contents);
        EXPECT_TRUE(contents.empty());
        EXPECT_TRUE(sounds->calls.empty());
        EXPECT_TRUE(logged(log.warnings(), "Failed to initialize DOM for category.xml file "));
        EXPECT_TRUE(logged(log.warnings(), "Failed to parse asset XML for file at line "));

        const QString stories = folder.write(QStringLiteral("stories.xml"), row.bytes);
        content::ContentList made;
        const auto factory = std::make_shared<QvStoryContentFactory>(nullptr);
        EXPECT_FALSE(factory->createContent(made, pathOf(stories), nullptr));
        EXPECT_TRUE(made.empty());
    }
}

// Description files and story collections far below the size cap but nested deep enough to
// overflow the stack of a tree parser are refused, naming the file and the limit; 256 levels read.
TEST(HostileInput, DeeplyNestedXmlIsRefused)
{
    const auto nested = [](const QByteArray& root, int depth) {
        return "<" + root + " name_en=\"C\">" + QByteArray("<a>").repeated(depth - 1) + QByteArray("</a>").repeated(depth - 1) +
               "</" + root + ">";
    };
    for (const int depth : {256, 257, 30000}) {
        SCOPED_TRACE(depth);
        const bool refused = depth > 256;
        ScratchFolder folder;
        const QString category = folder.write(QStringLiteral("category_v2.xml"), nested("category", depth));
        const QString asset = folder.write(QStringLiteral("asset.xml"), nested("assetPackage", depth));
        auto sounds = std::make_shared<MakingContentFactory>(content::AUDIO_CONTENT_TYPE);
        TroviaPostProcessor processor(sounds, sounds, nullptr);
        content::ContentList contents;
        LogCapture log;
        processor.processContent(folder.path(), contents);
        const QString tooDeep = QStringLiteral(": the XML nests its elements deeper than 256 levels");
        EXPECT_EQ(logged(log.warnings(), ("Refused the category file " + category + tooDeep).toStdString()), refused);
        EXPECT_EQ(logged(log.warnings(), ("Refused the asset XML file " + asset + tooDeep).toStdString()), refused);
        EXPECT_FALSE(logged(log.warnings(), "Failed to initialize DOM for category.xml file "));

        const QString stories = folder.write(QStringLiteral("stories.xml"), "<stories><story title=\"S\">" +
                                                                                QByteArray("<p>").repeated(depth - 2) +
                                                                                QByteArray("</p>").repeated(depth - 2) +
                                                                                "</story></stories>");
        content::ContentList made;
        EXPECT_EQ(std::make_shared<QvStoryContentFactory>(nullptr)->createContent(made, pathOf(stories), nullptr),
                  !refused);
        EXPECT_EQ(made.size(), refused ? 0U : 1U);
        EXPECT_EQ(logged(log.warnings(), ("Refused the story collection " + stories + tooDeep).toStdString()), refused);

        // A package walk offers its description files to the story factory too: they are not
        // collections, and only their own reader reports them.
        for (const QString& description : {category, asset})
            EXPECT_FALSE(std::make_shared<QvStoryContentFactory>(nullptr)->createContent(made, pathOf(description), nullptr));
        EXPECT_FALSE(logged(log.warnings(), ("Refused the story collection " + category).toStdString()));
        EXPECT_FALSE(logged(log.warnings(), ("Refused the story collection " + asset).toStdString()));
    }
}

} // namespace JXV::trovia::test

namespace JXV::trovia::test {

namespace {

// "<" and ">" as UTF-7 writes them: no '<' byte is left below the declaration.
QByteArray inUtf7(QByteArray text)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-7\"?>" + text.replace("<", "+ADw-").replace(">", "+AD4-");
}

QByteArray deeplyNested(const QByteArray& root, const QByteArray& attributes)
{
    return "<" + root + attributes + ">" + QByteArray("<a>").repeated(30000) + QByteArray("</a>").repeated(30000) + "</" +
           root + ">";
}

} // namespace

// Description files in another declared encoding, or with a document type however it is written, are
// checked as their parser reads them: each reader refuses them with a line naming the file and why.
TEST(HostileInput, DescriptionFilesAreCheckedAsTheyAreDecoded)
{
    const QByteArray bomb = "<!DOCTYPE category [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]>";
    const QByteArray sounds = "<sounds><sound filePath=\"a.mp3\">&b;</sound></sounds>";
    const struct
    {
        const char* name;
        QByteArray category;
        const char* categoryWarning;
    } cases[] = {
        {"nested 30,000 deep in UTF-7", inUtf7(deeplyNested("category", " name_en=\"C\"")),
         ": the XML nests its elements deeper than 256 levels (line 1)"},
        {"entities in UTF-7", inUtf7(bomb + "<category name_en=\"C\">" + sounds + "</category>"),
         ": the XML declares a document type (line 1), which is not read"},
        {"entities in UTF-16 without a mark",
         [](const QByteArray& text) {
             QByteArray wide;
             for (const char c : text)
                 wide.append('\0').append(c);
             return wide;
         }(bomb + "<category name_en=\"C\">" + sounds + "</category>"),
         ": the XML declares a document type (line 1), which is not read"},
        {"an encoding no decoder knows", "<?xml version=\"1.0\" encoding=\"x-none\"?><category name_en=\"C\">" + sounds + "</category>",
         ": the XML declares the encoding 'x-none', which cannot be read"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ScratchFolder folder;
        const QString category = folder.write(QStringLiteral("category_v2.xml"), row.category);
        auto factory = std::make_shared<MakingContentFactory>(content::AUDIO_CONTENT_TYPE);
        TroviaPostProcessor processor(factory, factory, nullptr);
        content::ContentList contents;
        LogCapture log;
        processor.processContent(folder.path(), contents);
        EXPECT_TRUE(contents.empty());
        EXPECT_TRUE(factory->calls.empty());
        EXPECT_TRUE(logged(log.warnings(), (category + row.categoryWarning).toStdString())) << testing::PrintToString(log.warnings());

        // Story collections are read as UTF-8 whatever they declare: none of these becomes stories.
        content::ContentList made;
        EXPECT_FALSE(std::make_shared<QvStoryContentFactory>(nullptr)->createContent(made, pathOf(category), nullptr));
        EXPECT_TRUE(made.empty());
    }
}

// A document type naming another file is refused before any parser could read that file, in every
// package reader: nothing of the file reaches a content, a name or a warning.
TEST(HostileInput, ExternalEntitiesStayUnread)
{
    ScratchFolder folder;
    const QString secret = folder.write(QStringLiteral("secret.txt"), "SECRET-MARKER");
    const QByteArray declaration = "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + QUrl::fromLocalFile(secret).toEncoded() + "\">]>";
    folder.write(QStringLiteral("category.xml"),
                 declaration + "<category name_en=\"&x;\"><sounds><sound filePath=\"a.mp3\" name=\"&x;\"/></sounds></category>");
    folder.write(QStringLiteral("asset.xml"),
                 declaration + "<assetPackage><resources><fonts><font filePath=\"f.ttf\" name=\"&x;\"/></fonts></resources></assetPackage>");
    const QString stories = folder.write(QStringLiteral("stories.xml"), declaration + "<stories><story title=\"&x;\">&x;</story></stories>");
    auto factory = std::make_shared<MakingContentFactory>(content::AUDIO_CONTENT_TYPE);
    TroviaPostProcessor processor(factory, factory, nullptr);
    content::ContentList contents;
    LogCapture log;
    processor.processContent(folder.path(), contents);
    content::ContentList made;
    std::make_shared<QvStoryContentFactory>(nullptr)->createContent(made, pathOf(stories), nullptr);
    EXPECT_TRUE(contents.empty());
    EXPECT_TRUE(made.empty());
    EXPECT_TRUE(logged(log.warnings(), "Failed to initialize DOM for category.xml file "));
    EXPECT_TRUE(logged(log.warnings(), "Failed to parse asset XML for file at line 1, column "));
    EXPECT_FALSE(logged(log.warnings(), "SECRET-MARKER")) << testing::PrintToString(log.warnings());
}

} // namespace JXV::trovia::test
