/*
 * Shows marketplace documents in a list view under a header with a count, a sort box and two view
 * buttons, with a hint and a busy picture laid over the middle. The constructor builds the
 * widgets; initialize adds the model, the sort proxy and the delegate, and has to run before
 * setDocuments or the index lookups. Documents go from setDocuments through the model and the
 * proxy to the view, and a selection comes back through the proxy to be stored and announced to
 * the listeners. View type, sort order and last document are kept in an application memory that
 * the gallery does not own, so each access has to cope with its absence.
 */
#include <Bazaro/GalleryItemDelegate.h>
#include <Bazaro/GalleryListModel.h>
#include <Bazaro/GalleryWidget.h>
#include <Bazaro/RichTextSupport.h>

#include <Vistrel/Utils.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace JXV::marketplace::ui {

namespace {

const char* const GALLERY_CONTEXT = "JXV::marketplace::ui::GalleryWidget";
constexpr int GALLERY_BUSY_SIZE = 256;

// The header's texts are looked up under another context than the gallery's own; a text asked for
// under the wrong context comes back untranslated.
QString galleryFormText(const char* text) { return QCoreApplication::translate("GalleryForm", text); }
// The count picks the plural form and -1 means there is none. It does not fill in %1, so callers
// pass the number a second time through arg.
QString galleryOwnText(const char* text, int count = -1) { return QCoreApplication::translate(GALLERY_CONTEXT, text, nullptr, count); }

} // namespace

GalleryWidget::GalleryWidget(QWidget* parent) : QWidget(parent)
{
    // Has to come first: everything below works on the widgets it creates.
    setupForm();
    for (QToolButton* button : {btnViewTypeIcon, btnViewTypeList}) {
        uibase::utils::applyFlatButtonStyle(button, false, QStringLiteral("transparent"), QString(), QStringLiteral("#ABABAB"));
        uibase::utils::appendStyleSheet(button, QStringLiteral("QToolButton { border-radius: 3; }"));
    }
    uibase::utils::appendStyleSheet(sortBy, QStringLiteral("QComboBox { padding-left: 3px; padding-right: 3px; }"));

    // The hint and the busy label belong to no layout. They are created after the list view and so
    // lie above it, and resizeEvent has to place them again by hand.
    hintLabel = new QLabel(this);
    hintLabel->setWordWrap(true);
    uibase::utils::scaleWidgetFontSize(hintLabel, 1.25f);
    setHintText(defaultHintText());

    busyLabel = new QLabel(this);
    busyLabel->setFixedSize(GALLERY_BUSY_SIZE, GALLERY_BUSY_SIZE);
    busyLabel->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_busyMovie = new QMovie(QStringLiteral(":/icons/common/busy-indicator.gif"), QByteArray(), this);
    m_busyMovie->setScaledSize(QSize(GALLERY_BUSY_SIZE, GALLERY_BUSY_SIZE));
    busyLabel->setMovie(m_busyMovie);
    busyLabel->hide();

    // The function may be registered later than this, so it is tested at the moment of the
    // request. The view has no selection model until initialize gives it a model.
    connect(listView, &GalleryListView::largePreviewRequested, this, [this] {
        if (m_showLargePreview && listView->selectionModel() && !listView->selectionModel()->selectedIndexes().isEmpty())
            m_showLargePreview(0);
    });
    // Runs once the event loop is reached and replaces the bracketed sample text that setupForm
    // puts into the label. With the gallery as context, the call is dropped if the gallery is gone
    // by then.
    QTimer::singleShot(0, this, [this] { updateDocumentCountLabel(); });
    // The count is cut to the label's width: the header's layout settles that width after the
    // gallery's own resize.
    labelDocumentCount->installEventFilter(this);
}

GalleryWidget::~GalleryWidget() = default;

void GalleryWidget::setupForm()
{
    setObjectName(QStringLiteral("GalleryForm"));
    resize(587, 893);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(5);
    verticalLayout->setContentsMargins(1, 1, 0, 0);

    headerContainer = new QWidget(this);
    headerContainer->setObjectName(QStringLiteral("headerContainer"));
    auto* headerRows = new QVBoxLayout(headerContainer);
    headerRows->setObjectName(QStringLiteral("headerRows"));
    headerRows->setContentsMargins(0, 0, 0, 0);
    horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    headerRows->addLayout(horizontalLayout);
    // Starts empty; arrangeHeader moves widgets here when the gallery is too narrow for one row.
    secondHeaderRow = new QHBoxLayout;
    secondHeaderRow->setObjectName(QStringLiteral("secondHeaderRow"));
    headerRows->addLayout(secondHeaderRow);

    labelDocumentCount = new QLabel(QStringLiteral("[X worksheets in folder Y]"), headerContainer);
    labelDocumentCount->setObjectName(QStringLiteral("labelDocumentCount"));
    labelDocumentCount->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    horizontalLayout->addWidget(labelDocumentCount);
    // This width of 10 and the 20 further down are repeated in arrangeHeader and
    // oneRowHeaderWidth. Change them together, or the header switches to two rows at the wrong
    // width.
    horizontalLayout->addItem(new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));

    labelSortBy = new QLabel(galleryFormText("Sort by"), headerContainer);
    labelSortBy->setObjectName(QStringLiteral("labelSortBy"));
    labelSortBy->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    horizontalLayout->addWidget(labelSortBy);
    sortBy = new QComboBox(headerContainer);
    sortBy->setObjectName(QStringLiteral("sortBy"));
    sortBy->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    horizontalLayout->addWidget(sortBy);
    horizontalLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));

    labelViewType = new QLabel(galleryFormText("View"), headerContainer);
    labelViewType->setObjectName(QStringLiteral("labelViewType"));
    labelViewType->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    horizontalLayout->addWidget(labelViewType);
    btnViewTypeIcon = new QToolButton(headerContainer);
    btnViewTypeIcon->setObjectName(QStringLiteral("btnViewTypeIcon"));
    btnViewTypeIcon->setCheckable(true);
    btnViewTypeIcon->setIcon(QIcon(QStringLiteral(":/icons/common/grid_view_16px.png")));
    btnViewTypeIcon->setToolTip(galleryFormText("Show worksheets in gallery with image preview."));
    horizontalLayout->addWidget(btnViewTypeIcon);
    btnViewTypeList = new QToolButton(headerContainer);
    btnViewTypeList->setObjectName(QStringLiteral("btnViewTypeList"));
    btnViewTypeList->setCheckable(true);
    btnViewTypeList->setIcon(QIcon(QStringLiteral(":/icons/common/table_view_16px.png")));
    btnViewTypeList->setToolTip(galleryFormText("Show worksheets in gallery as a list."));
    horizontalLayout->addWidget(btnViewTypeList);
    verticalLayout->addWidget(headerContainer);

    listView = new GalleryListView(this);
    listView->setObjectName(QStringLiteral("listView"));
    listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    listView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    listView->setWordWrap(true);
    verticalLayout->addWidget(listView);

    // The calls form a chain: each starts with the widget that ended the one before, so focus goes
    // from the list to the sort box and then to the two buttons.
    setTabOrder(listView, sortBy);
    setTabOrder(sortBy, btnViewTypeIcon);
    setTabOrder(btnViewTypeIcon, btnViewTypeList);
}

// Meant to run once: another call would create a second model, proxy and delegate and connect the
// buttons again.
void GalleryWidget::initialize(std::shared_ptr<IMarketplaceAL> client, std::shared_ptr<IApplicationMemory> memory,
                               double scale)
{
    m_memory = memory;
    m_model = new GalleryListModel(client, scale, this);
    m_proxy = new GallerySortProxyModel(this);
    m_proxy->setSourceModel(m_model);
    // From here on the view's indexes are proxy indexes, which must be mapped to the source before
    // the model is asked about them.
    listView->setModel(m_proxy);
    m_delegate = new GalleryItemDelegate(listView);
    listView->setItemDelegateForColumn(0, m_delegate);

    listView->setSelectionMode(QAbstractItemView::SingleSelection);
    listView->setResizeMode(QListView::Adjust);
    // The view scrolls per pixel, so this step is 100 pixels, not 100 rows.
    listView->verticalScrollBar()->setSingleStep(100);

    // The default of 1 is QListView::IconMode; ListMode is 0.
    const int storedView = memory ? memory->readInt(QString::fromLatin1(VIEW_TYPE_KEY), 1) : 1;
    setViewMode(static_cast<QListView::ViewMode>(storedView));
    // Needed although setViewMode updates the buttons too: it returns early when the stored mode
    // is the one the view already has, and then neither button would be checked.
    updateViewTypeButtons();
    // The handlers fetch the memory anew through appMem instead of capturing the shared pointer,
    // which would keep it alive as long as the gallery.
    connect(btnViewTypeIcon, &QToolButton::clicked, this, [this] {
        setViewMode(QListView::IconMode);
        if (const auto memory = appMem())
            memory->writeInt(QString::fromLatin1(VIEW_TYPE_KEY), static_cast<int>(listView->viewMode()));
    });
    connect(btnViewTypeList, &QToolButton::clicked, this, [this] {
        setViewMode(QListView::ListMode);
        if (const auto memory = appMem())
            memory->writeInt(QString::fromLatin1(VIEW_TYPE_KEY), static_cast<int>(listView->viewMode()));
    });

    uibase::utils::prepareComboBox(sortBy);
    sortBy->setStyleSheet(QStringLiteral("QComboBox { min-height: 30px; }"));
    // Each item has to stand at the index equal to its mode's value: onSortChanged stores the
    // mode, while the lines below read the stored number back as an index and cast the index to a
    // mode.
    sortBy->addItem(galleryOwnText("Alphabetically"), static_cast<int>(Alphabetically));
    sortBy->addItem(galleryOwnText("Currently popular"), static_cast<int>(CurrentlyPopular));
    sortBy->addItem(galleryOwnText("Newest"), static_cast<int>(Newest));
    sortBy->setCurrentIndex(memory ? memory->readInt(QString::fromLatin1(SORT_BY_KEY), 0) : 0);
    m_proxy->setSortMode(static_cast<SortMode>(sortBy->currentIndex()));
    // Connected after the box is filled and restored, so that start-up neither announces a sort
    // change nor writes to the memory.
    connect(sortBy, qOverload<int>(&QComboBox::currentIndexChanged), this, &GalleryWidget::onSortChanged);

    if (client) {
        // The present state is asked for first, since the signal reports changes and would miss
        // work that is already under way.
        setBusyIndicatorVisible(client->isBusy());
        m_busyConnection = client->connectBusyChangedSignal([this](bool busy) { setBusyIndicatorVisible(busy); });
    }
    connect(listView, &GalleryListView::documentDownloadRequested, this, [this](const QModelIndex& index) {
        if (m_download)
            m_download(m_model->documentAtIndex(m_proxy->mapToSource(index)));
    });
    adjustSize();
}

void GalleryWidget::setDocuments(const MarketplaceDocumentList& documents, bool isSearch, bool categorySelected)
{
    m_model->setDocuments(documents);
    // Reads the proxy's row count, so the model has to be filled before this.
    updateHintText(isSearch, categorySelected);
    // The proxy does not sort until it is given a column; setSortMode by itself does not choose
    // one.
    m_proxy->sort(0, Qt::AscendingOrder);
    // Comes before the restore below, which may scroll on to the last document.
    listView->scrollToTop();
    // Made once and kept, as later calls only refill the same model. It has to exist before the
    // restore, so that a restored selection is announced as well.
    if (!m_selectionConnection && listView->selectionModel())
        m_selectionConnection = connect(listView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                                        [this](const QItemSelection& selected) { onSelectionChanged(selected); });
    restoreLastDocumentFromAppMem();
}

// Receives just the newly selected items. Clearing the selection arrives as an empty set and
// leaves the stored document as it was.
void GalleryWidget::onSelectionChanged(const QItemSelection& selected)
{
    if (selected.isEmpty() || selected.indexes().isEmpty())
        return;
    const MarketplaceDocument document = documentByProxyModelIndex(selected.indexes().first());
    if (!document)
        return;
    if (const auto memory = appMem())
        memory->writeInt(QString::fromLatin1(LAST_DOCUMENT_KEY),
                         static_cast<int>(static_cast<std::uint32_t>(document->marketplaceInfo().id)));
    m_selectionChanged(document);
}

void GalleryWidget::restoreLastDocumentFromAppMem()
{
    const auto memory = appMem();
    // Stored as its low 32 bits and read back widened with sign: ids of 2^31 and more are not found.
    const std::int64_t stored = memory ? memory->readInt(QString::fromLatin1(LAST_DOCUMENT_KEY), 0) : 0;
    // Zero is also the default for a missing entry, so it stands for no document.
    if (stored == 0)
        return;
    // A document that is not in the present list gives an invalid index here. Nothing is selected
    // then, and the stored id stays for a later list.
    const QModelIndex index = m_proxy->mapFromSource(m_model->modelIndexByDocumentId(static_cast<std::uint64_t>(stored)));
    if (!index.isValid())
        return;
    // Fires onSelectionChanged, so listeners hear of the restored document just as they do after a
    // click.
    listView->selectionModel()->select(index, QItemSelectionModel::SelectCurrent);
    ensureSelectedDocumentIsVisible();
}

// Does nothing in a hidden gallery or without a selection. setViewMode calls it because a change
// of mode moves the items.
void GalleryWidget::ensureSelectedDocumentIsVisible()
{
    if (!isVisible() || !listView->selectionModel() || listView->selectionModel()->selectedIndexes().isEmpty())
        return;
    listView->scrollTo(listView->selectionModel()->selectedIndexes().first(), QAbstractItemView::EnsureVisible);
}

void GalleryWidget::updateHintText(bool isSearch, bool categorySelected)
{
    // Remembered for updateDocumentCountLabel, which also runs on resizes, where nobody passes the
    // search state.
    m_isSearch = isSearch;
    QString hint;
    if (!m_proxy || m_proxy->rowCount() == 0) {
        // An empty list outside a search asks for a subfolder, and a search without a category
        // asks for one. A search within a category that finds nothing gets no hint, as the count
        // label already reports zero results.
        if (!isSearch)
            hint = defaultHintText();
        else if (!categorySelected)
            hint = galleryOwnText("Select a category to get results for your category based search.");
    }
    setHintText(hint);
    // setHintText has just shown any non-empty hint; while the busy picture is up it must go
    // again, as both sit in the centre.
    if (busyLabel->isVisible())
        hintLabel->hide();
    updateDocumentCountLabel();
}

void GalleryWidget::updateDocumentCountLabel()
{
    const int count = m_proxy ? m_proxy->rowCount() : 0;
    QString text;
    QString toolTip;
    bool richText = false;
    const QFontMetrics metrics(labelDocumentCount->font(), labelDocumentCount);
    const int width = labelDocumentCount->width();
    if (m_isSearch) {
        const QString full = galleryOwnText("%1 search result(s)", count).arg(count);
        text = metrics.elidedText(full, Qt::ElideRight, width);
        // elidedText returns a text that fits unchanged, so a difference means it was cut and the
        // full text belongs in the tooltip.
        if (text != full)
            toolTip = full;
    } else if (count > 0) {
        const QString prefix = galleryOwnText("%1 worksheets in category").arg(count) + QLatin1Char(' ');
        // The category name comes from the server: escaped before it joins the markup.
        const QString rich = prefix + QStringLiteral("<i>%1</i>").arg(escapedForRichText(m_groupName));
        // Measured without markup, because the tags would count as visible characters.
        const QString elided = metrics.elidedText(prefix + m_groupName, Qt::ElideRight, width);
        if (elided.endsWith(QChar(0x2026))) {
            // A cut within the name drops the whole name; a cut within the prefix shows the cut
            // text. With 12 documents the English prefix has 26 characters: an elided text of 30
            // reaches into the name and yields the bare prefix, one of 20 is shown as it is.
            text = elided.size() > prefix.size() ? prefix : elided;
            toolTip = rich;
        } else {
            text = rich;
            richText = true;
        }
    }
    // Plain parts are shown as written even where they look like markup.
    labelDocumentCount->setTextFormat(richText ? Qt::RichText : Qt::PlainText);
    labelDocumentCount->setText(text);
    labelDocumentCount->setToolTip(toolTip);
}

void GalleryWidget::setHintText(const QString& text)
{
    hintLabel->setText(text);
    hintLabel->setVisible(!text.isEmpty());
    // Comes after the text is set, because the label's size follows from it.
    fitHint();
}

QString GalleryWidget::defaultHintText() const
{
    return galleryOwnText("Choose a subfolder from the categories on the left panel or start a search");
}

// The hint and the busy picture share the centre, so showing one hides the other. The movie is
// stopped while it is out of sight.
void GalleryWidget::setBusyIndicatorVisible(bool visible)
{
    if (visible)
        m_busyMovie->start();
    else
        m_busyMovie->stop();
    hintLabel->setVisible(!visible);
    busyLabel->setVisible(visible);
}

void GalleryWidget::setViewMode(QListView::ViewMode mode)
{
    if (listView->viewMode() == mode)
        return;
    listView->setViewMode(mode);
    listView->setSpacing(mode == QListView::IconMode ? 32 : 0);
    ensureSelectedDocumentIsVisible();
    updateViewTypeButtons();
}

QListView::ViewMode GalleryWidget::viewMode() const { return listView->viewMode(); }

// The buttons form no exclusive group, so both are set from the view's mode. setChecked does not
// emit clicked, so the handlers that write to the memory do not run.
void GalleryWidget::updateViewTypeButtons()
{
    btnViewTypeIcon->setChecked(viewMode() == QListView::IconMode);
    btnViewTypeList->setChecked(viewMode() == QListView::ListMode);
}

// Before initialize there is no proxy to ask, and the answer is alphabetical.
SortMode GalleryWidget::sortMode() const { return m_proxy ? m_proxy->sortMode() : Alphabetically; }

// Stores the name without redrawing: the label takes it up at its next update, so set it before
// setDocuments if name and count are to match.
void GalleryWidget::setSelectedGroupName(const QString& name) { m_groupName = name; }

QModelIndex GalleryWidget::proxyModelIndexByDocumentId(std::uint64_t id) const
{
    return m_proxy->mapFromSource(m_model->modelIndexByDocumentId(id));
}

// Takes an index of the view. Its row is the sorted position and differs from the model's row, so
// such an index must not go to documentByModelIndex, which expects one of the model.
MarketplaceDocument GalleryWidget::documentByProxyModelIndex(const QModelIndex& index) const
{
    return m_model->documentAtIndex(m_proxy->mapToSource(index));
}

MarketplaceDocument GalleryWidget::documentByModelIndex(const QModelIndex& index) const
{
    return m_model->documentAtIndex(index);
}

void GalleryWidget::registerDownloadFunction(const DownloadFunction& function) { m_download = function; }

void GalleryWidget::registerShowLargePreviewFunction(const ShowLargePreviewFunction& function)
{
    m_showLargePreview = function;
}

// Callbacks also run for a selection restored by setDocuments. Dropping the returned connection
// does not disconnect it: a listener that may go before the gallery has to disconnect or hold it
// in a scoped connection.
nod::connection GalleryWidget::connectGallerySelectionChangedSignal(
    const std::function<void(MarketplaceDocument)>& callback) const
{
    return m_selectionChanged.connect(callback);
}

nod::connection GalleryWidget::connectGallerySortingChangedSignal(const std::function<void()>& callback) const
{
    return m_sortingChanged.connect(callback);
}

// Null once the memory's owner has released it; callers test the result.
std::shared_ptr<IApplicationMemory> GalleryWidget::appMem() const { return m_memory.lock(); }

void GalleryWidget::onSortChanged(int index)
{
    // The proxy is re-sorted before the signal goes out, so listeners already find the new order.
    m_proxy->setSortMode(static_cast<SortMode>(sortBy->itemData(index).toInt()));
    m_sortingChanged();
    if (const auto memory = appMem())
        memory->writeInt(QString::fromLatin1(SORT_BY_KEY), sortBy->currentData().toInt());
}

void GalleryWidget::centre(QWidget* label)
{
    // A label larger than the gallery gets a negative position and is cut equally on both sides:
    // the 256 pixel busy label in a gallery 200 wide starts at -28.
    label->move((width() - label->width()) / 2, (height() - label->height()) / 2);
}

void GalleryWidget::fitHint()
{
    // adjustSize would give the wrapped hint the height of its preferred width and cut it where the
    // gallery is narrower: it gets the height of the width it has.
    const int width = std::max(1, std::min(hintLabel->sizeHint().width(), this->width()));
    // Takes the taller of the two heights, and resizes before centring because centre reads the
    // label's size.
    hintLabel->resize(width, std::max(hintLabel->heightForWidth(width), hintLabel->sizeHint().height()));
    centre(hintLabel);
}

bool GalleryWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == labelDocumentCount && event->type() == QEvent::Resize)
        updateDocumentCountLabel();
    // The event is passed on, not consumed, so the label still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

int GalleryWidget::oneRowHeaderWidth() const
{
    // The count gives way (it is cut to its room); the gaps are the two fixed spacers.
    const int spacing = horizontalLayout->spacing();
    // Eight items stand in the single row, counting the two spacers, which makes seven gaps. With
    // a spacing of 6 the header needs 10 + 20 + 42 = 72 pixels besides its widgets.
    return 10 + 20 + labelSortBy->sizeHint().width() + sortBy->sizeHint().width() + labelViewType->sizeHint().width() +
           btnViewTypeIcon->sizeHint().width() + btnViewTypeList->sizeHint().width() + 7 * spacing;
}

// The wider of the two rows decides. The second also holds the count label, whose width is left
// out because it gives way, but whose gap makes the spacings three.
int GalleryWidget::twoRowHeaderWidth() const
{
    const int spacing = horizontalLayout->spacing();
    const int sorting = labelSortBy->sizeHint().width() + sortBy->sizeHint().width() + spacing;
    const int viewing = labelViewType->sizeHint().width() + btnViewTypeIcon->sizeHint().width() +
                        btnViewTypeList->sizeHint().width() + 3 * spacing;
    return std::max(sorting, viewing);
}

// Reports the width of the two-row header. The layout's own minimum would follow the present
// single row and keep a parent layout from making the gallery narrow enough to switch.
QSize GalleryWidget::minimumSizeHint() const
{
    const QMargins margins = verticalLayout->contentsMargins();
    return QSize(std::max(200, twoRowHeaderWidth() + margins.left() + margins.right()),
                 QWidget::minimumSizeHint().height());
}

// Both rows are emptied first, so this works from either arrangement. The widgets remain children
// of the header container and can be added again at once.
void GalleryWidget::arrangeHeader(bool twoRows)
{
    m_twoRowHeader = twoRows;
    for (QLayout* row : {static_cast<QLayout*>(horizontalLayout), static_cast<QLayout*>(secondHeaderRow)})
        while (QLayoutItem* item = row->takeAt(0))
            delete item; // the widgets stay: only their places go
    const auto gap = [](int width) { return new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum); };
    if (twoRows) {
        horizontalLayout->addWidget(labelSortBy);
        horizontalLayout->addWidget(sortBy);
        // Keeps the sort box at the left; in the single row the count label takes up the spare
        // width.
        horizontalLayout->addStretch();
        secondHeaderRow->addWidget(labelDocumentCount);
        secondHeaderRow->addWidget(labelViewType);
        secondHeaderRow->addWidget(btnViewTypeIcon);
        secondHeaderRow->addWidget(btnViewTypeList);
        return;
    }
    horizontalLayout->addWidget(labelDocumentCount);
    horizontalLayout->addItem(gap(10));
    horizontalLayout->addWidget(labelSortBy);
    horizontalLayout->addWidget(sortBy);
    horizontalLayout->addItem(gap(20));
    horizontalLayout->addWidget(labelViewType);
    horizontalLayout->addWidget(btnViewTypeIcon);
    horizontalLayout->addWidget(btnViewTypeList);
}

void GalleryWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QMargins margins = verticalLayout->contentsMargins();
    // The header is rebuilt only when the arrangement changes, not on every resize. With side
    // margins of 1 and 0, a gallery 500 wide offers 499 pixels, so a header needing 500 goes to
    // two rows.
    if (const bool twoRows = width() - margins.left() - margins.right() < oneRowHeaderWidth(); twoRows != m_twoRowHeader)
        arrangeHeader(twoRows);
    centre(busyLabel);
    fitHint();
    updateDocumentCountLabel();
}

} // namespace JXV::marketplace::ui
