/*
 * Builds the modal marketplace dialog with its category, gallery and details columns and connects
 * them to the marketplace client, which it holds weakly. A change of filter, category or sorting
 * goes through triggerSearchRequest to the client, and new documents come back through a client
 * signal into the gallery. The gallery's selection is handed to the details panel, whose document
 * then serves download, large preview and page requests. The constructor's order matters: form
 * first, then the handlers and the overlay, then the boxes and the tree that rely on them. Widths
 * are settled later, in firstLayout, once the event loop runs.
 */
#include <Bazaro/MarketplaceDialog.h>

#include "DialogSupport.h"
#include "DocumentDetailsWidget.h"
#include "LargeDocumentPreviewOverlay.h"
#include "ReportAbuseDialog.h"

#include <Agora/IMarketplaceAL.h>
#include <Bazaro/FilterWidget.h>
#include <Bazaro/GalleryWidget.h>
#include <Bazaro/GroupTreeWidget.h>
#include <Bazaro/MarketplaceConstants.h>
#include <Content/IZadozudevContent.h>
#include <Core/IApplicationMemory.h>
#include <Core/IFeatureRegistry.h>
#include <Trovia/QvDocumentDefines.h>
#include <Vistrel/Utils.h>
#include <Vistrel/WarningBarWidget.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace JXV::marketplace::ui {

using worksheet::model::OutputTarget;

namespace {

// Indices into m_connections, which needs a slot for each value. A connection stored there is cut
// in the destructor, so a new signal handler that captures the dialog needs its own entry here;
// sharing an index would overwrite the handle of the earlier connection.
enum Connection : std::size_t
{
    SearchRequested,
    PreviewLoaded,
    PreviewFailed,
    PageRequested,
    GallerySelection,
    DocumentsChanged,
    SortingChanged,
    GroupsChanged,
    TreeSelection,
    TreeUserSelection,
    WarningChanged,
};

// A free function has no tr() of its own, so the context is spelled out. Translations are looked
// up under exactly this string, and changing it would leave the texts untranslated.
QString dialogText(const char* text)
{
    return QCoreApplication::translate("JXV::marketplace::ui::MarketplaceDialog", text);
}

// The tree's width when the screen has room for it.
constexpr int s_treeWidth = 350;
// The narrowest tree that still shows a few letters of a deeper category's name.
constexpr int s_treeFloor = 180;
// The title's full font is 1.85 times the dialog's; where room is short it goes down to the dialog's.
constexpr double s_smallestTitleFactor = 1.0 / 1.85;
// The details panel's width, and the narrowest it goes where the screen has no room for it.
constexpr int s_detailsWidth = 300;
constexpr int s_narrowestDetails = 240;

// The narrowest the category tree may be: its widest top-level category with icon, indentation,
// frame and a vertical scroll bar; never below the floor nor above the tree's full width.
int categoryTreeMinimumWidth(const QTreeWidget& tree)
{
    QStyleOptionViewItem option;
    option.initFrom(&tree);
    // initFrom takes over palette, state and font metrics but not the view item's own font, so
    // that is set separately to have names measured in the tree's font.
    option.font = tree.font();
    const int icon = tree.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &tree);
    // A view's icon size is invalid until someone sets it; the style's small icon size then stands
    // in.
    option.decorationSize = tree.iconSize().isValid() ? tree.iconSize() : QSize(icon, icon);
    option.widget = &tree;
    int widest = 0;
    // Deeper categories are not measured and may be cut off in a narrow tree, where setTreeWidth
    // turns on tooltips for them. Without rows, widest stays 0 and the clamp below still gives at
    // least the floor.
    for (int row = 0; row < tree.topLevelItemCount(); ++row)
        widest = std::max(widest, tree.itemDelegate()->sizeHint(option, tree.model()->index(row, 0)).width());
    // Top-level rows are indented only when the root is decorated, so the indentation counts just
    // in that case. The frame counts twice, for left and right.
    const int chrome = (tree.rootIsDecorated() ? tree.indentation() : 0) + 2 * tree.frameWidth() +
                       tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &tree);
    // With a chrome of 40, a widest row of 210 gives 250, one of 100 is raised from 140 to 180,
    // and one of 400 is cut from 440 to 350.
    return std::clamp(widest + chrome, s_treeFloor, s_treeWidth);
}

// Returns the column and hands its layout back through the reference. The parent owns the column
// and the column owns the layout, so callers delete neither. The margins are 0 because the
// surrounding horizontal layout already adds its own.
QWidget* columnWidget(QWidget* parent, const char* name, QVBoxLayout*& layout, const char* layoutName)
{
    auto* column = new QWidget(parent);
    column->setObjectName(QString::fromLatin1(name));
    layout = new QVBoxLayout(column);
    layout->setObjectName(QString::fromLatin1(layoutName));
    layout->setContentsMargins(0, 0, 0, 0);
    return column;
}

// The left column: logo and title, the output target and the category tree.
void addCategoryColumn(MarketplaceDialogForm& form, QHBoxLayout* horizontalLayout)
{
    QVBoxLayout* left = nullptr;
    QWidget* leftColumn = columnWidget(form.verticalWidget, "verticalLayoutLeft_2", left, "verticalLayoutLeft");
    form.titleGroup = new QWidget(leftColumn);
    form.titleGroup->setObjectName(QStringLiteral("titleGroup"));
    // The fixed height policy leaves spare height in the column to the tree.
    form.titleGroup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* horizontalLayout_3 = new QHBoxLayout(form.titleGroup);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    form.lbLogo = new QLabel(form.titleGroup);
    form.lbLogo->setObjectName(QStringLiteral("lbLogo"));
    form.lbLogo->setFixedSize(32, 32);
    form.lbLogo->setScaledContents(true);
    horizontalLayout_3->addWidget(form.lbLogo);
    horizontalLayout_3->addItem(new QSpacerItem(15, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    form.lbTitle = new QLabel(form.titleGroup);
    form.lbTitle->setObjectName(QStringLiteral("lbTitle"));
    form.lbTitle->setTextFormat(Qt::PlainText);
    // A long title (with the server's environment) wraps rather than widening the tree's column.
    form.lbTitle->setWordWrap(true);
    horizontalLayout_3->addWidget(form.lbTitle);
    left->addWidget(form.titleGroup);
    form.cbOutputTarget = new QComboBox(leftColumn);
    form.cbOutputTarget->setObjectName(QStringLiteral("cbOutputTarget"));
    left->addWidget(form.cbOutputTarget);
    form.groupTree = new GroupTreeWidget(leftColumn);
    form.groupTree->setObjectName(QStringLiteral("groupTree"));
    form.groupTree->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The 350 is just the starting width: setTreeWidth replaces it with a fixed width that suits
    // the screen. The minimum height of 200 stays in force.
    form.groupTree->setMinimumSize(350, 200);
    left->addWidget(form.groupTree);
    horizontalLayout->addWidget(leftColumn);
}

// The middle column: the filter above the gallery.
void addGalleryColumn(MarketplaceDialogForm& form, QHBoxLayout* horizontalLayout)
{
    QVBoxLayout* middle = nullptr;
    QWidget* middleColumn = columnWidget(form.verticalWidget, "verticalLayoutMid_2", middle, "verticalLayoutMid");
    middleColumn->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    form.filterWidget = new FilterWidget(middleColumn);
    form.filterWidget->setObjectName(QStringLiteral("filterWidget"));
    form.filterWidget->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    // A minimum of 0 counts as not set, so the MinimumExpanding policy makes the preferred width
    // the least one until setTreeWidth sets a smaller minimum of its own.
    form.filterWidget->setMinimumSize(0, 0);
    middle->addWidget(form.filterWidget);
    form.galleryWidget = new GalleryWidget(middleColumn);
    form.galleryWidget->setObjectName(QStringLiteral("galleryWidget"));
    form.galleryWidget->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
    form.galleryWidget->setMinimumSize(200, 200);
    middle->addWidget(form.galleryWidget);
    horizontalLayout->addWidget(middleColumn);
}

// The right column: the language, the scrolled document details and the close button.
void addDetailsColumn(MarketplaceDialogForm& form, QHBoxLayout* horizontalLayout)
{
    QVBoxLayout* right = nullptr;
    form.rightGroup = columnWidget(form.verticalWidget, "rightGroup", right, "verticalLayoutRight");
    form.rightGroup->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    form.rightGroup->setMinimumSize(0, 0);
    form.rightGroup->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    form.languageGroup = new QWidget(form.rightGroup);
    form.languageGroup->setObjectName(QStringLiteral("languageGroup"));
    form.languageGroup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    form.languageGroup->setMinimumHeight(30);
    auto* horizontalLayout_2 = new QHBoxLayout(form.languageGroup);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_2->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    form.cbLanguage = new QComboBox(form.languageGroup);
    form.cbLanguage->setObjectName(QStringLiteral("cbLanguage"));
    form.cbLanguage->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    horizontalLayout_2->addWidget(form.cbLanguage);
    right->addWidget(form.languageGroup);
    form.scrollArea = new QScrollArea(form.rightGroup);
    form.scrollArea->setObjectName(QStringLiteral("scrollArea"));
    form.scrollArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    form.scrollArea->setMinimumWidth(s_detailsWidth);
    form.scrollArea->setFrameShape(QFrame::NoFrame);
    form.scrollArea->setLineWidth(0);
    form.scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area leaves the size of its content alone, and there is no horizontal scroll bar
    // to reach what sticks out. The dialog's resizeEvent therefore tells the details widget to
    // adapt its width.
    form.scrollArea->setWidgetResizable(false);
    form.scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Created without a parent because setWidget below takes ownership of it.
    form.documentDetailsWidget = new DocumentDetailsWidget(nullptr);
    form.documentDetailsWidget->setObjectName(QStringLiteral("documentDetailsWidget"));
    form.documentDetailsWidget->setGeometry(0, 0, 350, 558);
    form.documentDetailsWidget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    form.scrollArea->setWidget(form.documentDetailsWidget);
    right->addWidget(form.scrollArea);
    form.btnClose = new QPushButton(form.rightGroup);
    form.btnClose->setObjectName(QStringLiteral("btnClose"));
    form.btnClose->setEnabled(true);
    form.btnClose->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    right->addWidget(form.btnClose);
    horizontalLayout->addWidget(form.rightGroup);
}

} // namespace

// Stacks the warning bar above verticalWidget, which holds the three columns. Keeping them in one
// container lets scrollBodyWhereTheScreenIsTooSmall move them into a scroll area in one step. The
// widgets belong to the dialog through Qt's parent chain, and the form merely points to them.
void MarketplaceDialogForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("MarketplaceDialogForm"));
    dialog->resize(1270, 650);
    dialog->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    dialog->setModal(true);
    dialog->setSizeGripEnabled(false);
    verticalLayout_3 = new QVBoxLayout(dialog);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    warningBox = new uibase::WarningBarWidget(dialog, uibase::WarningBarWidget::AutoHide);
    warningBox->setObjectName(QStringLiteral("warningBox"));
    verticalLayout_3->addWidget(warningBox);

    verticalWidget = new QWidget(dialog);
    verticalWidget->setObjectName(QStringLiteral("verticalWidget"));
    auto* horizontalLayout = new QHBoxLayout(verticalWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));

    // The order of these calls is the order of the columns from left to right.
    addCategoryColumn(*this, horizontalLayout);
    addGalleryColumn(*this, horizontalLayout);
    addDetailsColumn(*this, horizontalLayout);
    verticalLayout_3->addWidget(verticalWidget);
    // Comes last because it writes to labels and a button that the column functions create.
    retranslateUi(dialog);
}

// Sets the default texts. The constructor afterwards adds the environment to the title and gives
// the close button a longer text, so another call would undo both.
void MarketplaceDialogForm::retranslateUi(QDialog* dialog)
{
    const auto formText = [](const char* text) { return QCoreApplication::translate("MarketplaceDialogForm", text); };
    dialog->setWindowTitle(formText("Marketplace for Zadozudevs"));
    lbLogo->setText(QString());
    lbTitle->setText(formText("Marketplace"));
    btnClose->setText(formText("Close"));
}

// serverClient must not be null, as it is used without a check; features and parent may be null.
// The client and the application memory are kept as weak pointers, so the dialog does not prolong
// their lives and later code has to lock them and test the result.
MarketplaceDialog::MarketplaceDialog(std::shared_ptr<IMarketplaceAL> serverClient,
                                     std::shared_ptr<IApplicationMemory> appMemory,
                                     std::shared_ptr<IFeatureRegistry> features, QWidget* parent)
    : QDialog(parent)
    , m_form(std::make_unique<MarketplaceDialogForm>())
    , m_appMemory(appMemory)
    , m_serverClient(serverClient)
{
    // 1-3: form, logo, tab order.
    m_form->setupUi(this);
    m_form->lbLogo->setPixmap(QIcon(QStringLiteral(":/icons/common/marketplace_logo_32px.png")).pixmap(32, 32));
    // Each call places its second widget right after its first, so the chain must be built from
    // front to back: tree, gallery, filter, details, close button, output target, language.
    setTabOrder(m_form->groupTree, m_form->galleryWidget);
    setTabOrder(m_form->galleryWidget, m_form->filterWidget);
    setTabOrder(m_form->filterWidget, m_form->documentDetailsWidget);
    setTabOrder(m_form->documentDetailsWidget, m_form->btnClose);
    setTabOrder(m_form->btnClose, m_form->cbOutputTarget);
    setTabOrder(m_form->cbOutputTarget, m_form->cbLanguage);

    // 4: the environment in the title.
    const QString environment = serverClient->serverEnvironment();
    // An environment called "staging" turns the title into "Marketplace (staging)"; production
    // adds nothing.
    if (environment != ENVIRONMENT_PRODUCTION)
        m_form->lbTitle->setText(m_form->lbTitle->text() + QStringLiteral(" (") + environment + QStringLiteral(")"));

    // 5: the device pixel ratio and the large preview size.
    const double ratio = parent ? parent->devicePixelRatioF() : 1.0;
    // At a ratio of 1.5 this is 1050 pixels. The number also serves as a key: the preview handlers
    // compare it with the size reported by the client to pick out images meant for the large
    // preview.
    m_largePreviewSize = static_cast<unsigned long>(700.0 * ratio);

    // 6-8: title font, window flags, close button.
    uibase::utils::scaleWidgetFontSize(m_form->lbTitle, 1.85f);
    uibase::utils::applyBoldFont(m_form->lbTitle);
    // Kept after scaling and bolding, because fitTitle starts from this full-size font at each
    // call. Starting from the label's current font would shrink the title further each time.
    m_titleFont = m_form->lbTitle->font();
    // Changing window flags hides a visible window, so this belongs here, before the dialog is
    // shown.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_form->btnClose->setText(dialogText("Close marketplace"));
    connect(m_form->btnClose, &QPushButton::clicked, this, &QDialog::reject);

    // Has to run before fillOutputTargets, which passes the target on to the overlay created in
    // here.
    connectHandlers(ratio);

    // 17-20: output targets and languages.
    fillOutputTargets(*serverClient, features && features->isFeatureActive(MARKETPLACE_HANDLES_INTERACTIVE_ZADOZUDEVS_FEATURE));
    fillLanguages(*serverClient);

    // 21-23: the tree, its stored category or the samples category.
    m_form->groupTree->initialize(appMemory, serverClient);
    m_connections[GroupsChanged] = serverClient->connectGroupsChangedSignal([this](const auto& groups) {
        m_form->groupTree->setGroups(groups);
        // Before the first layout there is no settled width to protect; firstLayout works out the
        // minimum from the groups present by then.
        if (m_laidOut)
            keepTreeMinimumWidth();
        triggerSearchRequest();
    });
    m_connections[TreeSelection] =
        m_form->groupTree->connectGroupTreeSelectionChangedSignal([this](unsigned long, const QString& name) {
            m_form->galleryWidget->setSelectedGroupName(name);
            triggerSearchRequest();
        });
    m_connections[TreeUserSelection] =
        m_form->groupTree->connectGroupTreeUserSelectionChangedSignal([this](unsigned long, const QString& name) {
            // With a search text entered, a category picked by hand narrows the search to that
            // category. The scope must change before triggerSearchRequest reads it.
            if (!m_form->filterWidget->filterText().isEmpty())
                m_form->filterWidget->setFilterScope(FilterWidget::CurrentCategoryOnly);
            m_form->galleryWidget->setSelectedGroupName(name);
            triggerSearchRequest();
        });
    // The groups are set after the handlers are connected, so that a selection made while filling
    // the tree, or by selectDefaultGroup, also reaches the gallery and the search.
    m_form->groupTree->setGroups(serverClient->groups());
    selectDefaultGroup(*serverClient);

    // 24: the warning bar.
    m_form->warningBox->hide();
    // Replaces the AutoHide mode given in setupUi.
    m_form->warningBox->setViewMode(uibase::WarningBarWidget::Closable);
    m_connections[WarningChanged] =
        serverClient->connectWarningChangedSignal([this](const QString& text) { m_form->warningBox->setText(text); });

    // 25: the first layout once the dialog runs.
    QTimer::singleShot(0, this, [this] { firstLayout(); });
}

// The client can outlive the dialog, and its signals would then call lambdas holding a dangling
// pointer. Disconnecting here also comes before m_form is released and before the base class
// deletes the child widgets, so a signal sent during that teardown no longer reaches this object.
MarketplaceDialog::~MarketplaceDialog()
{
    for (auto& connection : m_connections)
        connection.disconnect();
}

void MarketplaceDialog::connectHandlers(double ratio)
{
    // Runs from the constructor, whose shared_ptr parameter still holds the client, so the lock
    // succeeds and client is used below without a check. A call from elsewhere would need one.
    const auto client = m_serverClient.lock();
    const auto appMemory = m_appMemory.lock();

    // 9-10: the filter and the last search text.
    m_form->filterWidget->initialize(client, appMemory);
    m_connections[SearchRequested] = m_form->filterWidget->connectSearchRequestChangedSignal([this] {
        // When the search text has been cleared, the tree goes back to its earlier category first,
        // because triggerSearchRequest reads the category from the tree.
        if (m_form->filterWidget->filterText().isEmpty())
            m_form->groupTree->restoreLastSelection();
        triggerSearchRequest();
    });
    const QString lastSearch = client->lastSearchText();
    if (!lastSearch.isEmpty())
        m_form->filterWidget->setFilterText(lastSearch, true);

    // 11-13: details panel and large preview.
    DocumentDetailsWidget* details = m_form->documentDetailsWidget;
    details->initialize(client, ratio);
    details->registerDownloadFunction([this](auto) { downloadShownDocument(); });
    details->registerReportAbuseFunction([this](auto document) { reportAbuse(std::move(document)); });
    // The overlay is a direct child of the dialog and in no layout: resizeEvent gives it its
    // geometry, and being created after the form's widgets places it above them.
    m_overlay = new LargeDocumentPreviewOverlay(this);
    details->registerShowLargePreviewFunction([this](unsigned long page) { showLargePreview(page); });
    m_form->galleryWidget->registerShowLargePreviewFunction([this](unsigned long page) { showLargePreview(page); });
    m_connections[PreviewLoaded] = client->connectPreviewImageLoadedSignal(
        [this](const std::vector<QImage>& images, int size, int page) {
            // The signal reports previews of other sizes too, and those are dropped here. Both
            // signs are tested before the casts, since a negative number would turn into a huge
            // unsigned one. At a ratio of 2 a size of 1400 passes, and page 3 needs at least four
            // images.
            if (size >= 0 && static_cast<unsigned long>(size) == m_largePreviewSize && page >= 0 &&
                static_cast<std::size_t>(page) < images.size())
                m_overlay->updatePreviewImage(page, images[page]);
        });
    m_connections[PreviewFailed] = client->connectPreviewImageFailedSignal([this](int size, int page) {
        // A failure brings no images, so the page can be checked for its sign but not against a
        // count.
        if (size >= 0 && static_cast<unsigned long>(size) == m_largePreviewSize && page >= 0)
            m_overlay->updatePreviewError(page);
    });
    m_connections[PageRequested] = m_overlay->connectRequestPreviewPageSignal([this](unsigned long page) {
        // Locked at each request instead of captured, since a captured shared_ptr would keep the
        // client alive as long as the connection.
        const auto client = m_serverClient.lock();
        const auto document = selectedDocument();
        // The returned images are not used; a page that finishes loading reaches the overlay
        // through the PreviewLoaded handler.
        if (client && document)
            (void)client->previewImages(static_cast<unsigned long>(document->marketplaceInfo().id),
                                        static_cast<int>(m_largePreviewSize), static_cast<int>(page));
    });

    // 14-16: the gallery and its documents.
    GalleryWidget* gallery = m_form->galleryWidget;
    gallery->initialize(client, appMemory, ratio);
    // The argument is ignored: the document shown in the details panel is downloaded, the same as
    // from the panel's own button.
    gallery->registerDownloadFunction([this](auto) { downloadShownDocument(); });
    m_connections[GallerySelection] = gallery->connectGallerySelectionChangedSignal(
        [this](std::shared_ptr<const content::IZadozudevContent> document) {
            // This makes the document the one that selectedDocument returns. The tree then moves
            // to the document's category, while an empty selection leaves the tree where it is.
            m_form->documentDetailsWidget->setDocument(document);
            if (document)
                m_form->groupTree->selectGroup(static_cast<unsigned long>(document->marketplaceInfo().groupId), true);
        });
    gallery->setDocuments(client->documents(), !m_form->filterWidget->filterText().isEmpty(),
                          m_form->groupTree->selectedGroupId() != 0);
    m_connections[DocumentsChanged] = client->connectDocumentsChangedSignal([this](const auto& documents) {
        // The details are cleared before the gallery is refilled. If filling selects a document,
        // the GallerySelection handler shows it in the panel, and clearing afterwards would wipe
        // it out again.
        m_form->documentDetailsWidget->setDocument(nullptr);
        m_form->galleryWidget->setDocuments(documents, !m_form->filterWidget->filterText().isEmpty(),
                                            m_form->groupTree->selectedGroupId() != 0);
    });
    m_connections[SortingChanged] = gallery->connectGallerySortingChangedSignal([this] {
        // A new sort order goes to the client just for a global search; within a category no new
        // request is sent.
        if (m_form->filterWidget->isGlobalFilterScopeActive())
            triggerSearchRequest();
    });
}

// Fills the box with translated labels and keeps the target's name as item data, so that
// changeOutputTarget does not depend on the display language.
void MarketplaceDialog::fillOutputTargets(IMarketplaceAL& client, bool offerChoice)
{
    QComboBox* box = m_form->cbOutputTarget;
    uibase::utils::prepareComboBox(box);
    box->setStyleSheet(QStringLiteral("QComboBox { min-height: 28px; }"));
    for (const OutputTargetInfo& record : client.availableOutputTargets())
        box->addItem(outputTargetDropdownIcon(record),
                     QCoreApplication::translate("QvDocumentDefines", trovia::documentOutputTargetCStr(record.target)),
                     record.name);
    // Passed on here because the box's change handler is not connected yet and the details panel
    // and overlay still need the initial target.
    passOutputTarget(client);
    const int current = box->findData(client.currentOutputTarget().name, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // If the current target is not in the list, findData gives -1 and the box stays on its first
    // entry.
    if (current >= 0)
        box->setCurrentIndex(current);
    // Connected after the initial index is set; otherwise opening the dialog would count as a
    // change, set the target again and write it to the application memory.
    connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) { changeOutputTarget(index); });
    // Without the choice the box is hidden but still filled, and the current target stays in
    // effect.
    box->setVisible(offerChoice);
}

void MarketplaceDialog::fillLanguages(IMarketplaceAL& client)
{
    QComboBox* box = m_form->cbLanguage;
    uibase::utils::prepareComboBox(box);
    box->setStyleSheet(QStringLiteral("QComboBox { min-height: 28px; }"));
    box->clear();
    for (const LanguageInfo& language : client.availableLanguages())
        box->addItem(countryFlagIcon(language.code), language.displayName, language.code);
    const QString current = client.currentLanguage().code;
    // Looks for the code, not the translated name. Without a match the box keeps the entry it has.
    for (int index = 0; index < box->count(); ++index) {
        if (box->itemData(index).toString() == current)
            box->setCurrentIndex(index);
    }
    // As with the output targets, connected last so that the preselection does not set the
    // language again.
    connect(box, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) { changeLanguage(index); });
}

// Keeps a category the tree already has, such as a stored one, and otherwise falls back to the
// samples of the current output target. An id of 0 stands for no category, so a path that is not
// found leaves the tree without a selection.
void MarketplaceDialog::selectDefaultGroup(IMarketplaceAL& client)
{
    if (m_form->groupTree->selectedGroupId() != 0)
        return;
    const unsigned long id = client.groupIdByPath(samplesGroupPath(client.currentOutputTarget().target));
    if (id != 0)
        m_form->groupTree->selectGroup(id, false);
}

// The details panel is the one place that holds the selection; the dialog keeps no copy that could
// get out of step. The result is null when no document is shown, for instance after a change of
// language.
std::shared_ptr<const content::IZadozudevContent> MarketplaceDialog::selectedDocument() const
{
    return m_form->documentDetailsWidget->document();
}

// Reads text, scope, sorting and category afresh from the widgets, so handlers must update those
// before they call it. The hint text changes even when the client is gone; the request is then
// skipped.
void MarketplaceDialog::triggerSearchRequest()
{
    const bool searchText = !m_form->filterWidget->filterText().isEmpty();
    const unsigned long group = m_form->groupTree->selectedGroupId();
    m_form->galleryWidget->updateHintText(searchText, group != 0);
    if (const auto client = m_serverClient.lock())
        client->requestSearch(m_form->filterWidget->filterText(), m_form->filterWidget->isGlobalFilterScopeActive(),
                              m_form->galleryWidget->sortMode(), group);
}

QIcon MarketplaceDialog::outputTargetDropdownIcon(const OutputTargetInfo& target) const
{
    if (target.name == QLatin1String("Paper"))
        return QIcon(QStringLiteral(":/icons/common/menu_dropdown_paper.png"));
    if (target.name == QLatin1String("Tablet"))
        return QIcon(QStringLiteral(":/icons/common/menu_dropdown_tablet.png"));
    if (target.name == QLatin1String("Boardwork"))
        return QIcon(QStringLiteral(":/icons/common/menu_dropdown_board.png"));
    // A null icon for other names, so the entry shows text alone.
    return {};
}

QIcon MarketplaceDialog::countryFlagIcon(const QString& code) const
{
    // The code comes from the server: only a plain name may become part of a resource path.
    static const QRegularExpression plainCode(QStringLiteral("^[A-Za-z0-9_-]{1,16}$"));
    // A code of "en" leads to flag_en.png, whereas "a/b" or an empty code gets no icon.
    if (!plainCode.match(code).hasMatch())
        return {};
    const QString resource = QStringLiteral(":/icons/common/flag_%1.png").arg(code);
    return QFile::exists(resource) ? QIcon(resource) : QIcon();
}

// The result is null once the application memory is gone, so callers must test it.
std::shared_ptr<IApplicationMemory> MarketplaceDialog::appMem() const
{
    return m_appMemory.lock();
}

void MarketplaceDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The overlay is in no layout and has to follow the dialog's size by hand. The test covers a
    // resize before connectHandlers has created it.
    if (m_overlay)
        m_overlay->setGeometry(0, 0, width(), height());
    m_form->documentDetailsWidget->adjustWidthToScrollArea();
}

void MarketplaceDialog::downloadShownDocument()
{
    const auto client = m_serverClient.lock();
    // The dialog closes only when the client takes the request; otherwise it stays open with its
    // selection.
    if (client && client->requestDocumentDownload(selectedDocument()))
        accept();
}

// The document is taken as a shared_ptr by value and so survives the report dialog's own event
// loop, during which the gallery may receive other documents. The locked client is likewise held
// until the answer is shown.
void MarketplaceDialog::reportAbuse(std::shared_ptr<const content::IZadozudevContent> document)
{
    if (!document)
        return;
    const auto client = m_serverClient.lock();
    if (!client)
        return;
    ReportAbuseDialog dialog(client, document, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (client->reportAbuse(document, dialog.abuseMessage(), dialog.mailAddress()))
        QMessageBox::information(this, dialogText("Report Sent"),
                                 dialogText("Your worksheet report has been successfully sent. We will soon have a look at it! "
                                    "Thanks for helping to improve our product."),
                                 QMessageBox::Ok);
    else
        QMessageBox::warning(this, dialogText("Error on Sending your Zadozudev Report"),
                             dialogText("Unfortunately your worksheet report could not be sent to our server. Feel free to "
                                "send it via mail instead. "),
                             QMessageBox::Ok);
}

void MarketplaceDialog::showLargePreview(unsigned long page)
{
    const auto document = selectedDocument();
    const auto client = m_serverClient.lock();
    if (!document || !client)
        return;
    // Without previews or pages there is nothing to frame, so the overlay stays closed.
    if (!client->previewsAvailable(document) || document->pageCount() == 0)
        return;
    // Opens with what the client returns now; pages that load later are added one by one through
    // the PreviewLoaded handler. The page index counts from 0.
    m_overlay->showPreview(
        client->previewImages(static_cast<unsigned long>(document->marketplaceInfo().id),
                              static_cast<int>(m_largePreviewSize), static_cast<int>(page)),
        page);
}

// Details panel and overlay must get the same target, or their page shapes would differ. It needs
// the overlay and so cannot run before connectHandlers.
void MarketplaceDialog::passOutputTarget(IMarketplaceAL& client)
{
    const OutputTarget target = client.currentOutputTarget().target;
    m_form->documentDetailsWidget->setOutputTarget(target);
    m_overlay->setOutputTarget(target);
}

void MarketplaceDialog::changeOutputTarget(int index)
{
    const auto client = m_serverClient.lock();
    if (!client)
        return;
    client->setCurrentOutputTarget(outputTargetByName(m_form->cbOutputTarget->itemData(index).toString()));
    // The target is read back from the client rather than taken from the box, so the widgets and
    // the stored value follow what the client really uses.
    passOutputTarget(*client);
    // The enum's number is stored, so renumbering OutputTarget would change the meaning of values
    // already saved.
    if (const auto appMemory = m_appMemory.lock())
        appMemory->writeInt(QString::fromLatin1(lastUsedOutputTargetKey),
                            static_cast<int>(client->currentOutputTarget().target));
    // The shown document belongs to the previous target's results.
    m_form->documentDetailsWidget->setDocument(nullptr);
}

void MarketplaceDialog::changeLanguage(int index)
{
    // The item data holds the language code, not the displayed name.
    if (const auto client = m_serverClient.lock())
        client->setCurrentLanguage(m_form->cbLanguage->itemData(index).toString());
    m_form->documentDetailsWidget->setDocument(nullptr);
}

void MarketplaceDialog::firstLayout()
{
    // Comes first because the tree's width below is derived from the dialog's laid-out width.
    adjustSize();
    GroupTreeWidget* tree = m_form->groupTree;
    const QScreen* screen = uibase::utils::screen(this);
    // Without a screen the dialog's own width is used, so the difference below is 0 and the tree
    // keeps its width, up to 350.
    const int available = screen ? screen->availableGeometry().width() : width();
    // Below its minimum the tree would cut its categories off (at 0 pixels it shows none): it keeps
    // the minimum, and the gallery gives up the difference.
    setTreeWidth(std::max(std::min(available - width() + tree->width(), s_treeWidth), categoryTreeMinimumWidth(*tree)));
    // From now on a change of groups may widen the tree; see the GroupsChanged handler.
    m_laidOut = true;
    // Centering and scrolling to the selection wait until the sizes are final.
    uibase::utils::centerDialogOnParentWidget(this, 0.9f, false);
    m_form->groupTree->ensureSelectedGroupIsVisible();
    m_form->galleryWidget->ensureSelectedDocumentIsVisible();
}

void MarketplaceDialog::fitTitle(int width)
{
    // The title keeps to the tree's column: in a smaller font where its words would widen it, down
    // to the dialog's own size.
    QLabel* title = m_form->lbTitle;
    // Limits the group to the tree's width, so the word-wrapped title breaks its lines there.
    m_form->titleGroup->setMaximumWidth(width);
    // The factor falls from 1.0 in steps of 0.05 to 0.55 and then to the floor of about 0.54,
    // which brings 1.85 back to 1. Reaching the floor ends the loop even if the title is still too
    // wide, so there are at most eleven tries.
    for (double factor = 1.0;; factor = std::max(factor - 0.05, s_smallestTitleFactor)) {
        QFont font = m_titleFont;
        // A font sized in pixels reports a point size of -1 and is scaled by its pixel size,
        // rounded down: 24 at 0.95 becomes 22.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * factor);
        else
            font.setPixelSize(static_cast<int>(font.pixelSize() * factor));
        title->setFont(font);
        // Because the label wraps, the minimum hint depends on its longest word plus the logo and
        // spacer, not on the whole title.
        if (m_form->titleGroup->minimumSizeHint().width() <= width || factor <= s_smallestTitleFactor)
            break;
    }
}

// Sets the tree's width and then brings the rest in line: title, minimum widths, scrolling and
// finally the dialog's size. The order counts, since each step measures what the earlier ones
// left. Used for the first layout and again when new groups need a wider tree.
void MarketplaceDialog::setTreeWidth(int width)
{
    m_form->groupTree->setFixedWidth(width);
    fitTitle(width);
    // A narrower tree may cut names off: its tooltips show them.
    m_form->groupTree->setToolTipsEnabled(width < s_treeWidth);
    // The search field and the gallery's column may shrink to what they need at least (by their size
    // policies they never go below their preferred widths), so that the dialog fits the screen; the
    // gallery keeps its header whole, in two rows where one does not fit.
    m_form->galleryWidget->setMinimumWidth(m_form->galleryWidget->minimumSizeHint().width());
    // The gallery's own minimum is set beforehand because its column's hint includes it. At least
    // 1 is used, as a minimum of 0 counts as not set and would bring the preferred width back.
    for (QWidget* shrinking : {static_cast<QWidget*>(m_form->filterWidget), m_form->galleryWidget->parentWidget()})
        shrinking->setMinimumWidth(std::max(1, shrinking->minimumSizeHint().width()));
    scrollBodyWhereTheScreenIsTooSmall();
    fitIntoScreen(this);
}

void MarketplaceDialog::scrollBodyWhereTheScreenIsTooSmall()
{
    const QScreen* screen = uibase::utils::screen(this);
    // Once the columns sit in the scroll area their parent is its viewport, so this also stops a
    // second wrapping. The scroll area stays for the rest of the dialog's life.
    if (screen == nullptr || m_form->verticalWidget->parentWidget() != this)
        return;
    // The minimum sizes read below are those the layout last applied, so pending changes have to
    // be worked in first.
    settleLayout(this);
    // The screen's free area less the window's frame: 1280 x 680 with a frame of 16 x 39 leaves
    // 1264 x 641 for the content.
    const QSize room = screen->availableSize() - (frameGeometry().size() - size());
    // Where the columns need more than the screen's width, the details panel gets narrower first,
    // leaving room for a vertical scroll bar where the height will scroll. A narrower panel may leave
    // its column's minimum to wait for the posted layout requests: a few rounds.
    for (int round = 0; round < 3; ++round) {
        const int scrollBar = minimumHeight() > room.height() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
        const int excess = minimumWidth() + scrollBar - room.width();
        // With a minimum width of 1300, no scroll bar and room for 1264, the excess is 36 and a
        // 300 pixel panel shrinks to 264. An excess of 90 would ask for 210 and stops at 240.
        const int narrower = std::max(m_form->scrollArea->width() - excess, s_narrowestDetails);
        // Ends when the columns fit or the panel cannot shrink further.
        if (excess <= 0 || narrower >= m_form->scrollArea->width())
            break;
        m_form->scrollArea->setFixedWidth(narrower);
        settleLayout(this);
    }
    // The narrower panel was enough, so the columns stay directly in the dialog.
    if (minimumWidth() <= room.width() && minimumHeight() <= room.height())
        return;
    // The columns need more than the screen has: they scroll instead of being cut off. A scroll
    // area's own size hint is small, so the dialog keeps the height its columns asked for, as far as
    // the screen has it.
    const QSize wanted = sizeHint().boundedTo(room);
    auto* body = new QScrollArea(this);
    body->setObjectName(QStringLiteral("bodyScrollArea"));
    body->setFrameShape(QFrame::NoFrame);
    body->setWidgetResizable(true);
    // replaceWidget returns the old layout item, which the caller must delete; the columns' widget
    // itself lives on. This has to come before setWidget, which takes the widget out of the
    // dialog's layout.
    delete m_form->verticalLayout_3->replaceWidget(m_form->verticalWidget, body);
    body->setWidget(m_form->verticalWidget);
    // The scroll area was created after the overlay and would otherwise lie on top of it.
    m_overlay->raise();
    settleLayout(this);
    // Grows the dialog where its columns asked for more and leaves a larger one as it is;
    // setTreeWidth then calls fitIntoScreen.
    resize(wanted.expandedTo(size()));
}

// Widens the tree when new groups have longer names but does not shrink it: a width of 200 with a
// minimum of 230 becomes 230, while 350 stays.
void MarketplaceDialog::keepTreeMinimumWidth()
{
    const int minimum = categoryTreeMinimumWidth(*m_form->groupTree);
    if (m_form->groupTree->width() < minimum)
        setTreeWidth(minimum);
}

} // namespace JXV::marketplace::ui
