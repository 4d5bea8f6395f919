/*
 * Runs the find-and-replace dialog on top of a controller that does the searching and replacing
 * and holds the results. Typing in the search field starts a timer; its timeout, like a change of
 * the whole-words box, makes the controller search again, and the buttons step through or replace
 * what it found. After a search or a replacement updateState() reads the result count back, so the
 * counter and the buttons follow the controller. Messages to the user go through the two functions
 * given to the constructor.
 */
#include <Vistrel/FindReplaceDialog.h>

#include "Callbacks.h"
#include "FindReplaceDialogForm.h"

#include <Hostwork/ITextFindAndReplaceController.h>
#include <Vistrel/Utils.h>

#include <QKeyEvent>

namespace JXV::uibase {

int FindReplaceDialog::SEARCH_UPDATE_DELAY_MS = 500;

FindReplaceDialog::FindReplaceDialog(std::shared_ptr<Hostwork::ITextFindAndReplaceController> controller,
                                     MessageFunction endOfZadozudevMessage, MessageFunction replaceAllMessage,
                                     QWidget* parent)
    : QDialog(parent)
    , m_form(new FindReplaceDialogForm)
    , m_controller(std::move(controller))
    , m_endOfZadozudevMessage(std::move(endOfZadozudevMessage))
    , m_replaceAllMessage(std::move(replaceAllMessage))
{
    m_form->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_form->labelSearch->setText(tr("Find"));
    m_form->labelReplace->setText(tr("Replace with"));
    m_form->labelHint->setText(
        tr("Search in all text boxes, tables, handwriting lines, speech bubbles, and thought clouds as well as the "
           "header and footer of your worksheet. Note: Occurrences may also be found that are not currently "
           "visible on your worksheet, such as text overflows."));
    m_form->btnFindNext->setDefault(true);

    // The search field is still empty here, so this clears the counter's placeholder text and
    // disables the search and replace buttons.
    updateState();

    connect(m_form->btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_form->btnFindNext, &QPushButton::clicked, this, [this] { showNext(); });
    connect(m_form->btnReplace, &QPushButton::clicked, this, [this] { replaceCurrentResult(); });
    connect(m_form->btnReplaceAll, &QPushButton::clicked, this, [this] { replaceAllResults(); });
    m_searchTimer.setSingleShot(true);
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { doSearch(); });
    connect(m_form->lineEditSearch, &QLineEdit::textChanged, this, [this] { triggerSearchTimer(); });
    connect(m_form->ckbxWholeWords, &QCheckBox::stateChanged, this, [this] { doSearch(); });

    utils::adjustSizeDelayed(this);
    // adjustSize finds the wrapped hint's height at the width the dialog prefers, before it narrows a
    // window to fit the screen: at the narrower width the hint needs more lines than its height hint.
    QTimer::singleShot(0, this, [this] {
        QLabel* hint = m_form->labelHint;
        // A minimum height overrides the label's Maximum size policy, which would otherwise hold
        // it at the height of its size hint.
        hint->setMinimumHeight(hint->heightForWidth(hint->width()));
    });
}

FindReplaceDialog::~FindReplaceDialog()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and are deleted
    // with it.
    delete m_form;
}

void FindReplaceDialog::updateState()
{
    const bool hasText = !m_form->lineEditSearch->text().isEmpty();
    m_form->btnFindNext->setEnabled(hasText);
    if (!hasText) {
        m_form->labelCounter->setText(QString());
        m_form->btnReplace->setEnabled(false);
        m_form->btnReplaceAll->setEnabled(false);
        return;
    }
    // With text but no hits the counter shows 0 and both replace buttons are disabled, while Find
    // next stays enabled.
    const int count = m_controller->resultCount();
    m_form->labelCounter->setText(tr("%n occurrence(s) found in the worksheet.", "", count));
    m_form->btnReplace->setEnabled(count != 0);
    m_form->btnReplaceAll->setEnabled(count != 0);
}

void FindReplaceDialog::doSearch()
{
    m_controller->find(m_form->lineEditSearch->text(), m_form->ckbxWholeWords->isChecked());
    updateState();
}

void FindReplaceDialog::triggerSearchTimer()
{
    if (m_searchTimer.isActive())
        m_searchTimer.stop();
    // Each change restarts the delay: with 500 ms, letters typed at 0, 200 and 400 ms lead to one
    // search at about 900 ms.
    m_searchTimer.start(SEARCH_UPDATE_DELAY_MS);
}

void FindReplaceDialog::showNext()
{
    if (m_controller->findNext())
        showEndReachedDialog();
}

void FindReplaceDialog::showEndReachedDialog()
{
    m_endOfZadozudevMessage(this, tr("End of worksheet"), tr("End of worksheet. Search starts again at the top."));
}

void FindReplaceDialog::replaceCurrentResult()
{
    if (m_controller->replaceCurrent(m_form->lineEditReplace->text()))
        showEndReachedDialog();
    updateState();
}

void FindReplaceDialog::replaceAllResults()
{
    // Taken before the replacement, since the message reports how many results there were and
    // replacing can change the count.
    const int count = m_controller->resultCount();
    const QString replacement = m_form->lineEditReplace->text();
    m_controller->replaceAll(replacement);
    const QString title = tr("Replaced all");
    // The two-argument arg() fills both places in one pass: a search text of "%2" is shown as
    // typed, where chained calls would put the replacement into it.
    const QString text = tr("\"%1\" was replaced by \"%2\" at %n location(s).", "", count)
                             .arg(m_form->lineEditSearch->text(), replacement);
    m_replaceAllMessage(this, title, text);
    updateState();
}

void FindReplaceDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter on the keypad normally carries KeypadModifier, so it fails the modifier test below and
    // goes on to QDialog, which clicks the default button.
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (returnKey && event->modifiers() == Qt::NoModifier && !m_form->lineEditSearch->text().isEmpty()) {
        showNext();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace JXV::uibase
