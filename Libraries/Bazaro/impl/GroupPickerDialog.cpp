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

void GroupPickerDialogForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("GroupPickerDialogForm"));
    dialog->resize(777, 468);
    auto* verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    topBar = new QWidget(dialog);
    topBar->setObjectName(QStringLiteral("topBar"));
    applyWhiteBackground(topBar);
    topBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* gridLayout_3 = new QGridLayout(topBar);
    gridLayout_3->setHorizontalSpacing(10);
    titleBarIcon = new QLabel(topBar);
    titleBarIcon->setObjectName(QStringLiteral("titleBarIcon"));
    titleBarIcon->setFixedSize(32, 32);
    titleBarIcon->setScaledContents(false);
    gridLayout_3->addWidget(titleBarIcon, 0, 0, 2, 1);
    labelDialogTitle = new QLabel(topBar);
    labelDialogTitle->setObjectName(QStringLiteral("labelDialogTitle"));
    uibase::utils::applyBoldFont(labelDialogTitle);
    labelDialogTitle->setWordWrap(false);
    gridLayout_3->addWidget(labelDialogTitle, 0, 1);
    labelSurveySubTitle = new QLabel(topBar);
    labelSurveySubTitle->setObjectName(QStringLiteral("labelSurveySubTitle"));
    labelSurveySubTitle->setWordWrap(true);
    gridLayout_3->addWidget(labelSurveySubTitle, 1, 1);
    verticalLayout->addWidget(topBar);

    auto* line = new QFrame(dialog);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout->addWidget(line);

    contentArea = new QWidget(dialog);
    contentArea->setObjectName(QStringLiteral("contentArea"));
    auto* gridLayout = new QGridLayout(contentArea);
    gridLayout->setHorizontalSpacing(12);
    gridLayout->setVerticalSpacing(8);
    gridLayout->setContentsMargins(gridLayout->contentsMargins().left(), 15, 10, 12);
    label_4 = new QLabel(contentArea);
    label_4->setObjectName(QStringLiteral("label_4"));
    uibase::utils::applyBoldFont(label_4);
    gridLayout->addWidget(label_4, 0, 0);
    label_5 = new QLabel(contentArea);
    label_5->setObjectName(QStringLiteral("label_5"));
    uibase::utils::applyBoldFont(label_5);
    gridLayout->addWidget(label_5, 0, 1);
    treeGroups = new GroupTreeWidget(contentArea);
    treeGroups->setObjectName(QStringLiteral("treeGroups"));
    treeGroups->setColumnCount(1);
    treeGroups->headerItem()->setText(0, QCoreApplication::translate("GroupPickerDialogForm", "Category"));
    treeGroups->header()->setVisible(false);
    gridLayout->addWidget(treeGroups, 1, 0, 3, 1);
    label = new QLabel(contentArea);
    label->setObjectName(QStringLiteral("label"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    gridLayout->addWidget(label, 1, 1);
    listZadozudevNames = new QListWidget(contentArea);
    listZadozudevNames->setObjectName(QStringLiteral("listZadozudevNames"));
    listZadozudevNames->setStyleSheet(QStringLiteral("background-color: transparent;"));
    listZadozudevNames->setSelectionMode(QAbstractItemView::NoSelection);
    listZadozudevNames->setSortingEnabled(true);
    gridLayout->addWidget(listZadozudevNames, 3, 1);
    auto* horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(6);
    horizontalLayout->addStretch();
    btnOk = new QPushButton(contentArea);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    horizontalLayout->addWidget(btnOk);
    btnCancel = new QPushButton(contentArea);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    horizontalLayout->addWidget(btnCancel);
    gridLayout->addLayout(horizontalLayout, 4, 0, 1, 2);
    verticalLayout->addWidget(contentArea);

    retranslateUi(dialog);
    QObject::connect(btnOk, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(btnCancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void GroupPickerDialogForm::retranslateUi(QDialog* dialog)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("GroupPickerDialogForm", text); };
    dialog->setWindowTitle(tr("Marketplace"));
    labelDialogTitle->setText(tr("Pick a Category for your Zadozudev"));
    labelSurveySubTitle->setText(tr("Pick the marketplace category your worksheet will show up. The sample names on "
                                    "the right help you to find the best fit."));
    label_4->setText(tr("Choose your Category here:"));
    label_5->setText(tr("Zadozudevs in this Category:"));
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
    tree->initialize(nullptr, serverClient);
    if (serverClient)
        tree->setGroups(serverClient->groups());
    m_userSelection = tree->connectGroupTreeUserSelectionChangedSignal(
        [this](unsigned long id, const QString&) { onGroupChanged(id); });
    if (groupId != 0) {
        tree->selectGroup(groupId, false);
        tree->resizeColumnToContents(0);
    }
    if (serverClient) {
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
    setBusyIndicatorVisible(serverClient && serverClient->isBusy());
    if (serverClient)
        m_busyChanged = serverClient->connectBusyChangedSignal([this](bool busy) { setBusyIndicatorVisible(busy); });

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    uibase::utils::scaleWidgetFontSize(m_form->labelDialogTitle, 2.0f);
    updateUiStatus();
}

GroupPickerDialog::~GroupPickerDialog()
{
    m_userSelection.disconnect();
    m_documentsChanged.disconnect();
    m_busyChanged.disconnect();
}

unsigned long GroupPickerDialog::selectedGroup() const
{
    return isLeafGroupSelected() ? m_form->treeGroups->selectedGroupId() : 0;
}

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
    const auto client = m_serverClient.lock();
    if (!client) {
        JXV_WARN("The marketplace client is gone: the category's worksheets cannot be listed.");
        return;
    }
    if (!client->requestSearch(QString(), false, SortMode::Alphabetically, id))
        onDocumentsChanged(client->documents());
    updateUiStatus();
}

void GroupPickerDialog::onDocumentsChanged(const Documents& documents)
{
    m_form->listZadozudevNames->clear();
    if (!isLeafGroupSelected())
        return;
    for (const auto& document : documents) {
        if (document)
            m_form->listZadozudevNames->addItem(document->getName());
    }
}

void GroupPickerDialog::setBusyIndicatorVisible(bool visible)
{
    QListWidget* list = m_form->listZadozudevNames;
    if (visible) {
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
