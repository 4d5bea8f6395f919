// TableSizeSelectionWidget, the 8 x 8 grid below a table-size button.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <Core/Signals/Signal.h>

#include <QFrame>
#include <QPalette>

#include <cstddef>
#include <memory>
#include <utility>

class QGridLayout;

namespace JXV::uibase {

// The 8 x 8 grid below a table-size button: the size follows the pointer, a left click accepts it,
// Escape or another button cancels. It watches every event of the application while open and deletes
// itself when closed.
class JXV_VISTREL_EXPORT TableSizeSelectionWidget : public QFrame
{
    Q_OBJECT

public:
    using TableSize = std::pair<std::size_t, std::size_t>; // columns, rows

    static constexpr int GRID_COLUMNS = 8;
    static constexpr int GRID_ROWS = 8;
    static constexpr int CELL_WIDTH = 24;
    static constexpr int CELL_HEIGHT = 18;

    TableSizeSelectionWidget(QWidget* button, TableSize size);
    ~TableSizeSelectionWidget() override;

    void setTableSize(TableSize size);
    TableSize tableSize() const { return m_tableSize; }
    void cancel();
    TableSize tableSizeFromPos(const QPoint& point) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    const std::shared_ptr<Signals::Signal<TableSize>>& sizeChangedSignal() const { return m_sizeChanged; }
    const std::shared_ptr<Signals::Signal<bool>>& selectionFinishedSignal() const { return m_selectionFinished; }
    QFrame* gridFrame() const { return m_gridFrame; }
    QWidget* cell(int column, int row) const;

    // The size as shown: rows, U+2A2F, columns ("2⨯3" for 3 columns and 2 rows).
    static QString sizeText(TableSize size);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void stopWatching();

    std::shared_ptr<Signals::Signal<TableSize>> m_sizeChanged;
    std::shared_ptr<Signals::Signal<bool>> m_selectionFinished;
    QWidget* m_button = nullptr;
    QFrame* m_gridFrame = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    TableSize m_tableSize{0, 0};
    QPalette m_normalPalette;
    QPalette m_selectedPalette;
    bool m_accepted = true;
};

} // namespace JXV::uibase
