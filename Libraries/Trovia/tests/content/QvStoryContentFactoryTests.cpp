// Story collections as text contents: one content per child node of "stories", attributes as name,
// metadata, tags and visibility, the text and a cut preview read on first use.

#include "ContentTestSupport.h"

#include <Trovia/QvStoryContentFactory.h>

#include <Core/JsonUtils.h>
#include <Core/ApplicationConfiguration.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

namespace JXV::trovia::test {

namespace {

std::shared_ptr<QvStoryContentFactory> storyFactory()
{
    return std::make_shared<QvStoryContentFactory>(std::make_shared<ApplicationConfiguration>());
}

// The list and the returned flag are handed over separately, so a test can check that a refusal
// gives both no contents and false. Callers that need only the list leave the pointer out.
content::ContentList storiesOf(const QvStoryContentFactory& factory, const QString& file, bool* made = nullptr)
{
    content::ContentList contents;
    const bool result = factory.createContent(contents, pathOf(file), nullptr);
    if (made)
        *made = result;
    return contents;
}

// The cast on a reference throws std::bad_cast for another kind of content, so no null check is
// needed at the calls. The reference is valid only as long as the list or another owner keeps the
// item alive.
content::TextContent& text(const std::shared_ptr<content::IContent>& item)
{
    return dynamic_cast<content::TextContent&>(*item);
}

// The warnings one per line, for a failure's message.
std::string linesOf(const std::vector<std::string>& warnings)
{
    std::string lines;
    for (const std::string& warning : warnings)
        lines += warning + '\n';
    return lines;
}

// Both arguments are pasted in unescaped, which lets the tests write broken or unusual markup.
// With no attributes the root becomes "<stories >", which is still well-formed XML.
QByteArray collection(const QByteArray& attributes, const QByteArray& stories)
{
    return "<?xml version=\"1.0\"?>\n<stories " + attributes + ">" + stories + "</stories>\n";
}

QByteArray repeated(const QByteArray& part, int count)
{
    QByteArray whole;
    // The whole size is reserved first, since the limit tests append thousands of parts and would
    // otherwise reallocate again and again.
    whole.reserve(part.size() * count);
    for (int made = 0; made < count; ++made)
        whole += part;
    return whole;
}

} // namespace

TEST(QvStoryContentFactory, MakesOneContentPerStoryInDocumentOrder)
{
    const auto factory = storyFactory();
    bool made = false;
    const auto stories = storiesOf(*factory, fixture("xml/stories.xml"), &made);
    EXPECT_TRUE(made);
    // A comment directly under the root counts as a story of its own, with an empty name and empty
    // text. Code that pairs contents with <story> elements by index has to allow for it.
    ASSERT_EQ(stories.size(), 4u) << "three stories and the comment between them";
    EXPECT_EQ(namesOf(stories), (QStringList{QStringLiteral("First"), QString(), QStringLiteral("Second"),
                                             QStringLiteral("Third")}));
    for (const auto& story : stories) {
        EXPECT_EQ(story->getType(), "TEXT_CONTENT_TYPE");
        // The language stands on the root element and is copied to each content, the one made from
        // the comment included.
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
    // A list with one empty string is still present metadata. The last story differs: there the
    // key is not set at all, which is why that check asks hasMetaData instead of comparing lists.
    EXPECT_EQ(second.getMetaDataValue(QStringLiteral("Text Categories")).toStringList(), QStringList{QString()});
    EXPECT_EQ(second.visibility(), content::ContentVisibility::Hidden) << "letters read as 0";
    EXPECT_TRUE(second.tags().isEmpty());
    EXPECT_FALSE(second.hasMetaData(QStringLiteral("author")));

    EXPECT_FALSE(stories[3]->hasMetaData(QStringLiteral("Text Categories"))) << "an empty value gives none";
}

// Files that give no content, and false, each with one warning that names the file and the cause; a
// file of another kind (its first element is not <stories>) is passed over without a word, since a
// package walk offers its description files to this factory too.
TEST(QvStoryContentFactory, RefusesCollectionsWithoutStoriesSayingWhy)
{
    ScratchFolder folder;
    // A row with an empty cause expects silence, the others exactly one warning. "<Stories>"
    // counts as another kind of file because element names are compared with case. In "large.xml"
    // the single story alone fills 16 MiB, so the tags around it push the file over the size
    // limit. Comments use up the story limit just as elements do.
    const struct
    {
        const char* name;
        QByteArray bytes;
        std::string cause;
    } cases[] = {
        {"other-case.xml", "<Stories><story title=\"A\"/></Stories>", ""},
        {"empty-root.xml", collection("", ""), "it holds no stories"},
        {"only-blanks.xml", collection("lang=\"de\"", "\n   \n"), "it holds no stories"},
        {"not-xml.xml", "stories", "the XML does not parse: "},
        {"broken.xml", fixtureBytes(QStringLiteral("xml/broken/stories.xml")), "the XML does not parse: "},
        {"unclosed.xml", "<stories><story>x</stories>", "the XML does not parse: "},
        {"entities.xml", fixtureBytes(QStringLiteral("hostile/entities.xml")),
         "it declares a document type or entities"},
        {"large.xml", collection("", "<story>" + QByteArray(16 * 1024 * 1024, 'a') + "</story>"),
         "it is larger than 16 MiB"},
        {"too-many.xml", collection("", repeated("<s/>", QvStoryContentFactory::MAX_STORIES + 1)),
         "it holds more than 10000 stories"},
        {"too-many-comments.xml", collection("", repeated("<!--c-->\n", QvStoryContentFactory::MAX_STORIES + 1)),
         "it holds more than 10000 stories"},
    };
    const auto factory = storyFactory();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QString file = folder.write(QLatin1String(row.name), row.bytes);
        LogCapture log;
        // The flag starts as the opposite of the expected result, so a value that was not written
        // cannot pass for a refusal.
        bool made = true;
        EXPECT_TRUE(storiesOf(*factory, file, &made).empty());
        EXPECT_FALSE(made);
        const auto warnings = log.warnings();
        // This case needs its own branch: an empty cause would be found in any refusal, so
        // searching for it would prove nothing.
        if (row.cause.empty()) {
            EXPECT_TRUE(warnings.empty()) << linesOf(warnings);
            continue;
        }
        // Exactly one warning means that the check which refuses the file also ends the work,
        // without a second message from a later step.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_TRUE(logged(warnings, ("Refused the story collection " + file).toStdString() + ": " + row.cause))
            << linesOf(warnings);
    }
}

// The stories are counted before the file is parsed as the parse keeps them (elements, comments and
// text runs, blank text not), so a collection of exactly as many as allowed is read whole, and one more
// is refused.
TEST(QvStoryContentFactory, StoriesAreCountedUpToTheLimitAsTheParseKeepsThem)
{
    constexpr int limit = QvStoryContentFactory::MAX_STORIES;
    // Three stories a part: an element, a comment and a text with an entity in it, blanks between.
    const QByteArray part = "<story title=\"S\">x</story>\n <!--c-->\n a &amp; b";
    ScratchFolder folder;
    const auto factory = storyFactory();
    for (const int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        // With a limit of 10000 this gives 3333 parts, so 9999 stories, and the remainder of 1
        // adds one <s/>. That is exactly the limit. The second round adds another <s/> and reaches
        // 10001.
        const QByteArray stories = repeated(part, limit / 3) + repeated("<s/>", limit % 3 + extra);
        const QString file = folder.write(QStringLiteral("limit%1.xml").arg(extra), collection("", stories));
        LogCapture log;
        bool made = false;
        const auto contents = storiesOf(*factory, file, &made);
        EXPECT_EQ(made, extra == 0);
        EXPECT_EQ(contents.size(), extra == 0 ? std::size_t(limit) : 0u) << linesOf(log.warnings());
        if (extra == 0) {
            // The last full part starts at index 3332 * 3 = 9996, which is limit - 4, and its
            // first node is the <story> holding "x". A count that slipped by one would land on a
            // comment or a text here.
            EXPECT_EQ(text(contents[limit - 4]).dataHolder()->getValue(), QStringLiteral("x"));
            EXPECT_TRUE(log.warnings().empty()) << linesOf(log.warnings());
        }
    }
}

// Where the XML stops parsing: its reader's message and place.
TEST(QvStoryContentFactory, AParseFailureNamesItsPlace)
{
    ScratchFolder folder;
    const QString file = folder.write(QStringLiteral("unclosed.xml"), "<stories>\n<story>x</stories>");
    LogCapture log;
    EXPECT_TRUE(storiesOf(*storyFactory(), file).empty());
    EXPECT_TRUE(logged(log.warnings(), "(line 2, column ")) << linesOf(log.warnings());
}

TEST(QvStoryContentFactory, ListAttributesAndLanguage)
{
    ScratchFolder folder;
    // Empty parts are dropped before the rest are trimmed, and this order shows in the results.
    // "a, b,,c " gives a, b and c. ", ," keeps its middle blank, which is then trimmed to one
    // empty string. ",," keeps nothing, so the key is not set and the value compares equal to an
    // invalid QVariant.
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
        // Each row gets a file of its own, because one factory serves them all and keeps what it
        // has read from a collection. Reusing a path would let an earlier row's text answer for a
        // later one.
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
    // One character outside the Basic Multilingual Plane takes a high and a low surrogate in a
    // QString, so cutting between them would leave half a character.
    const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
    // A cut preview keeps at most 197 units and adds three dots, which makes 200 again. With 195
    // letters the pair ends at unit 197 and just fits. With 196 letters only its first half would
    // fit, so the preview ends up at 196 + 3 = 199 units.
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
        // The index was already raised when the file was written, so the message counts rows from
        // 1 while the file names count from 0.
        EXPECT_EQ(text(stories[0]).previewHolder()->getValue(), row.preview) << index;
        // Only the preview is shortened; the data keeps the whole text, the pair included.
        EXPECT_EQ(text(stories[0]).dataHolder()->getValue(), row.story) << index;
    }
}

// Each story's value asks for its own text and preview: the collection is read once between them, so
// reading all of them costs in proportion to the file, not to the file times its stories.
TEST(QvStoryContentFactory, EveryStoryOfALargeCollectionIsReadInProportionToTheFile)
{
    // The count stays below MAX_STORIES, as a larger collection would be refused and give no
    // contents.
    constexpr int count = 4000;
    QByteArray stories;
    for (int index = 0; index < count; ++index)
        stories += "<story title=\"S" + QByteArray::number(index) + "\">Text of story " + QByteArray::number(index) +
                   " " + QByteArray(40, 'x') + "</story>";
    ScratchFolder folder;
    const QString file = folder.write(QStringLiteral("many.xml"), collection("", stories));
    const auto factory = storyFactory();
    // The timer counts the CPU time of this thread, so a busy machine does not stretch the result.
    // It starts after the file is written and covers both the listing and the reads.
    const JXV::ThreadCpuTimer timer;
    const auto contents = storiesOf(*factory, file);
    ASSERT_EQ(contents.size(), static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        const QString expected = QStringLiteral("Text of story %1 ").arg(index) + QString(40, QLatin1Char('x'));
        // These are assertions so that a wrong text ends the test at once instead of reporting
        // thousands of failures.
        ASSERT_EQ(text(contents[index]).previewHolder()->getValue(), expected);
        ASSERT_EQ(text(contents[index]).dataHolder()->getValue(), expected);
    }
    // A story takes about 88 bytes, the file about 350 KB. Parsing it anew for each of the 4000
    // stories would mean about 1.4 GB, whereas one shared parse stays far below the limit.
    EXPECT_LT(timer.milliseconds(), 5000.0) << "CPU ms for " << count << " stories";
}

// The story's own read comes after the file changed: a value made before still reads the file at its
// first use, and what it finds there is what every later value of the collection finds.
TEST(QvStoryContentFactory, ACollectionChangedAfterListingIsReadAtTheFirstUse)
{
    ScratchFolder folder;
    const QString file = folder.write(QStringLiteral("changing.xml"), collection("", "<story>old</story><story>two</story>"));
    const auto factory = storyFactory();
    const auto contents = storiesOf(*factory, file);
    ASSERT_EQ(contents.size(), 2u);
    // The new file again holds two stories, so both indexes still point at something. Reading
    // "new" afterwards shows that the listing kept no text of its own.
    folder.write(QStringLiteral("changing.xml"), collection("", "<story>new</story><story>second</story>"));
    EXPECT_EQ(text(contents[0]).dataHolder()->getValue(), QStringLiteral("new"));
    // The file no longer parses at all, so "second" can only come from the read that the first
    // value caused.
    folder.write(QStringLiteral("changing.xml"), "<stories><broken");
    EXPECT_EQ(text(contents[1]).previewHolder()->getValue(), QStringLiteral("second"));
}

TEST(QvStoryContentFactory, ADeletedCollectionFailsOnFirstAccessAndAgainLater)
{
    ScratchFolder folder;
    const QString file = folder.copy(QStringLiteral("xml/stories.xml"), QStringLiteral("stories.xml"));
    const auto factory = storyFactory();
    const auto stories = storiesOf(*factory, file);
    ASSERT_EQ(stories.size(), 4u);
    ASSERT_TRUE(QFile::remove(file));
    // The data is asked for again after the preview, so a failed read that left an empty text
    // behind would show up in the third round. Both holders have the same type for a text content,
    // which is what lets the braced list work.
    for (const auto& holder : {text(stories[0]).dataHolder(), text(stories[0]).previewHolder(),
                               text(stories[0]).dataHolder()}) {
        try {
            holder->getValue();
            FAIL() << "a deleted collection was read";
        } catch (const FileLoadException& error) {
            // The size is asserted because front() on an empty list would be undefined.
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
    // The list is declared outside the block so that it outlives the factory. The contents do not
    // keep the factory alive.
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
        // The fixture is still on disk, so the reason 7 comes from the factory being gone, yet it
        // is the same one a deleted file gives. A caller cannot tell the two apart by the reason
        // alone.
        EXPECT_EQ(error.errors.front().second.reason, 7);
    }
}

} // namespace JXV::trovia::test
