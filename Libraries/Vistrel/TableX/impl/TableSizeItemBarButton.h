#pragma once

#include <Vistrel/TableX/TableSizeSelectionWidget.h>

#include <Vistrel/AdvancedToolTips/AdvancedToolTipWidget.h>
#include <Vistrel/TaggedPushButton.h>
#include <Vistrel/VistrelExport.h>

#include <QPointer>

#include <memory>

namespace JXV::uibase {

// An item-bar button that shows the chosen table size ("2⨯3") and opens the size grid below itself.
// While the grid is open the size and text follow the pointer; a cancelled choice restores the size
// from before. The selection-finished signal reports whether a size was accepted.
class JXV_VISTREL_EXPORT TableSizeItemBarButton : public AdvancedToolTipWidget<TaggedPushButton>
{
    Q_OBJECT

public:
    using TableSize = TableSizeSelectionWidget::TableSize;

    explicit TableSizeItemBarButton(QWidget* parent = nullptr);
    TableSizeItemBarButton(QIcon icon, QString text, QWidget* parent = nullptr);

    void init();
    void updateButtonText();
    TableSize tableSize() const { return m_tableSize; }
    void setSelectedTableSize(const TableSize& size);
    void onClicked(bool checked);
    void onToggled(bool checked);

    const std::shared_ptr<Signals::Signal<bool>>& selectionFinishedSignal() const { return m_selectionFinished; }
    TableSizeSelectionWidget* openPopup() const { return m_popup; }

private:
    std::shared_ptr<Signals::Signal<bool>> m_selectionFinished;
    QPointer<TableSizeSelectionWidget> m_popup;
    nod::scoped_connection m_sizeChangedConnection;
    nod::scoped_connection m_selectionFinishedConnection;
    TableSize m_tableSize{3, 2};
};

} // namespace JXV::uibase
