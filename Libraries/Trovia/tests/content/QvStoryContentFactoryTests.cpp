// Story collections as text contents: one content per child node of "stories", attributes as name,
// metadata, tags and visibility, the text and a cut preview read on first use.

#include "ContentTestSupport.h"

#include <Trovia/impl/QvStoryContentFactory.h>

#include <Core/JsonUtils.h>
#include <Core/impl/ApplicationConfiguration.h>

#include <gtest/gtest.h>

namespace JXV::trovia::test {

namespace {

std::shared_ptr<QvStoryContentFactory> storyFactory()
{
    return std::make_shared<QvStoryContentFactory>(std::make_shared<ApplicationConfiguration>());
}

content::ContentList storiesOf(const QvStoryContentFactory& factory, const QString& file, bool* made = nullptr)
{
    content::ContentList contents;
    const bool result = factory.createContent(contents, pathOf(file), nullptr);
    if (made)
        *made = result;
    return contents;
}

content::TextContent& text(const std::shared_ptr<content::IContent>& item)
{
    return dynamic_cast<content::TextContent&>(*item);
}

QByteArray collection(const QByteArray& attributes, const QByteArray& stories)
{
    return "<?xml version=\"1.0\"?>\n<stories " + attributes + ">" + stories + "</stories>\n";
}

} // namespace

TEST(QvStoryContentFactory, MakesOneContentPerStoryInDocumentOrder)
{
    const auto factory = storyFactory();
    bool made = false;
    const auto stories = storiesOf(*factory, fixture("xml/stories.xml"), &made);
    EXPECT_TRUE(made);
    ASSERT_EQ(stories.size(), 4u) << "three stories and the comment between them";
    EXPECT_EQ(namesOf(stories), (QStringList{QStringLiteral("First"), QString(), QStringLiteral("Second"),
                                             QStringLiteral("Third")}));
    for (const auto& story : stories) {
        EXPECT_EQ(story->getType(), "TEXT_CONTENT_TYPE");
        EXPECT_EQ(story->getMetaDataValue(QStringLiteral("language")), QVariant(QStringLiteral("de")));
        EXPECT_EQ(story->dataPath()->toString(), fixture("xml/stories.xml"));
    }
    auto& first = text(stories[0]);
    EXPECT_EQ(first.getMetaDataValue(QStringLiteral("author")), QVariant(QStringLiteral("Ann")));
    EXPECT_EQ(first.getMetaDataValue(QStringLiteral("Text Type")), QVariant(QStringLiteral("fable")));
    EXPECT_EQ(first.getMetaDataValue(QStringLiteral("Text Categories")).toStringList(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(first.tags(), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(first.visibility(), content::ContentVisibility::LimitedlyVisible);
    EXPECT_EQ(first.dataHolder()->getValue(), QStringLiteral("Once upon a time."));

    auto& comment = text(stories[1]);
    EXPECT_TRUE(comment.dataHolder()->getValue().isEmpty());
    EXPECT_EQ(comment.visibility(), content::ContentVisibility::FullyVisible) << "no attribute: the default stays";

    auto& second = text(stories[2]);
    EXPECT_EQ(second.dataHolder()->getValue(), QStringLiteral("The second story text."));
    EXPECT_EQ(second.getMetaDataValue(QStringLiteral("Text Categories")).toStringList(), QStringList{QString()});
    EXPECT_EQ(second.visibility(), content::ContentVisibility::Hidden) << "letters read as 0";
    EXPECT_TRUE(second.tags().isEmpty());
    EXPECT_FALSE(second.hasMetaData(QStringLiteral("author")));

    EXPECT_FALSE(stories[3]->hasMetaData(QStringLiteral("Text Categories"))) << "an empty value gives none";
}

// Files that give no content, and false.
TEST(QvStoryContentFactory, RefusesCollectionsWithoutStories)
{
    ScratchFolder folder;
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"other-case.xml", "<Stories><story title=\"A\"/></Stories>"},
        {"empty-root.xml", collection("", "")},
        {"only-blanks.xml", collection("lang=\"de\"", "\n   \n")},
        {"not-xml.xml", "stories"},
        {"broken.xml", fixtureBytes(QStringLiteral("xml/broken/stories.xml"))},
        {"entities.xml", fixtureBytes(QStringLiteral("hostile/entities.xml"))},
    };
    const auto factory = storyFactory();
    for (const auto& row : cases) {
        bool made = true;
        EXPECT_TRUE(storiesOf(*factory, folder.write(QLatin1String(row.name), row.bytes), &made).empty()) << row.name;
        EXPECT_FALSE(made) << row.name;
    }
}

TEST(QvStoryContentFactory, ListAttributesAndLanguage)
{
    ScratchFolder folder;
    const struct
    {
        QByteArray root;
        QByteArray story;
        QVariant language;
        QVariant categories;
        QStringList tags;
    } cases[] = {
        {"lang=\"en\"", "categories=\"a, b,,c \" tags=\"x,y\"", QStringLiteral("en"),
         QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
         {QStringLiteral("x"), QStringLiteral("y")}},
        {"lang=\"\"", "categories=\", ,\"", {}, QStringList{QString()}, {}},
        {"", "categories=\",,\" tags=\",\"", {}, {}, {}},
        {"", "tags=\" only \"", {}, {}, {QStringLiteral("only")}},
    };
    const auto factory = storyFactory();
    int index = 0;
    for (const auto& row : cases) {
        const QString file = folder.write(QStringLiteral("lists-%1.xml").arg(index++),
                                          collection(row.root, "<story " + row.story + ">t</story>"));
        const auto stories = storiesOf(*factory, file);
        ASSERT_EQ(stories.size(), 1u) << file.toStdString();
        EXPECT_EQ(stories[0]->getMetaDataValue(QStringLiteral("language")), row.language) << row.story.constData();
        EXPECT_EQ(stories[0]->getMetaDataValue(QStringLiteral("Text Categories")), row.categories) << row.story.constData();
        EXPECT_EQ(text(stories[0]).tags(), row.tags) << row.story.constData();
    }
}

TEST(QvStoryContentFactory, PreviewsAreCutAt200UnitsNeverInsideAPair)
{
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    const struct
    {
        QString story;
        QString preview;
    } cases[] = {
        {QString(200, QLatin1Char('a')), QString(200, QLatin1Char('a'))},
        {QString(201, QLatin1Char('a')), QString(197, QLatin1Char('a')) + QStringLiteral("...")},
        // The pair would be cut after its first unit: the cut moves before it.
        {QString(196, QLatin1Char('a')) + pair + QString(10, QLatin1Char('b')),
         QString(196, QLatin1Char('a')) + QStringLiteral("...")},
        {QString(195, QLatin1Char('a')) + pair + QString(10, QLatin1Char('b')),
         QString(195, QLatin1Char('a')) + pair + QStringLiteral("...")},
    };
    ScratchFolder folder;
    const auto factory = storyFactory();
    int index = 0;
    for (const auto& row : cases) {
        const QString file = folder.write(QStringLiteral("cut-%1.xml").arg(index++),
                                          collection("", "<story>" + row.story.toUtf8() + "</story>"));
        const auto stories = storiesOf(*factory, file);
        ASSERT_EQ(stories.size(), 1u);
        EXPECT_EQ(text(stories[0]).previewHolder()->getValue(), row.preview) << index;
        EXPECT_EQ(text(stories[0]).dataHolder()->getValue(), row.story) << index;
    }
}

TEST(QvStoryContentFactory, ADeletedCollectionFailsOnFirstAccessAndAgainLater)
{
    ScratchFolder folder;
    const QString file = folder.copy(QStringLiteral("xml/stories.xml"), QStringLiteral("stories.xml"));
    const auto factory = storyFactory();
    const auto stories = storiesOf(*factory, file);
    ASSERT_EQ(stories.size(), 4u);
    ASSERT_TRUE(QFile::remove(file));
    for (const auto& holder : {text(stories[0]).dataHolder(), text(stories[0]).previewHolder(),
                               text(stories[0]).dataHolder()}) {
        try {
            holder->getValue();
            FAIL() << "a deleted collection was read";
        } catch (const FileLoadException& error) {
            ASSERT_EQ(error.errors.size(), 1u);
            EXPECT_EQ(error.errors.front().second.reason, 7);
            EXPECT_EQ(error.errors.front().second.detail,
                      "The file or package may have been deleted outside this application instance.");
            EXPECT_EQ(error.what(), "File load error: " + file.toStdString());
        }
    }
}

TEST(QvStoryContentFactory, AValueOutlivingItsFactoryRefusesAsMissing)
{
    content::ContentList stories;
    {
        const auto factory = storyFactory();
        stories = storiesOf(*factory, fixture("xml/stories.xml"));
    }
    ASSERT_FALSE(stories.empty());
    try {
        text(stories[0]).dataHolder()->getValue();
        FAIL();
    } catch (const FileLoadException& error) {
        EXPECT_EQ(error.errors.front().second.reason, 7);
    }
}

} // namespace JXV::trovia::test
