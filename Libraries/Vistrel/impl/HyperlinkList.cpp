/*
 * Lists a document's links in a tree, with one top-level row per address and numbered children
 * once an address has several uses. The hidden second column carries the data that sorting,
 * clicking and opening work from: its text is the address and its user role the document item,
 * while column 0 is only a label. The helper is held weakly; it supplies page numbers, brings a
 * clicked item into view and is told when the list is destroyed. Call initialize() before adding
 * links, as labels already made are not rebuilt.
 */
#include <Vistrel/HyperlinkList.h>

#include <Vistrel/InfoLog.h>

#include <Vistrel/IDocumentItemHelper.h>
#include <Vistrel/Utils.h>

#include <QAction>
#include <QUrl>

namespace JXV::uibase {

namespace {
constexpr int UrlColumn = 1;
} // namespace

HyperlinkList::HyperlinkList(QWidget* parent)
    : QTreeWidget(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // An address does not wrap; too long for the row, it keeps its start and end (its tooltip has it whole).
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle);

    setSortingEnabled(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);

    setColumnCount(2);
    setColumnHidden(UrlColumn, true);
    sortByColumn(UrlColumn, Qt::AscendingOrder);
    setHeaderHidden(true);

    setContextMenuPolicy(Qt::ActionsContextMenu);
    m_openAction = new QAction(tr("Open link"), this);
    addAction(m_openAction);
    connect(m_openAction, &QAction::triggered, this, [this] { openSelectedLink(); });

    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* row, int) { showCorrespondingBaseItemInView(row); });
}

HyperlinkList::~HyperlinkList()
{
    if (const auto helper = m_helper.lock())
        helper->onLinkListDestroyed();
    m_helper.reset();
}

void HyperlinkList::initialize(std::shared_ptr<IDocumentItemHelper> helper)
{
    m_helper = helper;
}

// For three uses of one address, the first makes a single row; the second finds it without
// children, makes it a group with its own use as child 1 and adds child 2; the third adds child 2
// + 1 = 3.
void HyperlinkList::addLink(const QString& url, QObject* item)
{
    QTreeWidgetItem* row = findItem(url);
    if (!row) {
        addTopLevelItem(createTreeWidgetItem(url, item, std::nullopt));
        return;
    }
    if (row->childCount() == 0) {
        // The single row becomes a group: its own use is the first child.
        row->addChild(createTreeWidgetItem(row->text(UrlColumn), row->data(UrlColumn, Qt::UserRole), 1));
        row->setText(0, tr("Link from multiple items: %1").arg(row->text(UrlColumn), 0, QLatin1Char(' ')));
        row->setData(UrlColumn, Qt::UserRole, QVariant());
    }
    row->addChild(createTreeWidgetItem(url, item, row->childCount() + 1));
}

QTreeWidgetItem* HyperlinkList::findItem(const QString& url) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = topLevelItem(i);
        // Addresses that differ only in case share a row, which keeps the spelling added first.
        if (row->text(UrlColumn).compare(url, Qt::CaseInsensitive) == 0)
            return row;
    }
    return nullptr;
}

QTreeWidgetItem* HyperlinkList::createTreeWidgetItem(const QString& url, QObject* item, std::optional<int> number)
{
    return createTreeWidgetItem(url, QVariant::fromValue(item), number);
}

QTreeWidgetItem* HyperlinkList::createTreeWidgetItem(const QString& url, QVariant item, std::optional<int> number)
{
    // The 0 is the standard item type, not a parent; the caller's addTopLevelItem() or addChild()
    // takes ownership of the row.
    auto* row = new QTreeWidgetItem(0);
    row->setText(0, linkInfo(url, item.value<QObject*>(), number));
    row->setToolTip(0, url);
    row->setText(UrlColumn, url);
    row->setData(UrlColumn, Qt::UserRole, item);
    return row;
}

QString HyperlinkList::linkInfo(const QString& url, QObject* item, std::optional<int> number) const
{
    const auto helper = m_helper.lock();
    // With no helper, no item, or an item the helper does not have, there is no page to name, so
    // the address itself is the label.
    if (!helper || !item || !helper->hasItem(item))
        return url;
    const int page = helper->pageIndexOfItem(item) + 1;
    if (number)
        return tr("Item %1 (page %2)").arg(*number, 0, 10, QLatin1Char(' ')).arg(page, 0, 10, QLatin1Char(' '));
    // Each arg() fills the lowest marker left: the page goes to %2, then the address to %3. With
    // the address put in last, percent escapes in it are left alone.
    return tr("Item on page %2: %3").arg(page, 0, 10, QLatin1Char(' ')).arg(url, 0, QLatin1Char(' '));
}

void HyperlinkList::showCorrespondingBaseItemInView(QTreeWidgetItem* row)
{
    const auto helper = m_helper.lock();
    if (!helper || !row)
        return;
    helper->showItemInView(row->data(UrlColumn, Qt::UserRole).value<QObject*>(), true);
}

void HyperlinkList::openSelectedLink()
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (!selected.isEmpty())
        openUrl(selected.first());
}

void HyperlinkList::openUrl(QTreeWidgetItem* row)
{
    if (!row)
        return;
    const QString url = row->text(UrlColumn);
    VISTREL_INFO("Url: " + loggableUrl(url).toStdString());
    utils::openUrl(url);
}

// Keeps scheme, host and path; user name, password, port, query and fragment are left out of the
// logged text. Without a host, as in a mailto link, the two slashes are dropped as well.
QString HyperlinkList::loggableUrl(const QString& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    QString text = parsed.scheme() + QLatin1Char(':');
    if (!parsed.host().isEmpty())
        text += QStringLiteral("//") + parsed.host();
    return text + parsed.path();
}

} // namespace JXV::uibase
