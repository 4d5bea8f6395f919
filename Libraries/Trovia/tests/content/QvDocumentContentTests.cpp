// Legacy worksheet documents and templates as contents: the info header read from fixtures written
// with Python's struct module, lazily loaded previews, and the output-target names.

#include "ContentTestSupport.h"

#include <Trovia/QvDocumentContent.h>
#include <Trovia/QvDocumentContentFactory.h>

#include <Core/JsonUtils.h>
#include <Core/LogCapture.h>
#include <Core/ApplicationConfiguration.h>

#include <gtest/gtest.h>

namespace JXV::trovia::test {

namespace {

using worksheet::model::OutputTarget;

// A factor of 0 leaves the key out of the configuration instead of storing a zero, so the factory
// falls back on its own scaling. Tests that do not care about preview sizes use this default.
std::shared_ptr<QvDocumentContentFactory> documentFactory(int scalingFactor = 0)
{
    auto configuration = std::make_shared<ApplicationConfiguration>();
    if (scalingFactor > 0)
        configuration->setValue(QStringLiteral("DISPLAY_CONTENT_PREVIEW_SCALING_FACTOR"), scalingFactor);
    return std::make_shared<QvDocumentContentFactory>(configuration);
}

// Gives null when the made content is no QvDocumentContent, so callers assert the result before
// they dereference it. A file that cannot be loaded does not end up as null: the factory's
// FileLoadException passes straight through to the test.
std::shared_ptr<QvDocumentContent> documentOf(const QvDocumentContentFactory& factory, const QString& file)
{
    return std::dynamic_pointer_cast<QvDocumentContent>(factory.createContent(pathOf(file), nullptr, true, {}));
}

// This call is the moment the preview is read, so it can throw FileLoadException long after the
// content was created.
QImage previewOf(const QvDocumentContent& document) { return document.previewHolder()->getValue(); }

// The -1 keeps front() from being called on an empty list, which would be undefined behaviour, and
// makes the comparison fail with a readable number.
int reasonOf(const FileLoadException& error) { return error.errors.empty() ? -1 : error.errors.front().second.reason; }

} // namespace

TEST(QvDocumentContent, FreshContentsHoldNothingUntilSet)
{
    QvDocumentContent document(QStringLiteral("Sheet"), nullptr, nullptr, JXV_DOCUMENT_CONTENT_TYPE);
    QvTemplateContent sheetTemplate(QStringLiteral("Template"), nullptr, nullptr);
    EXPECT_EQ(document.pageCount(), 0u);
    EXPECT_TRUE(document.documentOutputTarget().isEmpty());
    EXPECT_TRUE(sheetTemplate.categories().isEmpty());
    EXPECT_EQ(sheetTemplate.getType(), JXV_TEMPLATE_CONTENT_TYPE);

    // The page count lives in a field of its own, while the categories set below also appear as
    // metadata under "TemplateCategories". Code that walks the metadata therefore sees the
    // categories but not the page count.
    document.setPageCount(12);
    EXPECT_EQ(document.pageCount(), 12u);
    EXPECT_TRUE(document.metaData().isEmpty()) << "the page count is no metadata";

    sheetTemplate.setCategories({QStringLiteral("Maths"), QStringLiteral("Class 2")});
    EXPECT_EQ(sheetTemplate.categories(), (QStringList{QStringLiteral("Maths"), QStringLiteral("Class 2")}));
    EXPECT_EQ(sheetTemplate.getMetaDataValue(QStringLiteral("TemplateCategories")).toStringList(),
              sheetTemplate.categories());
}

TEST(QvDocumentContent, OutputTargetsAreStoredByName)
{
    // Plain integers are cast to the enum so that values outside it can be tried. The name alone
    // does not tell the cases apart: -1 is a known value called "undefined" and stays silent,
    // while 7 and -2 get the same name together with a warning.
    const struct
    {
        int value;
        const char* name;
        bool warns;
    } cases[] = {{-1, "undefined", false}, {0, "Paper", false},    {1, "Tablet", false},   {2, "Dodidure", false},
                 {3, "Boardwork", false},  {7, "undefined", true}, {-2, "undefined", true}};
    for (const auto& row : cases) {
        LogCapture log;
        QvDocumentContent document(QStringLiteral("Sheet"), nullptr, nullptr, JXV_DOCUMENT_CONTENT_TYPE);
        document.setDocumentOutputTarget(static_cast<OutputTarget>(row.value));
        EXPECT_EQ(document.documentOutputTarget(), QLatin1String(row.name)) << row.value;
        EXPECT_EQ(document.getMetaDataValue(QStringLiteral("DocumentOutputTarget")).toString(), QLatin1String(row.name));
        // The search result is compared with the flag in both directions, so a warning for a known
        // value such as 0 fails just like a missing one for 7. The capture is made anew for each
        // row, which keeps an earlier row's warning from counting.
        EXPECT_EQ(logged(log.warnings(), "[documentOutputTargetCStr] Unknown enum value " + std::to_string(row.value)),
                  row.warns)
            << row.value;
    }
}

TEST(QvDocumentContentFactory, AcceptsDocumentsAndTemplatesAndTellsThemApart)
{
    const auto factory = documentFactory();
    EXPECT_EQ(factory->contentType(pathOf(fixture("headers/v40.mvd")), false), "JXV_DOCUMENT_CONTENT_TYPE");
    // The factory reports the document type even for a template file. The difference shows only in
    // isTemplate and in the type of the content that is made, which is JXV_TEMPLATE_CONTENT_TYPE
    // for this same fixture further down.
    EXPECT_EQ(factory->contentType(pathOf(fixture("headers/v45.qvt")), false), "JXV_DOCUMENT_CONTENT_TYPE");
    EXPECT_EQ(factory->contentType(pathOf(QStringLiteral("/x/sheet.MVD")), false), "UNDEFINED_CONTENT_TYPE");
    EXPECT_TRUE(factory->isTemplate(pathOf(QStringLiteral("/x/a.jxvtemplate"))));
    // Suffixes are compared with case: ".QVT" is no template, although "v45.qvt" is made into one
    // below.
    EXPECT_FALSE(factory->isTemplate(pathOf(QStringLiteral("/x/a.QVT"))));

    const auto document = documentOf(*factory, fixture("headers/v41.mvd"));
    ASSERT_TRUE(document);
    // A template content passes documentOf's cast as well, as the v45 case shows, so a plain
    // document has to be told apart by the absence of the template interface.
    EXPECT_FALSE(std::dynamic_pointer_cast<IQvTemplateContent>(document));
    EXPECT_EQ(document->getType(), "JXV_DOCUMENT_CONTENT_TYPE");
    EXPECT_EQ(document->getName(), QStringLiteral("v41"));
    EXPECT_EQ(document->dataPath()->toString(), fixture("headers/v41.mvd"));
    EXPECT_TRUE(document->documentOutputTarget().isEmpty());

    const auto sheetTemplate = std::dynamic_pointer_cast<QvTemplateContent>(documentOf(*factory, fixture("headers/v45.qvt")));
    ASSERT_TRUE(sheetTemplate);
    EXPECT_EQ(sheetTemplate->getType(), "JXV_TEMPLATE_CONTENT_TYPE");
    EXPECT_EQ(sheetTemplate->tags(), QStringList{QStringLiteral("Maths")});
    EXPECT_TRUE(sheetTemplate->categories().isEmpty()) << "the header's categories become tags only";
    EXPECT_EQ(sheetTemplate->dataHolder()->getValue(), nullptr);
}

// Each fixture's header as the content shows it.
TEST(QvDocumentContentFactory, ReadsTheLegacyHeaderTable)
{
    const auto factory = documentFactory();
    // An empty category part is kept as an empty tag, so "categories3.mvd" has three tags with a
    // blank one in the middle. A page count of -1 shows as 0 and does not wrap round to a huge
    // unsigned number. "length0count5.mvd" is accepted without tags, although a count that
    // disagrees with real parts is refused in the next test.
    const struct
    {
        const char* file;
        int version;
        std::uint64_t pages;
        QStringList tags;
        bool hasPreviewSize;
    } cases[] = {
        {"v40.mvd", 40, 0, {}, false},
        {"v41.mvd", 41, 3, {QStringLiteral("Maths")}, true},
        {"v45.qvt", 45, 4, {QStringLiteral("Maths")}, true},
        {"categories3.mvd", 45, 1, {QStringLiteral("Maths"), QString(), QStringLiteral("Class 2")}, true},
        {"length0count5.mvd", 45, 1, {}, true},
        {"pages-1.mvd", 45, 0, {}, true},
        {"preview0.mvd", 45, 1, {}, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.file);
        const auto document = documentOf(*factory, fixture(QStringLiteral("headers/") + QLatin1String(row.file)));
        ASSERT_TRUE(document);
        EXPECT_EQ(document->getMetaDataValue(QStringLiteral("File version")), QVariant(row.version));
        EXPECT_EQ(document->pageCount(), row.pages);
        EXPECT_EQ(document->tags(), row.tags);
        // Asking whether the key exists separates two cases that both end in a null image:
        // "v40.mvd" has no preview size at all, while "preview0.mvd" has one and it is 0.
        EXPECT_EQ(document->hasMetaData(QStringLiteral("Preview size")), row.hasPreviewSize);
    }
    const auto empty = documentOf(*factory, fixture("headers/preview0.mvd"));
    EXPECT_EQ(empty->getMetaDataValue(QStringLiteral("Preview size")), QVariant(0));
    EXPECT_TRUE(previewOf(*empty).isNull());
    EXPECT_TRUE(previewOf(*documentOf(*factory, fixture("headers/v40.mvd"))).isNull());
}

TEST(QvDocumentContentFactory, CategoryCountThatDisagreesRefusesTheFile)
{
    const auto factory = documentFactory();
    try {
        // The count is checked during creation, so the exception comes from this call and no
        // content is handed out. A damaged preview, in contrast, is noticed only when it is read.
        documentOf(*factory, fixture("headers/categories2.mvd"));
        // FAIL records the failure and returns from the test, so it does not end up in the handler
        // below.
        FAIL() << "the count 2 against three parts was accepted";
    } catch (const FileLoadException& error) {
        EXPECT_EQ(reasonOf(error), 2);
        EXPECT_STREQ(error.what(), "File load error: ");
        EXPECT_EQ(error.fileType, "WFT_UNDEFINED");
    }
}

TEST(QvDocumentContentFactory, PreviewsAreFittedIntoTheScaledSquare)
{
    // Factor 2 doubles both sides, from 400 x 200 to 800 x 400. The square's side is thus 400
    // times the factor, the longer side fills it and the 2:1 shape is kept.
    for (const auto& [factor, width, height] : {std::tuple{0, 400, 200}, std::tuple{2, 800, 400}}) {
        const auto factory = documentFactory(factor);
        const auto document = documentOf(*factory, fixture("headers/preview1200.mvd"));
        ASSERT_TRUE(document);
        const QImage preview = previewOf(*document);
        EXPECT_EQ(preview.size(), QSize(width, height)) << "factor " << factor;
    }
}

TEST(QvDocumentContentFactory, APreviewCutShortFailsOnlyWhenThePreviewIsRead)
{
    const auto factory = documentFactory();
    const auto document = documentOf(*factory, fixture("headers/cutpreview.mvd"));
    ASSERT_TRUE(document) << "creation reads no preview";
    try {
        previewOf(*document);
        FAIL() << "a cut preview was read";
    } catch (const FileLoadException& error) {
        EXPECT_EQ(reasonOf(error), 2);
    }
    // The failed read must not count as loaded, or the holder would pass off an empty image as the
    // preview from then on.
    EXPECT_EQ(document->previewHolder()->state(), content::DataState::NotLoaded);
}

TEST(QvDocumentContentFactory, ADeletedFileFailsOnEveryPreviewRead)
{
    ScratchFolder folder;
    // The test removes the file, so it works on a copy and leaves the shared fixture for the other
    // tests.
    const QString file = folder.copy(QStringLiteral("headers/preview1200.mvd"), QStringLiteral("sheet.mvd"));
    const auto factory = documentFactory();
    const auto document = documentOf(*factory, file);
    ASSERT_TRUE(document);
    ASSERT_TRUE(QFile::remove(file));
    // The second attempt shows that a failure is not remembered as a result: the file is tried
    // again, and both the exception and the warning come again. Each attempt has its own capture,
    // so the first warning cannot satisfy the second check.
    for (int attempt = 0; attempt < 2; ++attempt) {
        LogCapture log;
        try {
            previewOf(*document);
            FAIL() << "attempt " << attempt;
        } catch (const FileLoadException& error) {
            EXPECT_EQ(reasonOf(error), 7);
            EXPECT_EQ(error.errors.front().second.detail,
                      "The file or package may have been deleted outside this application instance.");
            EXPECT_EQ(error.what(), "File load error: " + file.toStdString());
            EXPECT_EQ(error.functionName(), "extractPreview");
        }
        EXPECT_TRUE(logged(log.warnings(), "[extractPreview] Exception thrown! File load error: "));
    }
    EXPECT_THROW(documentOf(*factory, file), FileLoadException) << "creation of a missing file";
}

} // namespace JXV::trovia::test
