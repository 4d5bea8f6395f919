/*
 * Lets the user pick a marketplace category in a tree while a list beside it shows the names of
 * the worksheets found there. The constructor fills the tree from the client, applies the initial
 * category and subscribes to the tree's and the client's signals. A click or key press in the tree
 * reaches onGroupChanged, which asks the client for a search; results come back through the
 * documents signal to onDocumentsChanged. The OK button follows the tree's selection, and callers
 * read the choice live from the tree through selectedGroup().
 */
#include "GroupPickerDialog.h"

#include "DialogSupport.h"


#include <Agora/IMarketplaceAL.h>
#include <Bazaro/GroupTreeWidget.h>
#include <Content/IZadozudevContent.h>
#include <Core/BaseException.h>
#include <Vistrel/Utils.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QVBoxLayout>

namespace JXV::marketplace::ui {

namespace {

// The category tree beside the worksheets of the chosen category, with OK and Cancel below.
void addContentArea(GroupPickerDialogForm& form, QDialog* dialog)
{
    // The widgets created in this function hang below the dialog, so Qt deletes them with it; the
    // form only keeps plain pointers.
    form.contentArea = new QWidget(dialog);
    form.contentArea->setObjectName(QStringLiteral("contentArea"));
    auto* gridLayout = new QGridLayout(form.contentArea);
    gridLayout->setHorizontalSpacing(12);
    gridLayout->setVerticalSpacing(8);
    // The left margin keeps the layout's default, the other three are fixed.
    gridLayout->setContentsMargins(gridLayout->contentsMargins().left(), 15, 10, 12);
    form.label_4 = new QLabel(form.contentArea);
    form.label_4->setObjectName(QStringLiteral("label_4"));
    uibase::utils::applyBoldFont(form.label_4);
    gridLayout->addWidget(form.label_4, 0, 0);
    form.label_5 = new QLabel(form.contentArea);
    form.label_5->setObjectName(QStringLiteral("label_5"));
    uibase::utils::applyBoldFont(form.label_5);
    gridLayout->addWidget(form.label_5, 0, 1);
    form.treeGroups = new GroupTreeWidget(form.contentArea);
    form.treeGroups->setObjectName(QStringLiteral("treeGroups"));
    form.treeGroups->setColumnCount(1);
    form.treeGroups->headerItem()->setText(0, QCoreApplication::translate("GroupPickerDialogForm", "Category"));
    form.treeGroups->header()->setVisible(false);
    // The tree spans rows 1 to 3, beside the hint in row 1 and the list in row 3; the buttons then
    // take row 4 across both columns.
    gridLayout->addWidget(form.treeGroups, 1, 0, 3, 1);
    form.label = new QLabel(form.contentArea);
    form.label->setObjectName(QStringLiteral("label"));
    form.label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    form.label->setWordWrap(true);
    gridLayout->addWidget(form.label, 1, 1);
    form.listZadozudevNames = new QListWidget(form.contentArea);
    form.listZadozudevNames->setObjectName(QStringLiteral("listZadozudevNames"));
    form.listZadozudevNames->setStyleSheet(QStringLiteral("background-color: transparent;"));
    // The rows are for reading only: the choice is made in the tree, so nothing here may look
    // selected.
    form.listZadozudevNames->setSelectionMode(QAbstractItemView::NoSelection);
    // Names are kept sorted by the widget, whatever order the documents arrive in.
    form.listZadozudevNames->setSortingEnabled(true);
    gridLayout->addWidget(form.listZadozudevNames, 3, 1);
    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(6);
    horizontalLayout->addStretch();
    form.btnOk = new QPushButton(form.contentArea);
    form.btnOk->setObjectName(QStringLiteral("btnOk"));
    horizontalLayout->addWidget(form.btnOk);
    form.btnCancel = new QPushButton(form.contentArea);
    form.btnCancel->setObjectName(QStringLiteral("btnCancel"));
    horizontalLayout->addWidget(form.btnCancel);
    gridLayout->addLayout(horizontalLayout, 4, 0, 1, 2);
}

} // namespace

void GroupPickerDialogForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("GroupPickerDialogForm"));
    dialog->resize(777, 468);
    auto* verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    const DialogTopBar top = dialogTopBar(dialog, "labelDialogTitle", 10);
    topBar = top.bar;
    titleBarIcon = top.icon;
    labelDialogTitle = top.title;
    labelSurveySubTitle = top.subtitle;
    verticalLayout->addWidget(topBar);

    auto* line = new QFrame(dialog);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(line);

    addContentArea(*this, dialog);
    verticalLayout->addWidget(contentArea);

    // Must follow the creation of the top bar and the content area, because retranslateUi
    // dereferences their labels and buttons.
    retranslateUi(dialog);
    QObject::connect(btnOk, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(btnCancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void GroupPickerDialogForm::retranslateUi(QDialog* dialog)
{
    // The context string has to match the one the translations are filed under; addContentArea
    // uses the same one for the tree header.
    const auto tr = [](const char* text) { return QCoreApplication::translate("GroupPickerDialogForm", text); };
    dialog->setWindowTitle(tr("Marketplace"));
    labelDialogTitle->setText(tr("Pick a Category for your Zadozudev"));
    labelSurveySubTitle->setText(tr("Pick the marketplace category your worksheet will show up. The sample names on "
                                    "the right help you to find the best fit."));
    label_4->setText(tr("Choose your Category here:"));
    label_5->setText(tr("Zadozudevs in this Category:"));
    // The <br> tags make QLabel's automatic format detection treat this text as rich text.
    label->setText(tr("Here is the list of worksheets available in this category so far. By checking this list you "
                      "can see whether your worksheets fits in there.<br><br>Try keeping to this naming scheme for "
                      "your own worksheet:"));
    btnOk->setText(tr("Ok"));
    btnCancel->setText(tr("Cancel"));
}

GroupPickerDialog::GroupPickerDialog(std::shared_ptr<IMarketplaceAL> serverClient, unsigned long groupId,
                                     QWidget* parent)
    : QDialog(parent)
    , m_serverClient(serverClient)
    , m_form(std::make_unique<GroupPickerDialogForm>())
{
    m_form->setupUi(this);
    m_form->titleBarIcon->setPixmap(QIcon(QStringLiteral(":/icons/common/folder_blue_32px.png")).pixmap(32, 32));
    GroupTreeWidget* tree = m_form->treeGroups;
    // With no application memory the tree neither restores a remembered category nor stores one,
    // so the initial selection depends on groupId alone.
    tree->initialize(nullptr, serverClient);
    if (serverClient)
        tree->setGroups(serverClient->groups());
    // This signal fires for clicks and key presses only, so the selectGroup call below does not
    // start a search.
    m_userSelection = tree->connectGroupTreeUserSelectionChangedSignal(
        [this](unsigned long id, const QString&) { onGroupChanged(id); });
    // Zero means no initial category. An id that is not in the tree leaves nothing selected, and
    // OK stays disabled.
    if (groupId != 0) {
        tree->selectGroup(groupId, false);
        tree->resizeColumnToContents(0);
    }
    if (serverClient) {
        // Shows what the client already holds, since preselecting requests nothing. It has to come
        // after selectGroup: without a selected, unlocked category the list stays empty.
        onDocumentsChanged(serverClient->documents());
        m_documentsChanged =
            serverClient->connectDocumentsChangedSignal([this](const Documents& documents) { onDocumentsChanged(documents); });
    }

    m_busyIndicator = new QLabel(m_form->listZadozudevNames);
    m_busyIndicator->setFixedSize(64, 64);
    m_busyMovie = new QMovie(QStringLiteral(":/icons/common/busy-indicator.gif"), QByteArray(), this);
    m_busyMovie->setScaledSize(QSize(64, 64));
    m_busyIndicator->setMovie(m_busyMovie);
    m_busyIndicator->hide();
    // The label and the movie must exist before this call and the subscription below, because
    // setBusyIndicatorVisible dereferences both.
    setBusyIndicatorVisible(serverClient && serverClient->isBusy());
    if (serverClient)
        m_busyChanged = serverClient->connectBusyChangedSignal([this](bool busy) { setBusyIndicatorVisible(busy); });

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    uibase::utils::scaleWidgetFontSize(m_form->labelDialogTitle, 2.0f);
    updateUiStatus();
}

GroupPickerDialog::~GroupPickerDialog()
{
    // The callbacks capture this, so they are cut before the dialog's members and child widgets
    // are destroyed.
    m_userSelection.disconnect();
    m_documentsChanged.disconnect();
    m_busyChanged.disconnect();
}

// A locked category gives 0, the same as no selection.
unsigned long GroupPickerDialog::selectedGroup() const
{
    return isLeafGroupSelected() ? m_form->treeGroups->selectedGroupId() : 0;
}

// Tests for an id other than 0 on an item that is not locked. The number of children is not
// consulted, so an unlocked category with subcategories passes too.
bool GroupPickerDialog::isLeafGroupSelected() const
{
    return m_form->treeGroups->selectedGroupId() != 0 && !m_form->treeGroups->isLockedGroupSelected();
}

bool GroupPickerDialog::isMiscGroupSelected() const
{
    return m_form->treeGroups->isMiscGroupSelected();
}

QString GroupPickerDialog::fullGroupSelectionPath() const
{
    return m_form->treeGroups->fullGroupSelectionPath();
}

void GroupPickerDialog::onGroupChanged(unsigned long id)
{
    // The lock keeps the client alive until this call has finished.
    const auto client = m_serverClient.lock();
    if (!client) {
        JXV_WARN("The marketplace client is gone: the category's worksheets cannot be listed.");
        return;
    }
    // If the client declines the search, the list is refilled at once from its current documents;
    // otherwise the update arrives through the documents signal.
    if (!client->requestSearch(QString(), false, SortMode::Alphabetically, id))
        onDocumentsChanged(client->documents());
    updateUiStatus();
}

void GroupPickerDialog::onDocumentsChanged(const Documents& documents)
{
    // Clearing comes before the check, so that moving to a locked category empties the list
    // instead of leaving the previous names.
    m_form->listZadozudevNames->clear();
    if (!isLeafGroupSelected())
        return;
    for (const auto& document : documents) {
        // Null entries are skipped, so the list can hold fewer rows than there are documents.
        if (document)
            m_form->listZadozudevNames->addItem(document->getName());
    }
}

void GroupPickerDialog::setBusyIndicatorVisible(bool visible)
{
    QListWidget* list = m_form->listZadozudevNames;
    if (visible) {
        // Centres the label using the list's size at the time of the call: a list of 400 by 300
        // puts the 64-pixel square at (168, 118).
        m_busyIndicator->move((list->width() - m_busyIndicator->width()) / 2,
                              (list->height() - m_busyIndicator->height()) / 2);
        m_busyMovie->start();
    } else {
        m_busyMovie->stop();
    }
    m_busyIndicator->setVisible(visible);
}

void GroupPickerDialog::updateUiStatus()
{
    m_form->btnOk->setEnabled(isLeafGroupSelected());
}

} // namespace JXV::marketplace::ui
