/*
 * Tests FindReplaceDialog against a fake controller that works on one string, with message
 * callbacks that store their arguments instead of showing boxes. Typed text reaches the controller
 * after a delay; the tests then compare the recorded calls with the counter label, the button
 * states and the stored messages. The delay is a static shared by all dialogs, so the fixture
 * shortens it before creating its dialog and restores it afterwards. Tests that need a finished
 * search go through typeSearch, which waits for the controller to receive the text.
 */
#include "VistrelTestSupport.h"

#include <Vistrel/FindReplaceDialog.h>
#include <Vistrel/impl/FindReplaceDialogForm.h>

#include <Hostwork/ITextFindAndReplaceController.h>

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace JXV::uibase {
namespace {

// Counts the occurrences of the search text in one string; records every call.
class FakeController : public Hostwork::ITextFindAndReplaceController
{
public:
    // Holds "cat" three times, "hat" and "bat" once each; the expected counts in the tests derive
    // from this.
    QString document = QStringLiteral("cat hat cat bat cat");
    QString searched;
    // Search text and whole-words flag of each find() call. The flag is recorded but does not
    // affect resultCount().
    std::vector<std::pair<QString, bool>> finds;
    int findNextCalls = 0;
    // Return value of findNext(): true tells the dialog that the search has passed the end and
    // started again at the top. wrapOnReplace does the same for replaceCurrent().
    bool wrapOnNext = false;
    bool wrapOnReplace = false;
    // Filled by replaceCurrent() and replaceAll() alike.
    std::vector<QString> replacedWith;

    void find(const QString& text, bool wholeWordsOnly) override
    {
        finds.emplace_back(text, wholeWordsOnly);
        searched = text;
    }
    bool findNext() override
    {
        ++findNextCalls;
        return wrapOnNext;
    }
    // The empty check is needed because QString::count() also finds an empty string between
    // characters, which would give a count above zero.
    int resultCount() override { return searched.isEmpty() ? 0 : document.count(searched); }
    bool replaceCurrent(const QString& replacement) override
    {
        replacedWith.push_back(replacement);
        return wrapOnReplace;
    }
    void replaceAll(const QString& replacement) override
    {
        replacedWith.push_back(replacement);
        // Replaces only the first occurrence, so the count reported must be the one taken before.
        const int at = document.indexOf(searched);
        // indexOf() gives -1 if the text does not occur, and the document then stays unchanged.
        if (at >= 0)
            document.replace(at, searched.size(), replacement);
    }
};

// One call of a message callback, with the arguments the dialog passed.
struct Message
{
    QWidget* parent;
    QString title;
    QString text;
};

class FindReplaceDialogTest : public ::testing::Test
{
protected:
    FindReplaceDialogTest()
    {
        // Set before the dialog is created, so that it never works with the long delay.
        FindReplaceDialog::SEARCH_UPDATE_DELAY_MS = 40;
        m_dialog = std::make_unique<FindReplaceDialog>(
            m_controller, [this](QWidget* parent, const QString& title, const QString& text) { m_ends.push_back({parent, title, text}); },
            [this](QWidget* parent, const QString& title, const QString& text) { m_replaced.push_back({parent, title, text}); },
            nullptr);
        m_dialog->show();
    }
    // Puts the static back to 500 ms, since it outlives this fixture.
    ~FindReplaceDialogTest() override { FindReplaceDialog::SEARCH_UPDATE_DELAY_MS = 500; }

    const FindReplaceDialogForm& form() const { return m_dialog->form(); }

    // Sends one key event per character, then waits until the latest find() carries the field's
    // full text. The 60 seconds are an upper limit for slow machines; the wait ends as soon as the
    // condition holds.
    void typeSearch(const QString& text)
    {
        QTest::keyClicks(form().lineEditSearch, text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !m_controller->finds.empty() && m_controller->finds.back().first == form().lineEditSearch->text(); }, 60000));
    }

    // Members are destroyed in reverse order, so the dialog, declared last, goes before the
    // message lists its callbacks write to.
    std::shared_ptr<FakeController> m_controller = std::make_shared<FakeController>();
    std::vector<Message> m_ends;
    std::vector<Message> m_replaced;
    std::unique_ptr<FindReplaceDialog> m_dialog;
};

TEST_F(FindReplaceDialogTest, NewDialogHasAnEmptyCounterAndDisabledButtons)
{
    EXPECT_EQ(m_dialog->objectName(), QStringLiteral("FindReplaceDialogForm"));
    EXPECT_TRUE(form().labelCounter->text().isEmpty());
    EXPECT_FALSE(form().btnReplace->isEnabled());
    EXPECT_FALSE(form().btnReplaceAll->isEnabled());
    EXPECT_FALSE(form().btnFindNext->isEnabled());
    EXPECT_TRUE(form().btnFindNext->isDefault());
    EXPECT_TRUE(m_controller->finds.empty());
    EXPECT_FALSE(m_dialog->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(m_dialog->windowModality(), Qt::NonModal);
}

TEST_F(FindReplaceDialogTest, QuickTypingSearchesOnceAndClearingSearchesForNothing)
{
    typeSearch(QStringLiteral("cat"));
    // Waits 120 ms, three times the delay, so that a surplus search would have shown up before the
    // calls are counted. Three keystrokes must give one find().
    QTest::qWait(3 * FindReplaceDialog::SEARCH_UPDATE_DELAY_MS);
    ASSERT_EQ(m_controller->finds.size(), 1u);
    EXPECT_EQ(m_controller->finds[0], std::make_pair(QStringLiteral("cat"), false));
    EXPECT_EQ(form().labelCounter->text(), QStringLiteral("3 occurrence(s) found in the worksheet."));
    EXPECT_TRUE(form().btnReplace->isEnabled());
    EXPECT_TRUE(form().btnReplaceAll->isEnabled());

    form().lineEditSearch->clear();
    // Clearing the field is also passed on, as a find() with empty text, so the controller can
    // drop its earlier results.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_controller->finds.size() == 2; }, 60000));
    EXPECT_TRUE(m_controller->finds[1].first.isEmpty());
    EXPECT_TRUE(form().labelCounter->text().isEmpty());
    EXPECT_FALSE(form().btnFindNext->isEnabled());
    EXPECT_FALSE(form().btnReplaceAll->isEnabled());

    // The whole-words box searches at once.
    form().lineEditSearch->setText(QStringLiteral("hat"));
    form().ckbxWholeWords->click();
    // No events are processed between setText() and this check, so the delayed search cannot have
    // run and the third call comes from the click.
    ASSERT_EQ(m_controller->finds.size(), 3u);
    EXPECT_EQ(m_controller->finds[2], std::make_pair(QStringLiteral("hat"), true));
}

TEST_F(FindReplaceDialogTest, NoResultsKeepFindNextButNotReplace)
{
    // "dog" does not occur in the document. Find Next depends on there being search text, the
    // replace buttons on there being results.
    typeSearch(QStringLiteral("dog"));
    EXPECT_EQ(form().labelCounter->text(), QStringLiteral("0 occurrence(s) found in the worksheet."));
    EXPECT_TRUE(form().btnFindNext->isEnabled());
    EXPECT_FALSE(form().btnReplace->isEnabled());
    EXPECT_FALSE(form().btnReplaceAll->isEnabled());
}

TEST_F(FindReplaceDialogTest, ReplaceAllReportsTheCountTakenBefore)
{
    typeSearch(QStringLiteral("cat"));
    // The "%1" must survive as plain text. Filling the message with chained arg() calls would put
    // the count into it and give "3 dog".
    form().lineEditReplace->setText(QStringLiteral("%1 dog"));
    form().btnReplaceAll->click();
    ASSERT_EQ(m_replaced.size(), 1u);
    EXPECT_EQ(m_replaced[0].parent, m_dialog.get());
    EXPECT_EQ(m_replaced[0].title, QStringLiteral("Replaced all"));
    EXPECT_EQ(m_replaced[0].text, QStringLiteral("\"cat\" was replaced by \"%1 dog\" at 3 location(s)."));
    // The fake has replaced one of the three, so the counter now shows 2 while the message above
    // keeps the earlier 3. This proves that the dialog counts again after replacing.
    EXPECT_EQ(form().labelCounter->text(), QStringLiteral("2 occurrence(s) found in the worksheet."));
}

TEST_F(FindReplaceDialogTest, ReturnFindsNextOnlyWithoutModifiersAndWithText)
{
    QTest::keyClick(m_dialog.get(), Qt::Key_Return);
    EXPECT_EQ(m_controller->findNextCalls, 0) << "empty search text";

    typeSearch(QStringLiteral("cat"));
    // Find Next is also the default button, so a Return handled both by the dialog and by that
    // button would count twice; one call is expected.
    QTest::keyClick(form().lineEditSearch, Qt::Key_Return);
    EXPECT_EQ(m_controller->findNextCalls, 1);
    // Key_Enter is the keypad key, which Qt reports separately from Key_Return.
    QTest::keyClick(form().lineEditSearch, Qt::Key_Enter);
    EXPECT_EQ(m_controller->findNextCalls, 2);

    // Shift+Return goes to the dialog's standard handling, which leaves a modified Return alone.
    QTest::keyClick(form().lineEditSearch, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(m_controller->findNextCalls, 2);
}

TEST_F(FindReplaceDialogTest, EndOfWorksheetIsReportedOncePerWrap)
{
    typeSearch(QStringLiteral("cat"));
    m_controller->wrapOnNext = true;
    form().btnFindNext->click();
    ASSERT_EQ(m_ends.size(), 1u);
    EXPECT_EQ(m_ends[0].title, QStringLiteral("End of worksheet"));
    EXPECT_EQ(m_ends[0].text, QStringLiteral("End of worksheet. Search starts again at the top."));

    // Without a wrap the list must not grow, so the earlier message is not repeated.
    m_controller->wrapOnNext = false;
    form().btnFindNext->click();
    EXPECT_EQ(m_ends.size(), 1u);

    // Replacing can pass the end too and must report it through the same callback, which brings
    // the total to 2.
    m_controller->wrapOnReplace = true;
    form().lineEditReplace->setText(QStringLiteral("cow"));
    form().btnReplace->click();
    EXPECT_EQ(m_ends.size(), 2u);
    EXPECT_EQ(m_controller->replacedWith.back(), QStringLiteral("cow"));
}

TEST_F(FindReplaceDialogTest, HugeSearchTextIsHandedOn)
{
    const QString huge(100000, QLatin1Char('q'));
    form().lineEditSearch->setText(huge);
    // Called directly, so the test does not depend on the typing delay.
    m_dialog->doSearch();
    ASSERT_FALSE(m_controller->finds.empty());
    // Compared with the field and not with 100000, because a QLineEdit cuts text at its maximum
    // length, 32767 by default.
    EXPECT_EQ(m_controller->finds.back().first.size(), form().lineEditSearch->text().size());
    EXPECT_EQ(form().labelCounter->text(), QStringLiteral("0 occurrence(s) found in the worksheet."));
}

// The test screen (800 x 600) is too narrow for the dialog's preferred width: at the width it gets,
// the wrapped hint needs more lines, and shows all of them.
TEST_F(FindReplaceDialogTest, TheHintShowsAllItsLinesWhenTheScreenNarrowsTheDialog)
{
    test::runOneTurn();
    // Precondition: at its preferred width the dialog would not put the wrapped hint under
    // pressure, and the checks below would prove nothing.
    ASSERT_LT(m_dialog->width(), m_dialog->sizeHint().width());
    const QLabel* hint = form().labelHint;
    // heightForWidth() gives the height the wrapped text needs at the width the label really has.
    EXPECT_GE(hint->height(), hint->heightForWidth(hint->width()));
    // A label can be tall enough and still run past the dialog's edge, so its position is checked
    // as well.
    EXPECT_TRUE(m_dialog->rect().contains(hint->geometry()));
}

} // namespace
} // namespace JXV::uibase
