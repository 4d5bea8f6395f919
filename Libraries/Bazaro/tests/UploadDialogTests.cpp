/*
 * Checks the upload dialog, the category picker it opens and the shortening of long category
 * paths. The Upload fixture shares a fake client, an item helper and a help object with the
 * dialog, so a test sets these up before it calls open() and reads afterwards what they recorded.
 * Modal pickers and message boxes block the test, so their handling is queued before the call that
 * opens them. The Picker tests build the picker directly and drive it through the fake client's
 * notifications.
 */
#include <Bazaro/DocumentUploadDialog.h>
#include <Bazaro/impl/GroupPickerDialog.h>

#include <Bazaro/GroupTreeWidget.h>

#include <Core/LogCapture.h>
#include <Core/ScreenSize.h>
#include "BazaroTestSupport.h"
#include <Vistrel/IContextHelp.h>
#include <Vistrel/IDocumentItemHelper.h>
#include <Vistrel/ClickableLabel.h>
#include <Vistrel/HyperlinkList.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace JXV::marketplace::ui {
namespace {

using test::FakeMarketplaceAL;
using test::fakeDocument;

constexpr unsigned long s_open = 11;
constexpr unsigned long s_locked = 12;

// One parent with two children. The last flag of s_open comes back as isMiscGroup in the results,
// and the flag set on s_locked makes the picker refuse it as a choice.
std::vector<MarketplaceGroup> uploadCatalogue()
{
    return {MarketplaceGroup(10, QStringLiteral("Deutsch"),
                             {MarketplaceGroup(s_open, QStringLiteral("Lesen"), {}, false, true),
                              MarketplaceGroup(s_locked, QStringLiteral("Gesperrt"), {}, true)})};
}

using test::ContextHelp;
using test::ItemHelper;

// Runs the action on the next modal widget that is not the upload form itself. Call it before the
// step that opens the modal, because that step returns only once the modal is closed; the timer
// fires inside the modal's own event loop. Until such a widget is active the function queues
// itself again, so use it only where one is going to open.
void onNextPickerOrBox(std::function<void(QWidget*)> action)
{
    // The action is captured by copy, as the timer fires after this function has returned.
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() == QStringLiteral("DocumentUploadDialogForm")) {
            onNextPickerOrBox(action);
            return;
        }
        action(modal);
    });
}

// GoogleTest builds this fixture anew for each test, so changes to the client, the lists or the
// help object do not reach the next one.
struct Upload : ::testing::Test
{
    Upload() { client->groupList = uploadCatalogue(); }

    // Each call builds a new dialog from the state the fixture has at that moment. Set the
    // environment, the unknown items or the links first.
    std::unique_ptr<DocumentUploadDialog> open()
    {
        return std::make_unique<DocumentUploadDialog>(client, helper, help, nullptr);
    }

    // Picks a category in the picker as the teacher would, or cancels it.
    static void pick(DocumentUploadDialog& dialog, unsigned long id, bool accept = true)
    {
        // Queued before pickCategory() below, which blocks until the picker is accepted or
        // rejected.
        onNextPickerOrBox([id, accept](QWidget* modal) {
            auto* picker = dynamic_cast<GroupPickerDialog*>(modal);
            ASSERT_NE(picker, nullptr);
            if (accept) {
                picker->form().treeGroups->selectGroup(id, true);
                // Called directly, so that the picker takes in the group whether or not
                // selectGroup() announces the change itself.
                picker->onGroupChanged(id);
                picker->accept();
            } else {
                picker->reject();
            }
        });
        dialog.pickCategory();
    }

    // The fixture holds its own references to these three. Some tests drop them while a dialog is
    // open, to see that it carries on without them.
    std::shared_ptr<FakeMarketplaceAL> client = std::make_shared<FakeMarketplaceAL>();
    std::shared_ptr<ItemHelper> helper = std::make_shared<ItemHelper>();
    std::shared_ptr<ContextHelp> help = std::make_shared<ContextHelp>();
};

TEST_F(Upload, startsWithTheAdvertisingConsentCheckedOnlyAndAnEmptyRecord)
{
    const auto dialog = open();
    const auto& form = dialog->form();
    EXPECT_TRUE(form.checkBoxPublication->isChecked());
    for (QCheckBox* box : {form.checkBoxTraining, form.checkBoxAIContentDeco, form.checkBoxAIContentGraphics,
                           form.checkBoxAIContentText, form.cbItemRights})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    // The comparison is with a default record in which one flag is set, so any other field that
    // starts out filled makes the test fail as far as operator== covers it.
    DocumentUploadResult expected;
    expected.advertisingConsent = true;
    EXPECT_EQ(dialog->getResult(), expected);
}

TEST_F(Upload, resultTakesEveryFieldAsEntered)
{
    const auto dialog = open();
    pick(*dialog, s_open);
    const auto& form = dialog->form();
    // Blanks around the name and the line break in the description must reach the result
    // unchanged. Validation ignores such blanks when it looks for missing text, but getResult()
    // does not strip them.
    form.leName->setText(QStringLiteral("  Lesen üben "));
    form.leDescription->setPlainText(QStringLiteral("Klasse 2\nFibel "));
    form.checkBoxPublication->setChecked(false);
    form.checkBoxTraining->setChecked(true);
    form.checkBoxAIContentDeco->setChecked(true);
    form.checkBoxAIContentText->setChecked(true);
    const DocumentUploadResult result = dialog->getResult();
    EXPECT_EQ(result.groupId, s_open);
    EXPECT_EQ(result.name, QStringLiteral("  Lesen üben "));
    EXPECT_EQ(result.description, QStringLiteral("Klasse 2\nFibel "));
    EXPECT_FALSE(result.advertisingConsent);
    EXPECT_TRUE(result.trainingConsent);
    EXPECT_FALSE(result.controllerFlag);
    EXPECT_TRUE(result.aiDecorativeImages);
    EXPECT_FALSE(result.aiContentImages);
    EXPECT_TRUE(result.aiTextsOrExercises);
    // This flag has no box in the form; it comes with the category picked, here from the last flag
    // of s_open.
    EXPECT_TRUE(result.isMiscGroup);
    EXPECT_FALSE(form.labelCategoryName->text().isEmpty());
}

TEST_F(Upload, validationReportsTheFirstMissingPieceOnly)
{
    const auto dialog = open();
    const auto& form = dialog->form();
    QString reason = QStringLiteral("untouched");
    // Everything is missing at this point, but only the category is reported. The order is
    // category, name, description, rights, and each step below supplies one piece to reach the
    // next message.
    EXPECT_FALSE(dialog->validateInput(reason));
    EXPECT_EQ(reason, QStringLiteral("Please choose a category for your material"));

    pick(*dialog, s_open);
    // Text of nothing but blanks counts as missing, for the name here and for the description
    // further down.
    form.leName->setText(QStringLiteral("   "));
    form.leDescription->setPlainText(QStringLiteral("x"));
    EXPECT_FALSE(dialog->validateInput(reason));
    EXPECT_EQ(reason, QStringLiteral("Please enter a name for your material"));
    form.leName->setText(QStringLiteral(" Name "));
    form.leDescription->setPlainText(QStringLiteral(" \n\t"));
    EXPECT_FALSE(dialog->validateInput(reason));
    EXPECT_EQ(reason, QStringLiteral("Please enter a description for your material"));
    form.leDescription->setPlainText(QStringLiteral("Beschreibung"));
    EXPECT_FALSE(dialog->validateInput(reason));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("Please assure that your material")));

    // Closing with a fault shows the message and keeps everything.
    QString boxText;
    // Must be queued before the click, which does not return while the box is open. That is also
    // why the action may write to boxText by reference.
    onNextPickerOrBox([&](QWidget* box) {
        boxText = qobject_cast<QMessageBox*>(box)->text();
        qobject_cast<QDialog*>(box)->accept();
    });
    form.btnUpload->click();
    EXPECT_TRUE(boxText.startsWith(QStringLiteral("Please assure")));
    // Accepting the box closes only the box. The upload dialog must not have been accepted along
    // with it.
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(form.leName->text(), QStringLiteral(" Name "));

    form.cbItemRights->setChecked(true);
    // On success validateInput() leaves the caller's text alone, so the return value decides and
    // not an empty reason.
    reason = QStringLiteral("kept");
    EXPECT_TRUE(dialog->validateInput(reason));
    EXPECT_EQ(reason, QStringLiteral("kept"));
    form.btnUpload->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(Upload, titleNamesAnEnvironmentOtherThanProduction)
{
    EXPECT_FALSE(open()->form().labelTitle->text().contains(QStringLiteral("(")));
    // The environment is read by the next dialog built, so the change needs a second open(). The
    // first one above runs with the fake's default, for which the title carries no brackets.
    client->environment = QStringLiteral("staging");
    EXPECT_TRUE(open()->form().labelTitle->text().endsWith(QStringLiteral("Uploading Your Material</span> (staging)")));
}

TEST_F(Upload, tabsShowOnlyWhatTheWorksheetHolds)
{
    // These objects serve only as distinct addresses for the helper's lists. They are declared
    // before the dialogs and so outlive them.
    QObject first;
    QObject second;
    const struct
    {
        bool unknown;
        bool links;
        int tabs;
    } cases[] = {{true, true, 2}, {true, false, 1}, {false, true, 1}, {false, false, 0}};
    for (const auto& [unknown, links, tabs] : cases) {
        // The helper is shared by all rows, so what the row before put in has to go first.
        helper->unknown.clear();
        helper->links.clear();
        if (unknown)
            helper->unknown = {{QStringLiteral("Bild"), &first}};
        if (links)
            helper->links = {{&second, QStringLiteral("https://example.invalid")}};
        const auto dialog = open();
        EXPECT_EQ(dialog->form().tabWidget->count(), tabs);
        // isHidden() tells whether the widget was hidden explicitly. isVisible() would be false in
        // every row, since the dialog is never shown.
        EXPECT_EQ(dialog->form().tabWidget->isHidden(), tabs == 0);
        EXPECT_EQ(dialog->form().tabWidget->indexOf(dialog->form().tabUnkownItems) >= 0, unknown);
        EXPECT_EQ(dialog->form().tabWidget->indexOf(dialog->form().tabLinkUrls) >= 0, links);
    }
}

TEST_F(Upload, unknownItemShowsInTheViewAndHelpOpensItsTopic)
{
    QObject item;
    helper->unknown = {{QStringLiteral("Bild"), &item}};
    helper->questionIcon = true;
    const auto dialog = open();
    QListWidget* list = dialog->form().listUnknownItems;
    ASSERT_EQ(list->count(), 1);
    // Emitting the signal runs the directly connected slots at once, so the helper's record can be
    // read on the next line.
    Q_EMIT list->itemClicked(list->item(0));
    ASSERT_EQ(helper->shown.size(), 1u);
    EXPECT_EQ(helper->shown[0], std::make_pair(static_cast<QObject*>(&item), false));
    EXPECT_GE(list->height(), 96 + 25);

    dialog->form().btnHelp->click();
    EXPECT_EQ(help->topics, std::vector<int>{1670});
    // With the fixture's references gone, the same click and the same signal are repeated. Nothing
    // is expected of them but that the test gets to its end.
    help.reset();
    helper.reset();
    dialog->form().btnHelp->click();
    Q_EMIT list->itemClicked(list->item(0));
}

TEST_F(Upload, cancelledPickKeepsTheCategoryAndGoneClientOnlyLogs)
{
    const auto dialog = open();
    pick(*dialog, s_open);
    const QString text = dialog->form().labelCategoryName->text();
    // The picker is rejected without a choice, so s_open and its label text must stay as they
    // were.
    pick(*dialog, s_locked, false);
    EXPECT_EQ(dialog->getResult().groupId, s_open);
    EXPECT_EQ(dialog->form().labelCategoryName->text(), text);

    client.reset();
    // Starts recording only now, so the single warning counted is the one from the pick without a
    // client. No action is queued for that pick, because no picker is to open.
    LogCapture log;
    dialog->pickCategory();
    EXPECT_EQ(log.warnings().size(), 1u);
    EXPECT_EQ(dialog->getResult().groupId, s_open);
}

// Whether the widget lies inside the scroll area's viewport as it stands.
bool inView(const QScrollArea& area, const QWidget& widget)
{
    const QRect rect(widget.mapTo(area.viewport(), QPoint(0, 0)), widget.size());
    return area.viewport()->rect().contains(rect);
}

// On a common screen the category picker and both consents show without scrolling; on a small one
// the dialog fits the screen, the long texts wrap and whatever is left scrolls up and down, never
// sideways; on a tall one, and on a wide one where a wider form wraps into fewer lines, the whole form
// shows.
TEST_F(Upload, formFitsTheScreenAndScrollsWhatDoesNot)
{
    for (const QSize screen : {QSize(1280, 800), QSize(800, 600), QSize(1920, 1440), QSize(1920, 1080)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + " x " + std::to_string(screen.height()));
        // Set before the dialog is built, because the dialog is to fit itself to the screen it
        // finds.
        const ScopedScreenSize screenSize(screen);
        ASSERT_TRUE(screenSize.isSet());
        const auto dialog = open();
        dialog->show();
        // Qt delivers layout requests as posted events, and handling one can post another, for
        // instance when a new width changes the height of wrapped text. The geometry is read after
        // three rounds.
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        const auto& form = dialog->form();
        const QRect frame = dialog->frameGeometry();
        EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(frame)) << frame.width() << " x " << frame.height();
        const QScrollBar* across = form.scrollArea->horizontalScrollBar();
        // What sticks out of the viewport must be within reach of the scroll bar: content 700 wide
        // in a viewport of 600 needs a maximum of at least 100.
        EXPECT_LE(form.scrollAreaContent->width() - form.scrollArea->viewport()->width(), across->maximum());
        EXPECT_LE(form.scrollAreaContent->height() - form.scrollArea->viewport()->height(),
                  form.scrollArea->verticalScrollBar()->maximum());
        // The rights confirmation wraps instead of widening the form.
        EXPECT_GT(form.labelItemRights->height(), form.labelItemRights->fontMetrics().height() * 3 / 2);
        // Together with the width check above, this means that the content is no wider than the
        // viewport.
        EXPECT_EQ(across->maximum(), 0);
        if (screen.height() >= 1080) {
            EXPECT_EQ(form.scrollArea->verticalScrollBar()->maximum(), 0);
        }
        if (screen.width() >= 1280) {
            const std::initializer_list<const QWidget*> picker = {form.labelCategoryName, form.cbPickCategory,
                                                                  form.checkBoxPublication, form.labelPublication,
                                                                  form.checkBoxTraining, form.labelTraining};
            for (const QWidget* widget : picker)
                EXPECT_TRUE(inView(*form.scrollArea, *widget)) << widget->objectName().toStdString();
        }
    }
}

TEST_F(Upload, clickingTheRightsTextTicksItsBox)
{
    const auto dialog = open();
    const auto& form = dialog->form();
    EXPECT_TRUE(form.labelItemRights->text().startsWith(QStringLiteral("I hereby confirm")));
    // The text stands in a label apart from the box, so the box needs it as its accessible name
    // for a screen reader to announce it.
    EXPECT_EQ(form.cbItemRights->accessibleName(), form.labelItemRights->text());
    QTest::mouseClick(form.labelItemRights, Qt::LeftButton);
    EXPECT_TRUE(form.cbItemRights->isChecked());
    QTest::mouseClick(form.labelItemRights, Qt::LeftButton);
    EXPECT_FALSE(form.cbItemRights->isChecked());
    // The consent texts stay apart from their boxes.
    QTest::mouseClick(form.labelTraining, Qt::LeftButton);
    EXPECT_FALSE(form.checkBoxTraining->isChecked());
}

TEST(CategoryPathEllipsis, cutsInTheMiddleToFit)
{
    const QString path = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
    // The table below relies on this length. At an advance of 190 a character takes 4.75 on
    // average, so the 20 characters kept, 10 + ellipsis + 9, come to about 95 and fit the width of
    // 100.
    ASSERT_EQ(path.size(), 40);
    // A path no wider than the space stays whole, and so does one with an advance of 0. With no
    // space at all only the ellipsis is left.
    const struct
    {
        int width;
        double advance;
        QString shown;
    } cases[] = {
        {100, 2 * 95.0, path.left(10) + QChar(0x2026) + path.right(9)},
        {100, 95.0, path},
        {100, 50.0, path},
        {100, 0.0, path},
        {0, 300.0, QString(QChar(0x2026))},
    };
    for (const auto& [width, advance, shown] : cases)
        EXPECT_EQ(elideCategoryPath(path, width, advance), shown) << width << " " << advance;
    EXPECT_EQ(elideCategoryPath(path, 100, 190.0).size(), 20);
}

TEST(CategoryPathEllipsis, neverSplitsASurrogatePair)
{
    // Four bytes in UTF-8, which QString stores as two UTF-16 units, a high surrogate followed by
    // a low one. Cutting between them would leave half a character.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x9A");
    // Shifting the start from 8 to 11 moves the pairs against the cut, so that it meets both
    // halves. The lengths come to 40, 40, 42 and 42 units.
    for (int offset = 0; offset < 4; ++offset) {
        const QString path = QString(8 + offset, QLatin1Char('a')) + emoji + emoji + QString(20, QLatin1Char('b')) +
                             emoji + QString(6 - offset % 2, QLatin1Char('c'));
        // From an advance equal to the width, where nothing has to go, up to 394, almost four
        // times as much, so the cut moves through the whole path.
        for (double advance = 100; advance < 400; advance += 7) {
            const QString shown = elideCategoryPath(path, 100, advance);
            for (int i = 0; i < shown.size(); ++i) {
                if (shown.at(i).isHighSurrogate()) {
                    // An ASSERT, since at(i + 1) below may not be called past the end.
                    ASSERT_LT(i + 1, shown.size()) << shown.toStdString();
                    EXPECT_TRUE(shown.at(i + 1).isLowSurrogate()) << shown.toStdString();
                } else if (shown.at(i).isLowSurrogate()) {
                    ASSERT_GT(i, 0) << shown.toStdString();
                    EXPECT_TRUE(shown.at(i - 1).isHighSurrogate()) << shown.toStdString();
                }
            }
        }
    }
}

struct Picker : ::testing::Test
{
    Picker()
    {
        // The titles are given out of order, so that a sorted list in the picker cannot come from
        // the order of insertion.
        client->groupList = uploadCatalogue();
        client->documentList = {fakeDocument(1, QStringLiteral("Zebra")), fakeDocument(2, QStringLiteral("Affe")),
                                fakeDocument(3, QStringLiteral("Maus"))};
    }

    // Reads the rows from top to bottom, so comparing the result also checks the sorting.
    QStringList names(const GroupPickerDialog& picker) const
    {
        QStringList shown;
        for (int row = 0; row < picker.form().listZadozudevNames->count(); ++row)
            shown << picker.form().listZadozudevNames->item(row)->text();
        return shown;
    }

    std::shared_ptr<FakeMarketplaceAL> client = std::make_shared<FakeMarketplaceAL>();
};

TEST_F(Picker, withoutPreselectionNothingIsChosen)
{
    GroupPickerDialog picker(client, 0, nullptr);
    // Group 0 stands for no choice, both as the preselection passed in and as the answer. It must
    // not set off a search either.
    EXPECT_EQ(picker.selectedGroup(), 0u);
    EXPECT_FALSE(picker.form().btnOk->isEnabled());
    EXPECT_TRUE(names(picker).isEmpty());
    EXPECT_TRUE(client->callsOf(QStringLiteral("requestSearch")).empty());
}

TEST_F(Picker, preselectedOpenCategoryListsTheCurrentTitlesSorted)
{
    GroupPickerDialog picker(client, s_open, nullptr);
    EXPECT_EQ(picker.selectedGroup(), s_open);
    EXPECT_TRUE(picker.isMiscGroupSelected());
    EXPECT_TRUE(picker.form().btnOk->isEnabled());
    EXPECT_EQ(names(picker), (QStringList{QStringLiteral("Affe"), QStringLiteral("Maus"), QStringLiteral("Zebra")}));
}

TEST_F(Picker, lockedCategoryIsSearchedButCannotBeChosen)
{
    GroupPickerDialog picker(client, s_open, nullptr);
    // Set after the picker is built, so it affects only the search for the locked category.
    client->searchAnswer = false;
    picker.form().treeGroups->selectGroup(s_locked, true);
    picker.onGroupChanged(s_locked);
    const auto searches = client->callsOf(QStringLiteral("requestSearch"));
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(searches[0], (QStringList{QString(), QStringLiteral("0"), QStringLiteral("0"), QString::number(s_locked)}));
    EXPECT_TRUE(names(picker).isEmpty());
    EXPECT_FALSE(picker.form().btnOk->isEnabled());
    // A locked category reads the same as none at all, even though it is the one selected in the
    // tree.
    EXPECT_EQ(picker.selectedGroup(), 0u);
    // A later change of the documents must not bring up titles while the search for this category
    // has been refused.
    client->emitDocumentsChanged();
    EXPECT_TRUE(names(picker).isEmpty());
}

TEST_F(Picker, busyIndicatorSitsCentredOverTheNames)
{
    // Set before the picker exists, so the indicator has to follow the client's state without
    // waiting for a notification.
    client->busy = true;
    GroupPickerDialog picker(client, 0, nullptr);
    EXPECT_FALSE(picker.busyIndicator()->isHidden());
    picker.form().listZadozudevNames->resize(300, 200);
    client->emitBusyChanged(true);
    // Centred in a list of 300 x 200: (300 - 64) / 2 = 118 and (200 - 64) / 2 = 68. The
    // notification after the resize is what the new position is checked against.
    EXPECT_EQ(picker.busyIndicator()->geometry(), QRect(118, 68, 64, 64));
    client->emitBusyChanged(false);
    EXPECT_TRUE(picker.busyIndicator()->isHidden());
}

TEST_F(Picker, notificationsStopWithThePicker)
{
    {
        GroupPickerDialog picker(client, s_open, nullptr);
    }
    // Once the picker is gone no slot may be left on the client, or the notification below would
    // still be delivered.
    EXPECT_EQ(client->busySlots(), 0u);
    client->emitDocumentsChanged();
}

} // namespace
} // namespace JXV::marketplace::ui
