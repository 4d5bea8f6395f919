/*
 * Shows marketplace categories as a tree and keeps the selected one in the application memory, if
 * it has been given one. initialize() should come before setGroups(), because filling the tree
 * restores the remembered category. Selections made in code and those made by the user leave
 * through separate signals: selectGroup raises the first, clicks and key presses the second. Id,
 * locked state and misc state are stored as data roles on each item, and the queries, icons and
 * filter read them from there.
 */
#include <Bazaro/GroupTreeWidget.h>
#include <Bazaro/RichTextSupport.h>

#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QScrollBar>

namespace JXV::marketplace::ui {

namespace {

const QString TREE_BUSY_ANIMATION = QStringLiteral(":/icons/common/busy-indicator.gif");
constexpr int TREE_BUSY_SIZE = 64;
constexpr int TREE_BUSY_TOP = 40;

// Visits a parent before its children and ends as soon as visit returns true. The flag is passed
// by reference, so one hit stops the sibling loops at every level of the recursion and the
// caller's own loop.
void visitPreOrder(QTreeWidgetItem* item, const std::function<bool(QTreeWidgetItem*)>& visit, bool& stopped)
{
    if (stopped)
        return;
    if (visit(item)) {
        stopped = true;
        return;
    }
    for (int index = 0; index < item->childCount() && !stopped; ++index)
        visitPreOrder(item->child(index), visit, stopped);
}

} // namespace

GroupTreeWidget::GroupTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContentsMargins(0, 0, 0, 0);
    // A single click already toggles a branch in onItemClicked; Qt's own double-click toggle would
    // work against it.
    setExpandsOnDoubleClick(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_busyIndicator = new QLabel(this);
    m_busyIndicator->setFixedSize(TREE_BUSY_SIZE, TREE_BUSY_SIZE);
    m_busyMovie = new QMovie(TREE_BUSY_ANIMATION, QByteArray(), m_busyIndicator);
    m_busyMovie->setScaledSize(QSize(TREE_BUSY_SIZE, TREE_BUSY_SIZE));
    m_busyIndicator->setMovie(m_busyMovie);
    m_busyIndicator->hide();

    connect(this, &QTreeWidget::itemExpanded, this, &GroupTreeWidget::setIconOpen);
    connect(this, &QTreeWidget::itemCollapsed, this, &GroupTreeWidget::setIconClosed);
}

GroupTreeWidget::~GroupTreeWidget() = default;

void GroupTreeWidget::initialize(std::shared_ptr<IApplicationMemory> memory, std::shared_ptr<IMarketplaceAL> client)
{
    m_memory = memory;
    if (client)
        m_progressConnection =
            client->connectGroupsLoadingProgressSignal([this](double progress) { updateBusyIndicator(progress); });
    // Dropping the earlier connection keeps a repeated initialize from handling each click twice,
    // which would open a branch and close it again at once.
    disconnect(m_clickConnection);
    m_clickConnection = connect(this, &QTreeWidget::itemClicked, this,
                                [this](QTreeWidgetItem* item, int) { onItemClicked(item); });
}

void GroupTreeWidget::setGroups(const std::vector<MarketplaceGroup>& groups)
{
    clear();
    for (const MarketplaceGroup& group : groups)
        addTopLevelItem(createTreeNodeRecursive(group));
    // An empty tree must not be searched: the remembered id would not be found, and selectGroup
    // would overwrite it with 0.
    if (!groups.empty())
        restoreLastSelection();
}

// Returns an item without a parent; the caller takes it over by adding it to the tree or to a
// parent item.
QTreeWidgetItem* GroupTreeWidget::createTreeNodeRecursive(const MarketplaceGroup& group)
{
    auto* item = new QTreeWidgetItem();
    item->setText(0, group.name());
    item->setData(0, Qt::ToolTipRole, literalToolTip(group.name()));
    // Category ids fit an unsigned int (the client refuses larger ones).
    item->setData(0, IdRole, static_cast<unsigned int>(group.id()));
    item->setData(0, LockedRole, group.isLocked());
    item->setData(0, MiscRole, group.isMiscGroup());
    // Reads LockedRole, so it has to follow the setData calls above.
    setIconClosed(item);
    for (const MarketplaceGroup& child : group.children())
        item->addChild(createTreeNodeRecursive(child));
    return item;
}

void GroupTreeWidget::restoreLastSelection()
{
    // The id is stored as a signed int, and the step through unsigned int undoes that. 3000000000
    // is stored as -1294967296 and comes back as 3000000000; a direct cast to a 64-bit unsigned
    // long would extend the sign instead. The default 0 means nothing was remembered.
    if (const auto memory = m_memory.lock())
        selectGroup(static_cast<unsigned long>(static_cast<unsigned int>(memory->readInt(QString::fromLatin1(SELECTED_GROUP_KEY), 0))),
                    false);
}

void GroupTreeWidget::updateGroupInAppMem()
{
    if (const auto memory = m_memory.lock())
        memory->writeInt(QString::fromLatin1(SELECTED_GROUP_KEY), static_cast<int>(selectedGroupId()));
}

QTreeWidgetItem* GroupTreeWidget::selectedItem() const
{
    // Single selection mode allows one item at most, so the first is the only one.
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? nullptr : items.first();
}

unsigned long GroupTreeWidget::selectedGroupId() const
{
    const QTreeWidgetItem* item = selectedItem();
    return item ? item->data(0, IdRole).toUInt() : 0;
}

QString GroupTreeWidget::selectedGroupName() const
{
    const QTreeWidgetItem* item = selectedItem();
    return item ? item->text(0) : QString();
}

bool GroupTreeWidget::isLockedGroupSelected() const
{
    const QTreeWidgetItem* item = selectedItem();
    return item && item->data(0, LockedRole).toBool();
}

bool GroupTreeWidget::isMiscGroupSelected() const
{
    const QTreeWidgetItem* item = selectedItem();
    return item && item->data(0, MiscRole).toBool();
}

// Walks from the selected item up to the root and puts each name in front, giving for example
// "Science : Physics : Optics". Without a selection the result is empty.
QString GroupTreeWidget::fullGroupSelectionPath() const
{
    QStringList names;
    for (const QTreeWidgetItem* item = selectedItem(); item; item = item->parent())
        names.prepend(item->text(0));
    return names.join(QStringLiteral(" : "));
}

// Returns true only if a different item was found and selected. An id that is already selected
// returns at once, with no scrolling and no signal; 0 or an unknown id clears the selection. With
// silent set, neither the application memory nor the signal is touched.
bool GroupTreeWidget::selectGroup(unsigned long id, bool silent)
{
    if (id == selectedGroupId())
        return false;
    // Closes all branches first; scrollToItem later reopens those that lead to the found item.
    collapseAll();
    QTreeWidgetItem* found = nullptr;
    if (id != 0) {
        bool stopped = false;
        for (int index = 0; index < topLevelItemCount() && !stopped; ++index)
            visitPreOrder(topLevelItem(index), [id, &found](QTreeWidgetItem* item) {
                if (item->data(0, IdRole).toUInt() != id)
                    return false;
                found = item;
                return true;
            }, stopped);
    }
    if (found) {
        const QModelIndex index = indexFromItem(found);
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        if (!silent) {
            updateGroupInAppMem();
            m_selectionChanged(selectedGroupId(), selectedGroupName());
        }
        scrollToItem(found, QAbstractItemView::PositionAtCenter);
        return true;
    }
    selectionModel()->clearSelection();
    if (!silent) {
        updateGroupInAppMem();
        m_selectionChanged(0, QString());
    }
    return false;
}

// An item stays visible if its own id or that of any descendant is in the set; an empty set hides
// them all.
void GroupTreeWidget::filterByIds(const std::set<unsigned long>& ids)
{
    hide();
    for (int index = 0; index < topLevelItemCount(); ++index)
        filterRecursive(topLevelItem(index), ids);
    show();
}

bool GroupTreeWidget::filterRecursive(QTreeWidgetItem* item, const std::set<unsigned long>& ids)
{
    bool matches = ids.count(item->data(0, IdRole).toUInt()) > 0;
    // The recursive call stands left of the || on purpose: the other way round, a first match
    // would skip the remaining children and leave their hidden state out of date.
    for (int index = 0; index < item->childCount(); ++index)
        matches = filterRecursive(item->child(index), ids) || matches;
    item->setHidden(!matches);
    return matches;
}

void GroupTreeWidget::ensureSelectedGroupIsVisible()
{
    // Always scrolls: the dialog calls this once after its first layout, when the view knows its size.
    if (QTreeWidgetItem* item = selectedItem())
        scrollToItem(item, QAbstractItemView::PositionAtCenter);
}

void GroupTreeWidget::setToolTipsEnabled(bool enabled) { m_toolTipsEnabled = enabled; }

// The animation is for an empty tree that is still loading. A progress of 40 shows it while there
// are no top-level items; 100, a negative value or existing items hide it.
void GroupTreeWidget::updateBusyIndicator(double progress)
{
    const bool busy = progress >= 0 && progress < 100 && topLevelItemCount() == 0;
    if (busy) {
        m_busyMovie->start();
        m_busyIndicator->show();
    } else {
        m_busyMovie->stop();
        m_busyIndicator->hide();
    }
}

// Reports changes made through selectGroup without silent, including the restored selection;
// clicks and keys do not arrive here.
nod::connection GroupTreeWidget::connectGroupTreeSelectionChangedSignal(const SelectionCallback& callback) const
{
    return m_selectionChanged.connect(callback);
}

// Reports clicks and key presses only, so a listener can react to the user without being triggered
// by selections made in code.
nod::connection GroupTreeWidget::connectGroupTreeUserSelectionChangedSignal(const SelectionCallback& callback) const
{
    return m_userSelectionChanged.connect(callback);
}

// Only locked categories change their look when opened; the others have the same icon in both
// states.
void GroupTreeWidget::setIconOpen(QTreeWidgetItem* item)
{
    const bool locked = item->data(0, LockedRole).toBool();
    item->setIcon(0, QIcon(locked ? QStringLiteral(":/icons/common/folder_blue_16px.png")
                                  : QStringLiteral(":/icons/common/folder_document_blue_16px.png")));
}

void GroupTreeWidget::setIconClosed(QTreeWidgetItem* item)
{
    const bool locked = item->data(0, LockedRole).toBool();
    item->setIcon(0, QIcon(locked ? QStringLiteral(":/icons/common/folder_closed_blue_16px.png")
                                  : QStringLiteral(":/icons/common/folder_document_blue_16px.png")));
}

void GroupTreeWidget::setIconWithDocument(QTreeWidgetItem* item)
{
    item->setIcon(0, QIcon(QStringLiteral(":/icons/common/folder_document_blue_16px.png")));
}

void GroupTreeWidget::emitUserSelection()
{
    // Stored before the signal goes out, so listeners that read the application memory already
    // find the new id.
    updateGroupInAppMem();
    m_userSelectionChanged(selectedGroupId(), selectedGroupName());
}

// A click on a category with children also toggles it. The selection is reported on every click,
// even if it has not changed.
void GroupTreeWidget::onItemClicked(QTreeWidgetItem* item)
{
    if (item && item->childCount() > 0)
        item->setExpanded(!item->isExpanded());
    emitUserSelection();
}

void GroupTreeWidget::keyPressEvent(QKeyEvent* event)
{
    // The base class moves the selection, so the id is taken before and compared after; keys that
    // leave it unchanged report nothing.
    const unsigned long before = selectedGroupId();
    QTreeWidget::keyPressEvent(event);
    if (selectedGroupId() != before)
        emitUserSelection();
}

void GroupTreeWidget::resizeEvent(QResizeEvent* event)
{
    QTreeWidget::resizeEvent(event);
    // Centred horizontally at a fixed distance from the top: a width of 300 gives x = 118.
    m_busyIndicator->move((width() - m_busyIndicator->width()) / 2, TREE_BUSY_TOP);
}

bool GroupTreeWidget::viewportEvent(QEvent* event)
{
    // Returning true ends the event here, so the base class never gets to show the tooltip.
    if (event->type() == QEvent::ToolTip && !m_toolTipsEnabled) {
        event->accept();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

} // namespace JXV::marketplace::ui
