// GroupTreeWidget, the marketplace's category tree.
#pragma once

#include <Bazaro/BazaroExport.h>

#include <Agora/IMarketplaceAL.h>

#include <Core/IApplicationMemory.h>

#include <nod/nod.hpp>

#include <QTreeWidget>

#include <functional>
#include <memory>
#include <set>

// Declares a category tree that reports picks through two signals carrying the same id and name.
// No member stores the picked category, so the selection getters depend on the tree's own items
// and their data roles. The application memory and the client arrive through initialize, so a
// newly constructed widget has neither.
class QLabel;
class QMovie;

namespace JXV::marketplace::ui {

// The marketplace's category tree: one pick, remembered across sessions, a busy indicator while the
// categories load, and filtering down to the categories that lead to a given set.
class JXV_BAZARO_EXPORT GroupTreeWidget : public QTreeWidget
{
    Q_OBJECT

public:
    // Changing this string would orphan the selection stored by earlier sessions.
    static constexpr const char* SELECTED_GROUP_KEY = "App.Dialog.Marketplace.GroupTree.SelectedGroupId";
    // Qt::UserRole is 256, so the three roles are 256, 257 and 258; a role sharing one of these
    // numbers would overwrite its value in the same item.
    static constexpr int IdRole = Qt::UserRole;
    static constexpr int LockedRole = Qt::UserRole + 1;
    static constexpr int MiscRole = Qt::UserRole + 2;

    using SelectionCallback = std::function<void(unsigned long id, QString name)>;

    explicit GroupTreeWidget(QWidget* parent = nullptr);
    ~GroupTreeWidget() override;

    void initialize(std::shared_ptr<IApplicationMemory> memory, std::shared_ptr<IMarketplaceAL> client);
    void setGroups(const std::vector<MarketplaceGroup>& groups);
    // In Qt an item outside a tree belongs to whoever holds it; adding it to the tree passes
    // ownership, and clearing the tree deletes it.
    QTreeWidgetItem* createTreeNodeRecursive(const MarketplaceGroup& group);
    void restoreLastSelection();
    void updateGroupInAppMem();

    unsigned long selectedGroupId() const;
    QString selectedGroupName() const;
    bool isLockedGroupSelected() const;
    bool isMiscGroupSelected() const;
    QString fullGroupSelectionPath() const;

    bool selectGroup(unsigned long id, bool silent);
    void filterByIds(const std::set<unsigned long>& ids);
    bool filterRecursive(QTreeWidgetItem* item, const std::set<unsigned long>& ids);
    void ensureSelectedGroupIsVisible();
    void setToolTipsEnabled(bool enabled);
    void updateBusyIndicator(double progress);

    // Dropping the returned connection does not disconnect it; a subscriber that may die before
    // the widget needs a nod::scoped_connection.
    nod::connection connectGroupTreeSelectionChangedSignal(const SelectionCallback& callback) const;
    nod::connection connectGroupTreeUserSelectionChangedSignal(const SelectionCallback& callback) const;

    void setIconOpen(QTreeWidgetItem* item);
    void setIconClosed(QTreeWidgetItem* item);
    void setIconWithDocument(QTreeWidgetItem* item);

    // The busy indicator, for tests and the owning dialog's layout.
    QLabel* busyIndicator() const { return m_busyIndicator; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Qt delivers tooltip requests for items here, as events of the viewport rather than of the
    // widget.
    bool viewportEvent(QEvent* event) override;

private:
    void onItemClicked(QTreeWidgetItem* item);
    QTreeWidgetItem* selectedItem() const;
    void emitUserSelection();

    // Does not keep the memory alive, so each use has to lock it and handle null.
    std::weak_ptr<IApplicationMemory> m_memory;
    // Mutable because the const connect methods add slots to it.
    mutable nod::signal<void(unsigned long, QString)> m_selectionChanged;
    mutable nod::signal<void(unsigned long, QString)> m_userSelectionChanged;
    QLabel* m_busyIndicator = nullptr;
    QMovie* m_busyMovie = nullptr;
    // Disconnects on destruction, so later progress cannot call into a destroyed widget.
    nod::scoped_connection m_progressConnection;
    // Unlike the scoped connection above, this handle does not disconnect when destroyed or
    // overwritten.
    QMetaObject::Connection m_clickConnection;
    bool m_toolTipsEnabled = false;
};

} // namespace JXV::marketplace::ui
