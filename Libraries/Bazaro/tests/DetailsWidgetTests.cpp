/*
 * Drives a DocumentDetailsWidget against a fake marketplace client and checks what its form shows
 * for a normal, markup-laden, refused, legacy or null document. The fixture hands the panel a
 * client whose preview pages are kept per worksheet id. setDocument fills the labels and asks that
 * client for pages, and later pages or failures reach the panel through the client's emitted
 * signals. Tests therefore set up pagesById, refusals or legacyPreviewOnly before calling
 * setDocument, and change the map before emitting a signal about it.
 */
#include <Bazaro/impl/DocumentDetailsWidget.h>
#include <Bazaro/impl/DocumentIdWidget.h>
#include <Bazaro/impl/DocumentPreviewWidget.h>

#include <FakeMarketplaceAL.h>
#include <Vistrel/WordWrapLabel.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace JXV::marketplace::ui {
namespace {

using test::FakeMarketplaceAL;
using test::fakeDocument;
using worksheet::model::OutputTarget;

// One solid colour per page lets a test tell which page the preview shows from the single pixel at
// (0, 0).
QImage detailsPage(QColor colour)
{
    QImage image(70, 99, QImage::Format_RGB32);
    // A QImage built from a size and a format starts with uninitialised pixels, so it must be
    // filled before a pixel is compared.
    image.fill(colour);
    return image;
}

// Pages per worksheet, as the real client keeps them.
class PagedClient : public FakeMarketplaceAL
{
public:
    std::map<unsigned long, std::vector<QImage>> pagesById;

    // The answer depends on the worksheet id alone; width and page index only go into the recorded
    // call. The pages are returned by value, so a later change to pagesById does not reach a
    // vector that was already handed out, and the panel sees it only by asking again.
    std::vector<QImage> previewImages(unsigned long documentId, int width, int pageIndex) override
    {
        // The result is dropped on purpose: the base call is made for its record, which tests read
        // back through callsOf. Without it the check on the requested width and page would find no
        // call.
        FakeMarketplaceAL::previewImages(documentId, width, pageIndex);
        const auto found = pagesById.find(documentId);
        // find is used instead of operator[], so asking for an unknown id gives an empty list and
        // adds no entry to the map.
        return found == pagesById.end() ? std::vector<QImage>() : found->second;
    }
};

struct Details : ::testing::Test
{
    // Members are built in the order they are declared, so the client already exists when the
    // panel is initialised here.
    Details()
    {
        client->pages = {QImage(), QImage()};
        panel.initialize(client, 1.0);
    }

    // The fixture keeps the shared pointer so that a test can drop it with reset() and watch the
    // panel go on without a client. Another shared copy kept here would defeat that test.
    std::shared_ptr<PagedClient> client = std::make_shared<PagedClient>();
    DocumentDetailsWidget panel;
};

TEST_F(Details, showsTitleDescriptionDateAndId)
{
    // The title holds an underscore and a hyphen and the description an underscore, because those
    // are the places where the labels are expected to gain a break opportunity.
    auto document = fakeDocument(1234, QStringLiteral("Bruch_rechnen-Klasse 5"), 2, QDate(2024, 3, 5));
    document->setMetaData(QStringLiteral("Description"), QStringLiteral("Erste Zeile\nzweite_Zeile"));
    client->pagesById[1234] = {QImage(), QImage()};
    panel.setDocument(document);

    const auto& form = panel.form();
    // U+200B is the zero width space: invisible, but a line may wrap there. arg() replaces each %1
    // in the pattern, so the 22 characters of the title come back as 24.
    const QChar zwsp(0x200B);
    EXPECT_EQ(form.labelTitle->toPlainText(), QStringLiteral("Bruch_%1rechnen-%1Klasse 5").arg(zwsp));
    // The line break is kept (read back as a new line).
    EXPECT_EQ(form.labelDescription->toPlainText(), QStringLiteral("Erste Zeile\nzweite_%1Zeile").arg(zwsp));
    // Day and month are shown without leading zeros.
    EXPECT_EQ(form.labelUploadDate->text(), QStringLiteral("5.3.2024"));
    EXPECT_EQ(form.widgetDocumentID->text(), QStringLiteral("#1234"));
    // The panel is never shown in these tests, so isVisible() would be false for each child.
    // isHidden() tells whether a widget itself was hidden, which is what the panel controls.
    EXPECT_TRUE(form.labelNoDocument->isHidden());
    EXPECT_FALSE(form.documentDetailsGroup->isHidden());
    EXPECT_FALSE(form.documentIDGroup->isHidden());
    EXPECT_FALSE(form.btnDownload->isHidden());
    EXPECT_TRUE(form.btnDownload->isEnabled());
    // Both pages are null images, yet they count: the preview keeps a place for a page that has
    // not arrived.
    EXPECT_EQ(form.documentPreview->pageCount(), 2u);
    // Asked for page 0 at 350 pixels, then for the missing first page again through the preview.
    EXPECT_EQ(client->callsOf(QStringLiteral("previewImages")).front(),
              (QStringList{QStringLiteral("1234"), QStringLiteral("350"), QStringLiteral("0")}));

    // Cleared first, so that text left over from before the click cannot satisfy the check.
    QApplication::clipboard()->clear();
    QTest::mouseClick(form.widgetDocumentID->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("#1234"));

    // A null document brings back the empty state: placeholder title, no id, no pages, and a
    // download button that is both hidden and disabled.
    panel.setDocument(nullptr);
    EXPECT_FALSE(form.labelNoDocument->isHidden());
    EXPECT_TRUE(form.documentDetailsGroup->isHidden());
    EXPECT_TRUE(form.btnDownload->isHidden());
    EXPECT_FALSE(form.btnDownload->isEnabled());
    EXPECT_TRUE(form.widgetDocumentID->text().isEmpty());
    EXPECT_EQ(form.labelTitle->toPlainText(), QStringLiteral("Preview"));
    EXPECT_EQ(form.documentPreview->pageCount(), 0u);
}

TEST_F(Details, markupInTitleAndDescriptionIsShownAsText)
{
    // Neither text contains an underscore or a hyphen, so no zero width space is added and the
    // plain text must equal the input exactly.
    const QString title = QStringLiteral("<b>Fett</b> & <a href='x'>Link</a>");
    const QString description = QStringLiteral("<img src=file:///etc/passwd> <script>x</script>");
    auto document = fakeDocument(5, title);
    document->setMetaData(QStringLiteral("Description"), description);
    panel.setDocument(document);
    EXPECT_EQ(panel.form().labelTitle->toPlainText(), title);
    EXPECT_EQ(panel.form().labelDescription->toPlainText(), description);
    // Text that was escaped appears in the HTML as "&lt;img". A literal "<img" would mean that the
    // label had parsed the description as markup and created an image element.
    EXPECT_FALSE(panel.form().labelDescription->toHtml().contains(QStringLiteral("<img")));
}

TEST_F(Details, longTitleIsShownWithoutHanging)
{
    const QString title = QString(100000, QLatin1Char('a')) + QStringLiteral("_b");
    panel.setDocument(fakeDocument(6, title));
    // The one extra character is the zero width space after the underscore: 100002 characters go
    // in and 100003 come out.
    EXPECT_EQ(panel.form().labelTitle->toPlainText().size(), title.size() + 1);
}

TEST_F(Details, refusedDownloadShowsADisabledButtonWithTheReason)
{
    // Refusals are keyed by document id. In contrast to the null document, the button stays
    // visible here, so that its tooltip can give the reason.
    client->refusals[7] = QStringLiteral("Needs a newer Velmora");
    panel.setDocument(fakeDocument(7, QStringLiteral("Alt")));
    EXPECT_FALSE(panel.form().btnDownload->isHidden());
    EXPECT_FALSE(panel.form().btnDownload->isEnabled());
    EXPECT_EQ(panel.form().btnDownload->toolTip(), QStringLiteral("Needs a newer Velmora"));
}

TEST_F(Details, previewHeightFollowsTheTarget)
{
    // Tablet comes first, so the Paper row has to raise the height from 200 back to 400 and cannot
    // pass merely because nothing changed.
    const struct
    {
        OutputTarget target;
        int height;
    } cases[] = {{OutputTarget::Tablet, 200},
                 {OutputTarget::Paper, 400},
                 {OutputTarget::Dodidure, 400},
                 {OutputTarget::Boardwork, 400},
                 {OutputTarget::Undefined, 400}};
    EXPECT_EQ(panel.form().documentPreview->height(), 400);
    for (const auto& [target, height] : cases) {
        panel.setOutputTarget(target);
        EXPECT_EQ(panel.form().documentPreview->height(), height) << static_cast<int>(target);
    }
}

TEST_F(Details, downloadAndReportGoToTheRegisteredFunctionsWithTheShownDocument)
{
    std::vector<std::shared_ptr<const content::IZadozudevContent>> downloaded;
    std::vector<std::shared_ptr<const content::IZadozudevContent>> reported;
    // With no function registered and no document set, both calls must simply return. The size
    // checks below would also reveal a click that was kept and delivered later.
    panel.onDownloadClicked();
    panel.onReportAbuseClicked();
    panel.registerDownloadFunction([&](auto document) { downloaded.push_back(document); });
    panel.registerReportAbuseFunction([&](auto document) { reported.push_back(document); });
    const auto document = fakeDocument(8, QStringLiteral("Shown"));
    panel.setDocument(document);
    QTest::mouseClick(panel.form().btnDownload, Qt::LeftButton);
    // The signal is emitted with a foreign address to show that the report does not depend on the
    // link passed in; it goes to the registered function with the shown document.
    Q_EMIT panel.form().labelReportAbuse->linkActivated(QStringLiteral("https://elsewhere.invalid"));
    // The size is asserted, not just expected, because the next line reads element 0. The
    // comparison is between shared pointers, so the very same document object must arrive, not an
    // equal copy.
    ASSERT_EQ(downloaded.size(), 1u);
    EXPECT_EQ(downloaded[0], document);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], document);
    EXPECT_TRUE(panel.form().labelReportAbuse->text().contains(QStringLiteral("action://report-abuse")));
}

TEST_F(Details, pagesAreTakenAtTheOwnSizeAndOnlyForTheShownWorksheet)
{
    // Both pages of the shown worksheet start out missing, so whatever the preview displays later
    // must have come through a signal.
    client->pagesById[10] = {QImage(), QImage()};
    client->pagesById[11] = {detailsPage(Qt::red), detailsPage(Qt::red)};
    panel.setDocument(fakeDocument(10, QStringLiteral("Shown"), 2));
    DocumentPreviewWidget* preview = panel.form().documentPreview;

    // A page of another worksheet arrives: the answer for the shown one still lacks it.
    client->emitPreviewImageLoaded(client->pagesById[11], 350, 0);
    EXPECT_TRUE(client->pagesById[10][0].isNull());
    EXPECT_NE(preview->currentPreviewImage().pixelColor(0, 0), QColor(Qt::red));

    // The large preview's size does not reach the panel; its own size does.
    client->pagesById[10][0] = detailsPage(Qt::green);
    // The signal carries pages, a width and an index but no worksheet id. The page is now
    // available in the client, so the width of 700 is the one thing that keeps it out of the
    // panel.
    client->emitPreviewImageLoaded(client->pagesById[10], 700, 0);
    EXPECT_NE(preview->currentPreviewImage().pixelColor(0, 0), QColor(Qt::green));
    client->emitPreviewImageLoaded(client->pagesById[10], 350, 0);
    EXPECT_EQ(preview->currentPreviewImage().pixelColor(0, 0), QColor(Qt::green));

    client->emitPreviewImageFailed(700, 1);
    // Page 1 never gets an image in this test, so once it is current the failure mark can show.
    // The failure at 700 pixels must leave it unmarked, the one at 350 must mark it.
    preview->setCurrentPreviewIdx(1);
    EXPECT_TRUE(preview->failedPreviewRect().isNull());
    client->emitPreviewImageFailed(350, 1);
    EXPECT_FALSE(preview->failedPreviewRect().isEmpty());
}

TEST_F(Details, legacyWorksheetShowsItsGalleryPreview)
{
    client->legacyPreviewOnly = true;
    panel.setDocument(fakeDocument(12, QStringLiteral("Alt")));
    DocumentPreviewWidget* preview = panel.form().documentPreview;
    EXPECT_TRUE(preview->isLegacy());
    // Unlike the page signal, the gallery signal names its worksheet: 99 is not the shown one and
    // is ignored, 12 is taken.
    client->emitGalleryPreviewLoaded(99, detailsPage(Qt::red));
    EXPECT_NE(preview->currentPreviewImage().pixelColor(0, 0), QColor(Qt::red));
    client->emitGalleryPreviewLoaded(12, detailsPage(Qt::blue));
    EXPECT_EQ(preview->currentPreviewImage().pixelColor(0, 0), QColor(Qt::blue));
}

TEST_F(Details, goneClientSkipsThePreviewsAndOffersNoDownload)
{
    client->pagesById[13] = {detailsPage(Qt::blue)};
    panel.setDocument(fakeDocument(13, QStringLiteral("Erst")));
    // Drops the fixture's reference between two documents. Worksheet 14 has no entry in pagesById,
    // so an answer from the client would have left zero pages; the count of one shows that the
    // preview was not touched.
    client.reset();
    panel.setDocument(fakeDocument(14, QStringLiteral("Dann")));
    EXPECT_EQ(panel.form().documentPreview->pageCount(), 1u) << "the previous pages stay";
    EXPECT_FALSE(panel.form().btnDownload->isEnabled());
}

} // namespace
} // namespace JXV::marketplace::ui
