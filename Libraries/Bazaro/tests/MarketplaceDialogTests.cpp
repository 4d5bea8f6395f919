/*
 * Drives the whole marketplace dialog against a fake client and checks both what the widgets show
 * and what the client is asked for. The client's groups, target and environment are set first,
 * because building the dialog already uses them and may send searches. The tests then act on the
 * form's widgets or let the client emit an event. The fake keeps the arguments of its calls as
 * string lists under the method's name, and the expectations read those lists back. Calls made
 * during construction stay in that record, so several tests clear it right before the action they
 * look at.
 */
#include <Bazaro/impl/DocumentDetailsWidget.h>
#include <Bazaro/impl/DocumentPreviewWidget.h>
#include <Bazaro/impl/LargeDocumentPreviewOverlay.h>
#include <Bazaro/MarketplaceDialog.h>
#include <Bazaro/impl/ReportAbuseDialog.h>

#include <Bazaro/FilterWidget.h>
#include <Bazaro/GalleryWidget.h>
#include <Bazaro/GroupTreeWidget.h>
#include <Bazaro/MarketplaceConstants.h>

#include <Core/ApplicationMemory.h>
#include <Core/ScreenSize.h>
#include <Core/FeatureRegistry.h>
#include <FakeMarketplaceAL.h>
#include <Vistrel/WarningBarWidget.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace JXV::marketplace::ui {
namespace {

using test::FakeMarketplaceAL;
using test::fakeDocument;
using worksheet::model::OutputTarget;

// Ids of the subcategories that catalogue() builds. They are compared as numbers with the tree's
// selection, as int with the stored value and as text with the search arguments.
constexpr unsigned long s_samplesPaper = 21;
constexpr unsigned long s_samplesTablet = 22;
constexpr unsigned long s_stored = 42;

// The order matters: the samples sit under the first group only, so catalogue()[1] is a tree that
// has s_stored but no samples.
std::vector<MarketplaceGroup> catalogue()
{
    return {MarketplaceGroup(20, QStringLiteral("Beispiele vom Velmora"),
                             {MarketplaceGroup(s_samplesPaper, QStringLiteral("Arbeitshefte")),
                              MarketplaceGroup(s_samplesTablet, QStringLiteral("Messematerial"))}),
            MarketplaceGroup(40, QStringLiteral("Mathematik"), {MarketplaceGroup(s_stored, QStringLiteral("Brüche"))})};
}

// The report answer can be scripted.
class ReportingClient : public FakeMarketplaceAL
{
public:
    // Read at the moment of the report, so a test can change it while the dialog is already open.
    bool reportSent = true;
    // The base class is called first so that the report is still recorded; only its answer is
    // replaced by the scripted one.
    bool reportAbuse(const MarketplaceDocument& document, const QString& message, const QString& mail) override
    {
        FakeMarketplaceAL::reportAbuse(document, message, mail);
        return reportSent;
    }
};

struct DialogFixture : ::testing::Test
{
    // Filled before any dialog exists, because the dialog picks its first category from these
    // groups while it is being built.
    DialogFixture() { client->groupList = catalogue(); }

    // Each call makes a new registry but passes on the same client and memory, so a second dialog
    // in one test meets what the first one stored. Whatever should influence construction has to
    // be set on those members before this call.
    std::unique_ptr<MarketplaceDialog> open(bool featureActive = true)
    {
        features = std::make_shared<FeatureRegistry>();
        features->addFeature(std::make_shared<Feature>(MARKETPLACE_HANDLES_INTERACTIVE_ZADOZUDEVS_FEATURE, featureActive,
                                                       Version(QStringLiteral("1.0.0")), QList<QJsonObject>()));
        return std::make_unique<MarketplaceDialog>(client, memory, features, nullptr);
    }

    // Opened and shown, after its first layout on the next turn of the event loop.
    std::unique_ptr<MarketplaceDialog> openShown()
    {
        auto dialog = open();
        dialog->show();
        // Posted events are delivered first, then processEvents handles what else is pending, so
        // that a deferred layout has run before the caller measures widths.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return dialog;
    }

    // One entry per search, in the order sent; each entry holds that search's arguments.
    std::vector<QStringList> searches() const { return client->callsOf(QStringLiteral("requestSearch")); }

    // A test may put a fresh client here to start with an empty call record, but only a dialog
    // opened afterwards uses it.
    std::shared_ptr<ReportingClient> client = std::make_shared<ReportingClient>();
    std::shared_ptr<ApplicationMemory> memory = std::make_shared<ApplicationMemory>();
    // Null until open() fills it.
    std::shared_ptr<FeatureRegistry> features;
};

// Runs the action on the next modal window once it is open.
void onNextModal(std::function<void(QWidget*)> action)
{
    // The zero timer fires only when an event loop runs, which here is the nested loop of the
    // modal window. It therefore has to be queued before the call that opens the window, since
    // that call blocks. The action is captured by value because this function has returned by the
    // time the timer fires.
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        // The timer can fire before the window is up, so it queues itself again for the next turn
        // of the loop.
        if (!modal) {
            onNextModal(action);
            return;
        }
        action(modal);
    });
}

// The category id is the fourth search argument. QStringList::value gives an empty string for a
// shorter list instead of failing, so such a search simply compares unequal to an id.
QString category(const QStringList& search)
{
    return search.value(3);
}

TEST_F(DialogFixture, titleNamesAnEnvironmentOtherThanProduction)
{
    for (const auto& [environment, title] : {std::pair{"production", "Marketplace"},
                                             std::pair{"staging", "Marketplace (staging)"}}) {
        // Set before opening, as the title is expected right after construction. Only the title
        // label carries the environment, in brackets; the window title is the same in both cases.
        client->environment = QString::fromLatin1(environment);
        const auto dialog = open();
        EXPECT_EQ(dialog->form().lbTitle->text(), QString::fromLatin1(title));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Marketplace for Zadozudevs"));
        EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    }
}

TEST_F(DialogFixture, hiddenTargetBoxStillPassesTheTarget)
{
    // With the feature switched off the box is hidden, yet it must still hold its three entries
    // with the client's target selected, because the rest of the dialog follows it. The preview
    // height of 200 shows that the tablet target reached the details panel.
    client->target = {1, QStringLiteral("Tablet"), OutputTarget::Tablet};
    const auto dialog = open(false);
    EXPECT_TRUE(dialog->form().cbOutputTarget->isHidden());
    EXPECT_EQ(dialog->form().documentDetailsWidget->form().documentPreview->height(), 200);
    EXPECT_EQ(dialog->form().cbOutputTarget->currentData().toString(), QStringLiteral("Tablet"));
    EXPECT_EQ(dialog->form().cbOutputTarget->count(), 3);
    // isHidden is asked instead of isVisible because the dialog is never shown here, and isVisible
    // would be false either way. The temporary dialog lives until the end of this statement.
    EXPECT_FALSE(open(true)->form().cbOutputTarget->isHidden());
}

TEST_F(DialogFixture, constructionSendsOneSearchPerRestoredOrChosenCategory)
{
    // The expected categories list every search sent by the constructor, in order. A stored 42
    // gives one search for 42. With nothing stored, the paper samples are chosen and searched, or
    // nothing is sent if the tree lacks them. A stored 9999 that is not in the tree gives a search
    // for 0 first and then one for the samples, 21.
    const struct
    {
        const char* name;
        int stored;
        bool samplesExist;
        std::vector<QString> categories;
    } cases[] = {
        {"stored category", static_cast<int>(s_stored), true, {QString::number(s_stored)}},
        {"nothing stored, no samples", 0, false, {}},
        {"nothing stored, samples", 0, true, {QString::number(s_samplesPaper)}},
        {"vanished category", 9999, true, {QStringLiteral("0"), QString::number(s_samplesPaper)}},
    };
    for (const auto& [name, stored, samplesExist, categories] : cases) {
        // A new client and a new memory for each case, so that neither recorded searches nor the
        // category stored by one case leak into the next.
        client = std::make_shared<ReportingClient>();
        client->groupList = samplesExist ? catalogue() : std::vector<MarketplaceGroup>{catalogue()[1]};
        memory = std::make_shared<ApplicationMemory>();
        // Zero means that the key is left unwritten, not that a zero is stored.
        if (stored != 0)
            memory->writeInt(QString::fromLatin1(GroupTreeWidget::SELECTED_GROUP_KEY), stored);
        const auto dialog = open();
        std::vector<QString> sent;
        for (const QStringList& search : searches())
            sent.push_back(category(search));
        // Comparing whole vectors checks the number and the order of the searches as well as their
        // categories.
        EXPECT_EQ(sent, categories) << name;
    }
}

TEST_F(DialogFixture, tabletWithoutStoredCategoryChoosesTheFairSamples)
{
    // The client's target decides between the two sample groups: for the tablet it is 22 instead
    // of 21. The choice is also written to memory, and the default of 0 in the read below makes a
    // missing write fail.
    client->target = {1, QStringLiteral("Tablet"), OutputTarget::Tablet};
    const auto dialog = open();
    EXPECT_EQ(dialog->form().groupTree->selectedGroupId(), s_samplesTablet);
    EXPECT_EQ(memory->readInt(QString::fromLatin1(GroupTreeWidget::SELECTED_GROUP_KEY), 0),
              static_cast<int>(s_samplesTablet));
}

TEST_F(DialogFixture, emptySearchRestoresTheStoredCategoryThenSearches)
{
    memory->writeInt(QString::fromLatin1(GroupTreeWidget::SELECTED_GROUP_KEY), static_cast<int>(s_stored));
    const auto dialog = open();
    // Moves the selection to 21 while 42 is the category stored at the start. The filter text is
    // empty, so the search that follows has to go back to 42 and not stay at 21.
    dialog->form().groupTree->selectGroup(s_samplesPaper, true);
    client->calls.clear();
    dialog->form().filterWidget->requestSearch();
    const auto sent = searches();
    ASSERT_FALSE(sent.empty());
    // Only the last search is compared, since restoring the category may send one of its own.
    EXPECT_EQ(category(sent.back()), QString::number(s_stored));
    EXPECT_EQ(dialog->form().groupTree->selectedGroupId(), s_stored);
}

TEST_F(DialogFixture, sortChangeSearchesOnlyInTheGlobalScope)
{
    const auto dialog = open();
    auto* sortBox = dialog->form().galleryWidget->findChild<QComboBox*>();
    ASSERT_NE(sortBox, nullptr);
    ASSERT_GE(sortBox->count(), 2);
    for (const bool global : {false, true}) {
        dialog->form().filterWidget->setFilterScope(global ? FilterWidget::AllCategories : FilterWidget::CurrentCategoryOnly);
        // Cleared after the scope was set, so that only searches caused by the sort change are
        // counted.
        client->calls.clear();
        // Stepping with wrap-around ensures that the index really changes, as QComboBox stays
        // silent when the current index is set again. This needs the two entries asserted above.
        sortBox->setCurrentIndex((sortBox->currentIndex() + 1) % sortBox->count());
        EXPECT_EQ(searches().size(), global ? 1u : 0u) << global;
    }
}

TEST_F(DialogFixture, searchCarriesTextScopeSortAndCategory)
{
    const auto dialog = open();
    // The blanks around the text are there to be trimmed: the client must receive "#1234".
    dialog->form().filterWidget->setFilterText(QStringLiteral("  #1234 "), false);
    dialog->form().filterWidget->setFilterScope(FilterWidget::AllCategories);
    client->calls.clear();
    dialog->triggerSearchRequest();
    ASSERT_EQ(searches().size(), 1u);
    // Copied into a local because searches() returns a temporary vector.
    const QStringList sent = searches()[0];
    EXPECT_EQ(sent[0], QStringLiteral("#1234"));
    EXPECT_EQ(sent[1], QStringLiteral("1"));
    // Nothing was stored, so the category is the paper sample group chosen during construction,
    // and it is sent even though the scope covers all categories.
    EXPECT_EQ(sent[3], QString::number(s_samplesPaper));
}

// Starts with document 77 and its three pages in the details panel. The dialog is a member of the
// derived struct and so is destroyed before the client, memory and registry pointers of the base.
struct ShownDocument : DialogFixture
{
    ShownDocument()
    {
        // Null images stand for pages that have not arrived yet, which is what makes a preview ask
        // for them.
        client->pages = {QImage(), QImage(), QImage()};
        dialog = open();
        document = fakeDocument(77, QStringLiteral("Shown"), 3);
        dialog->form().documentDetailsWidget->setDocument(document);
    }

    std::unique_ptr<MarketplaceDialog> dialog;
    std::shared_ptr<MarketplaceContent> document;
};

// One flat colour, so that a single pixel tells which set of pages a preview is showing.
QImage colouredPage(QColor colour)
{
    QImage image(70, 99, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Both previews listen to the same client event, so each has to filter by the size it asked for.
// The red pages of size 350 must not show up in the overlay, and the blue ones of size 700 must
// not show up in the details panel.
TEST_F(ShownDocument, pagesReachOnlyThePreviewOfTheirSize)
{
    ASSERT_EQ(dialog->largePreviewSize(), 700u);
    LargeDocumentPreviewOverlay* overlay = dialog->largePreview();
    const auto details = dialog->form().documentDetailsWidget;
    overlay->showPreview(client->pages, 1);
    const std::vector<QImage> small = {colouredPage(Qt::red), colouredPage(Qt::red), colouredPage(Qt::red)};
    const std::vector<QImage> large = {colouredPage(Qt::blue), colouredPage(Qt::blue), colouredPage(Qt::blue)};
    client->emitPreviewImageLoaded(small, 350, 1);
    EXPECT_NE(overlay->preview()->currentPreviewImage().pixelColor(0, 0), QColor(Qt::red));
    client->emitPreviewImageLoaded(large, 700, 1);
    EXPECT_EQ(overlay->preview()->currentPreviewImage().pixelColor(0, 0), QColor(Qt::blue));
    // Moves the small preview to the page that was just delivered, otherwise it could pass merely
    // by showing another page.
    details->form().documentPreview->setCurrentPreviewIdx(1);
    EXPECT_NE(details->form().documentPreview->currentPreviewImage().pixelColor(0, 0), QColor(Qt::blue));

    client->calls.clear();
    // Only the page at the emitted index was taken over, so going on from page 1 reaches a page
    // that is still missing and sends one request: document 77, size 700, index 2.
    overlay->preview()->nextPreview();
    const auto asked = client->callsOf(QStringLiteral("previewImages"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (QStringList{QStringLiteral("77"), QStringLiteral("700"), QStringLiteral("2")}));
}

TEST_F(ShownDocument, largePreviewOpensOnlyForWorksheetsWithPages)
{
    // A page count of a billion is only a number here: the pages shown are the client's list.
    for (const auto& [pages, opens] : {std::pair{3u, true}, std::pair{0u, false}, std::pair{1000000000u, true}}) {
        // Closed first, so that an overlay opened by the previous case cannot count for this one.
        dialog->largePreview()->hidePreview();
        dialog->form().documentDetailsWidget->setDocument(fakeDocument(78, QStringLiteral("Paged"), pages));
        auto* preview = dialog->form().documentDetailsWidget->form().documentPreview;
        preview->resize(300, 400);
        // The click depends on the offer worked out for the mouse position, so this has to come
        // before the release. The preview is offered in all three cases, also with zero pages;
        // whether the overlay opens is decided on the click.
        preview->updateShowLargePreviewEnabled(QPoint(150, 100));
        ASSERT_TRUE(preview->isLargePreviewOffered());
        QTest::mouseRelease(preview, Qt::LeftButton, {}, QPoint(150, 100));
        EXPECT_EQ(!dialog->largePreview()->isHidden(), opens) << pages;
    }
}

TEST_F(ShownDocument, downloadTakesTheShownDocumentAndAccepts)
{
    // Refusals are keyed by document id. A new QDialog already has the result Rejected, so the
    // first check proves that the refused download did not accept the dialog.
    client->refusals[77] = QStringLiteral("refused");
    dialog->form().documentDetailsWidget->onDownloadClicked();
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << "a refused download leaves it open";
    client->refusals.clear();
    dialog->form().documentDetailsWidget->onDownloadClicked();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Compares pointers: the dialog hands out the very document it was given, not an equal copy.
    EXPECT_EQ(dialog->selectedDocument(), document);
    EXPECT_EQ(client->callsOf(QStringLiteral("requestDocumentDownload")).back(), QStringList{QStringLiteral("77")});
}

TEST_F(ShownDocument, reportIsSentWithTheTextsAndTheOutcomeShown)
{
    const struct
    {
        // send tells whether the report window is sent or dismissed, sent is the client's answer.
        // A dismissed report must reach neither the client nor a result box.
        bool send;
        bool sent;
        QString boxTitle;
    } cases[] = {{true, true, QStringLiteral("Report Sent")},
                 {true, false, QStringLiteral("Error on Sending your Zadozudev Report")},
                 {false, false, QString()}};
    for (const auto& [send, sent, boxTitle] : cases) {
        client->reportSent = sent;
        client->calls.clear();
        QString shownTitle;
        bool reportWindowWithoutParent = false;
        // Queued before the link is activated, because that call returns only after the modal
        // windows are closed. For the same reason the captured references are still valid when
        // this runs. A structured binding cannot be captured by reference before C++20, hence the
        // copy of send.
        onNextModal([&, send = send](QWidget* modal) {
            auto* report = qobject_cast<QDialog*>(modal);
            reportWindowWithoutParent = report && report->parent() == nullptr &&
                                        report->objectName() == QStringLiteral("ReportAbuseDialogForm");
            report->findChild<QPlainTextEdit*>(QStringLiteral("teReport"))->setPlainText(QStringLiteral("Kopiert"));
            report->findChild<QLineEdit*>(QStringLiteral("leMailAddress"))->setText(QStringLiteral("a@example.org"));
            if (send) {
                // The result box opens inside the click on the send button and blocks it, so its
                // handler must be queued before the click.
                onNextModal([&](QWidget* box) {
                    shownTitle = box->windowTitle();
                    qobject_cast<QDialog*>(box)->accept();
                });
                QTest::mouseClick(report->findChild<QPushButton*>(QStringLiteral("btnSend")), Qt::LeftButton);
            } else {
                report->reject();
            }
        });
        // The whole report, with both modal windows, runs inside this emit; everything after it
        // sees the finished outcome.
        Q_EMIT dialog->form().documentDetailsWidget->form().labelReportAbuse->linkActivated(QString());
        EXPECT_TRUE(reportWindowWithoutParent);
        const auto reports = client->callsOf(QStringLiteral("reportAbuse"));
        if (send) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0], (QStringList{QStringLiteral("77"), QStringLiteral("Kopiert"),
                                               QStringLiteral("a@example.org")}));
        } else {
            EXPECT_TRUE(reports.empty());
        }
        EXPECT_EQ(shownTitle, boxTitle);
    }
}

TEST_F(DialogFixture, outputTargetChoiceIsStoredAndClearsTheDetails)
{
    const auto dialog = open();
    dialog->form().documentDetailsWidget->setDocument(fakeDocument(5, QStringLiteral("x")));
    client->calls.clear();
    QComboBox* box = dialog->form().cbOutputTarget;
    // Looked up by its data, so the test depends neither on the order of the entries nor on their
    // visible names.
    box->setCurrentIndex(box->findData(QStringLiteral("Tablet")));
    EXPECT_EQ(client->callsOf(QStringLiteral("setCurrentOutputTarget")), std::vector<QStringList>{{QStringLiteral("1")}});
    // The default of -5 differs from the expected 1, so a value that was never written cannot
    // pass.
    EXPECT_EQ(memory->readInt(QString::fromLatin1(MarketplaceDialog::lastUsedOutputTargetKey), -5), 1);
    // The shown document is dropped with the change of target, and no new search is sent for it.
    EXPECT_EQ(dialog->selectedDocument(), nullptr);
    EXPECT_EQ(dialog->form().documentDetailsWidget->form().documentPreview->height(), 200);
    EXPECT_TRUE(searches().empty());
}

TEST_F(DialogFixture, warningTextShowsAndHidesTheBar)
{
    const auto dialog = open();
    EXPECT_TRUE(dialog->form().warningBox->isHidden());
    // The text arrives after construction, so the bar must react to the client's event and not
    // just to the state at opening.
    client->emitWarningChanged(QStringLiteral("Server slow"));
    EXPECT_FALSE(dialog->form().warningBox->isHidden());
}

// The room a category's name takes in the tree: the text, its folder icon and the indentation.
int nameRoom(const GroupTreeWidget& tree, const QTreeWidgetItem& item)
{
    // Counts one step of indentation, which fits top-level rows only; a subcategory would need
    // more.
    return tree.fontMetrics().horizontalAdvance(item.text(0)) + 16 + tree.indentation();
}

TEST_F(DialogFixture, firstLayoutGivesTheTreeRoomForItsCategoriesOnEveryScreen)
{
    // A long third name, so that the tree's minimum width depends on its content and not just on
    // the fixed lower bound.
    client->groupList.push_back(MarketplaceGroup(60, QStringLiteral("Sachunterricht Klasse 3 und 4"), {}));
    const struct
    {
        QSize screen;
        // The tree's full width; else its minimum, with the gallery narrowed instead.
        bool fullWidth;
    } cases[] = {{QSize(640, 480), false},
                 {QSize(800, 600), false},
                 {QSize(1024, 768), false},
                 {QSize(1920, 1080), true}};
    for (const auto& [screen, fullWidth] : cases) {
        SCOPED_TRACE(std::to_string(screen.width()) + " x " + std::to_string(screen.height()));
        // Declared before the dialog and so destroyed after it; the dialog lives entirely under
        // the simulated screen size.
        const ScopedScreenSize screenSize(screen);
        ASSERT_TRUE(screenSize.isSet());
        const auto dialog = openShown();
        GroupTreeWidget* tree = dialog->form().groupTree;
        ASSERT_EQ(tree->topLevelItemCount(), 3);
        if (fullWidth) {
            EXPECT_EQ(tree->width(), 350);
        }
        EXPECT_GE(tree->width(), 180);
        // The viewport is measured instead of the tree, because the frame and a scroll bar take
        // room that the names cannot use.
        for (int row = 0; row < tree->topLevelItemCount(); ++row)
            EXPECT_LE(nameRoom(*tree, *tree->topLevelItem(row)), tree->viewport()->width())
                << tree->topLevelItem(row)->text(0).toStdString();
        // The dialog fits the screen wherever its minimum size does.
        if (dialog->minimumWidth() <= screen.width()) {
            // QRect::right() is the last column inside the rectangle, so a screen 1024 wide allows
            // at most 1023.
            EXPECT_LE(dialog->frameGeometry().right(), screen.width() - 1);
        }
        EXPECT_GE(dialog->form().galleryWidget->width(), 200);
        // The search field keeps room for about twenty characters; the scope button gives way.
        const QLineEdit* search = dialog->form().filterWidget->leFilter;
        EXPECT_GE(search->width(), 20 * search->fontMetrics().averageCharWidth());
        // Before the columns scroll sideways, the details panel gets as narrow as it goes.
        if (const auto* body = dialog->findChild<QScrollArea*>(QStringLiteral("bodyScrollArea"));
            body != nullptr && body->horizontalScrollBar()->maximum() > 0) {
            EXPECT_EQ(dialog->form().scrollArea->width(), 240);
        }
        // The overlay has to cover the dialog completely, and it must follow the size reached by
        // the first layout.
        EXPECT_EQ(dialog->largePreview()->geometry(), QRect(0, 0, dialog->width(), dialog->height()));
        // Where the columns scroll, the dialog stays as high as they ask, as far as the screen has room.
        const int frameHeight = dialog->frameGeometry().height() - dialog->height();
        EXPECT_GE(dialog->height(), std::min(dialog->form().verticalWidget->sizeHint().height(),
                                             screen.height() - frameHeight));
        // The gallery's wrapped hint has the height of its lines at its width.
        const QLabel* hint = dialog->form().galleryWidget->hintLabel;
        if (hint->isVisible()) {
            EXPECT_GE(hint->height(), hint->heightForWidth(hint->width()));
            EXPECT_LE(hint->width(), dialog->form().galleryWidget->width());
        }
    }
}

// On a small screen and on a classroom board's, the title, the scope button and the details panel
// give way, so that the panel and its close button are reached without scrolling sideways (with the
// subjects' short names, the tree at its narrowest).
TEST_F(DialogFixture, theDetailsPanelIsReachedWithoutScrollingSidewaysFrom800PixelsOn)
{
    // Replaces the fixture's groups, whose long names would widen the tree beyond its narrowest.
    client->groupList = {
        MarketplaceGroup(40, QStringLiteral("Mathematik"), {MarketplaceGroup(s_stored, QStringLiteral("Brüche"))}),
        MarketplaceGroup(50, QStringLiteral("Deutsch")), MarketplaceGroup(60, QStringLiteral("Sport"))};
    for (const QSize screen : {QSize(800, 600), QSize(1024, 768)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + " x " + std::to_string(screen.height()));
        const ScopedScreenSize screenSize(screen);
        ASSERT_TRUE(screenSize.isSet());
        const auto dialog = openShown();
        if (const auto* body = dialog->findChild<QScrollArea*>(QStringLiteral("bodyScrollArea"))) {
            EXPECT_EQ(body->horizontalScrollBar()->maximum(), 0);
        }
        const QWidget* close = dialog->form().btnClose;
        // Maps the point just past the button's right edge into the dialog, hence "less or equal":
        // a button that ends exactly at the dialog's edge is still fully inside.
        EXPECT_LE(close->mapTo(dialog.get(), QPoint(close->width(), 0)).x(), dialog->width());
        EXPECT_LE(dialog->frameGeometry().right(), screen.width() - 1);
        // The title keeps to the tree's column.
        EXPECT_LE(dialog->form().titleGroup->width(), dialog->form().groupTree->width());
        const QLabel* title = dialog->form().lbTitle;
        EXPECT_GE(title->width(), title->minimumSizeHint().width());
        EXPECT_NE(dialog->form().filterWidget->btnSearch->menu(), nullptr);
    }
}

// Categories that arrive after the first layout still fit: the tree widens to its new minimum.
TEST_F(DialogFixture, categoriesArrivingLateWidenANarrowTree)
{
    // The first layout runs with an empty tree, which is then no wider than its lower bound
    // requires.
    client->groupList.clear();
    const auto dialog = open();
    dialog->show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    GroupTreeWidget* tree = dialog->form().groupTree;
    EXPECT_GE(tree->width(), 180);
    client->groupList = {MarketplaceGroup(60, QStringLiteral("Sachunterricht Klasse 3 und 4"), {})};
    client->emitGroupsChanged();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    // No event loop runs after the groups have changed, so the tree must already have widened when
    // the emit returns.
    EXPECT_LE(nameRoom(*tree, *tree->topLevelItem(0)), tree->viewport()->width());
}

TEST_F(DialogFixture, connectionsEndWithTheDialog)
{
    {
        // Destroyed at the end of the block while the client lives on. The events below would call
        // into the dead dialog if one of its connections were left.
        const auto dialog = open();
    }
    client->emitWarningChanged(QStringLiteral("after"));
    client->emitDocumentsChanged();
    client->emitPreviewImageLoaded({QImage()}, 700, 0);
    client->emitGroupsChanged();
    SUCCEED();
}

} // namespace
} // namespace JXV::marketplace::ui
