// The user's own pictures filed under their folder's name.

#include "ContentTestSupport.h"

#include <Trovia/impl/QvOwnContentPostProcessor.h>

#include <gtest/gtest.h>

namespace JXV::trovia::test {

namespace {

// Translates "My Pictures" into German and counts the calls.
class GermanLocalization : public ILocalization, public AbstractRegisteredObject
{
public:
    QString translate(const QString& context, const QString& source) const override
    {
        // Counts calls for names it leaves unchanged too.
        ++calls;
        lastContext = context;
        // The match is exact: "my pictures" comes back as it went in.
        return source == QLatin1String("My Pictures") ? QStringLiteral("Meine Bilder") : source;
    }
    QString languageCode() const override { return QStringLiteral("de"); }
    mutable int calls = 0;
    mutable QString lastContext;
};

} // namespace

TEST(QvOwnContentPostProcessor, UncategorisedContentsTakeTheirFoldersName)
{
    // "Velmora" in this exact spelling gets no category, while "velmora" is filed like other
    // folders; the row without a localization keeps the English name.
    const struct
    {
        const char* folder;
        bool withLocalization;
        QVariant category; // invalid: nothing set
    } cases[] = {
        {"/own/Animals", true, QStringLiteral("Animals")},
        {"/own/My Pictures", true, QStringLiteral("Meine Bilder")},
        {"/own/My Pictures", false, QStringLiteral("My Pictures")},
        {"/own/my pictures", true, QStringLiteral("my pictures")},
        {"/own/Velmora", true, {}},
        {"/own/velmora", true, QStringLiteral("velmora")},
    };
    for (const auto& row : cases) {
        // Made anew for each row, so the call count starts at zero. This pointer keeps it alive
        // while the processor works.
        auto localization = std::make_shared<GermanLocalization>();
        QvOwnContentPostProcessor processor(row.withLocalization ? localization : nullptr);
        const auto first = picture(QLatin1String(row.folder) + QStringLiteral("/a.png"));
        // Sits between two uncategorised pictures: its own category has to survive, and the one
        // after it still has to be filed.
        const auto filed = picture(QLatin1String(row.folder) + QStringLiteral("/b.png"));
        filed->setMetaData(QStringLiteral("Category"), QStringLiteral("Kept"));
        const auto last = picture(QLatin1String(row.folder) + QStringLiteral("/c.png"));
        content::ContentList contents{first, filed, last};
        processor.processContent(pathOf(QLatin1String(row.folder)), contents);
        EXPECT_EQ(first->getMetaDataValue(QStringLiteral("Category")), row.category) << row.folder;
        EXPECT_EQ(last->getMetaDataValue(QStringLiteral("Category")), row.category) << row.folder;
        EXPECT_EQ(filed->getMetaDataValue(QStringLiteral("Category")), QVariant(QStringLiteral("Kept"))) << row.folder;
        // Two pictures are filed under the translated name, but translate() runs once. The other
        // rows do not check the count.
        if (row.category == QVariant(QStringLiteral("Meine Bilder"))) {
            EXPECT_EQ(localization->calls, 1) << "the translated name serves the later contents";
            EXPECT_EQ(localization->lastContext, QStringLiteral("QvOwnContentPostProcessor"));
        }
    }
}

TEST(QvOwnContentPostProcessor, AnEmptyListAsksForNoTranslation)
{
    auto localization = std::make_shared<GermanLocalization>();
    QvOwnContentPostProcessor processor(localization);
    content::ContentList contents;
    processor.processContent(pathOf(QStringLiteral("/own/My Pictures")), contents);
    EXPECT_TRUE(contents.empty());
    // The folder name has a translation, so zero calls shows that the list being empty is what
    // prevents it.
    EXPECT_EQ(localization->calls, 0);

    // A localization that went away leaves the name untranslated.
    QvOwnContentPostProcessor orphan(std::make_shared<GermanLocalization>());
    // The temporary pointer was the sole owner, so the localization is gone by now: the processor
    // does not keep it alive. The expected name is the folder's own, as in the row without a
    // localization.
    content::ContentList one{picture(QStringLiteral("/own/My Pictures/a.png"))};
    orphan.processContent(pathOf(QStringLiteral("/own/My Pictures")), one);
    EXPECT_EQ(one[0]->getMetaDataValue(QStringLiteral("Category")), QVariant(QStringLiteral("My Pictures")));
}

} // namespace JXV::trovia::test
