/*
 * A frameless popup grid in which the pointer picks a table size. It watches the events of the
 * whole application instead of its own: a move turns the global position into a size,
 * setTableSize() recolours the cells and reports it, and a button press or Escape ends the choice.
 * Closing runs closeEvent(), which reports whether the size was accepted, and the widget then
 * deletes itself. The application filter must not outlive the choice, so the ways out call
 * stopWatching().
 */
#include <Vistrel/TableX/TableSizeSelectionWidget.h>

#include <Core/BaseException.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>

namespace JXV::uibase {

namespace {

const QColor gridLineColor(100, 100, 100);

QPalette cellPalette(QColor background)
{
    // Qt draws a plain box frame in the WindowText colour, and Window fills the cell because
    // auto-fill is on.
    QPalette palette;
    palette.setColor(QPalette::All, QPalette::Window, background);
    palette.setColor(QPalette::All, QPalette::WindowText, gridLineColor);
    return palette;
}

} // namespace

TableSizeSelectionWidget::TableSizeSelectionWidget(QWidget* button, TableSize size)
    : QFrame(button, Qt::Tool | Qt::FramelessWindowHint)
    , m_sizeChanged(std::make_shared<Signals::Signal<TableSize>>())
    , m_selectionFinished(std::make_shared<Signals::Signal<bool>>())
    , m_button(button)
    , m_normalPalette(cellPalette(Qt::transparent))
    , m_selectedPalette(cellPalette(QColor(60, 60, 60, 100)))
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The popup gets no mouse events itself, so the pointer is followed through the application
    // filter installed next.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    qApp->installEventFilter(this);
    setProperty("dv-style", QStringLiteral("sidebar"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_gridFrame = new QFrame(this);
    QPalette framePalette = m_gridFrame->palette();
    framePalette.setColor(QPalette::All, QPalette::WindowText, gridLineColor);
    m_gridFrame->setPalette(framePalette);
    m_gridFrame->setAttribute(Qt::WA_MouseTracking);
    m_gridFrame->setFrameShape(QFrame::Box);
    m_gridFrame->setFrameShadow(QFrame::Plain);
    m_gridFrame->setLineWidth(1);
    m_gridLayout = new QGridLayout(m_gridFrame);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setHorizontalSpacing(0);
    m_gridLayout->setVerticalSpacing(0);
    layout->addWidget(m_gridFrame);

    for (int column = 0; column < GRID_COLUMNS; ++column) {
        for (int row = 0; row < GRID_ROWS; ++row) {
            auto* cell = new QFrame(m_gridFrame);
            cell->setAttribute(Qt::WA_TransparentForMouseEvents);
            cell->setMinimumSize(CELL_WIDTH, CELL_HEIGHT);
            cell->setMaximumSize(CELL_WIDTH, CELL_HEIGHT);
            cell->setFrameShape(QFrame::Box);
            cell->setFrameShadow(QFrame::Plain);
            cell->setLineWidth(1);
            cell->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            cell->setAutoFillBackground(true);
            cell->setPalette(m_normalPalette);
            m_gridLayout->addWidget(cell, row, column);
        }
    }
    m_gridFrame->resize(m_gridLayout->sizeHint());

    // The popup overlaps the button's last pixel row: with a button height of 24 it is placed at y
    // = 23.
    move(button->mapToGlobal(QPoint(0, button->height() - 1)));
    // This needs the finished cells, and whatever it emits goes out before a caller can connect.
    setTableSize(size);
}

TableSizeSelectionWidget::~TableSizeSelectionWidget()
{
    // This covers a popup destroyed along with its button without being closed; closeEvent() does
    // not run then.
    stopWatching();
}

QWidget* TableSizeSelectionWidget::cell(int column, int row) const
{
    QLayoutItem* item = m_gridLayout->itemAtPosition(row, column);
    return item ? item->widget() : nullptr;
}

QString TableSizeSelectionWidget::sizeText(TableSize size)
{
    // Rows come first in the text although the pair holds columns first: {3, 2} reads as 2⨯3.
    return QString::number(size.second) + QChar(0x2A2F) + QString::number(size.first);
}

void TableSizeSelectionWidget::setTableSize(TableSize size)
{
    // Moves within one cell stop here, without recolouring or a repeated signal.
    if (size == m_tableSize)
        return;
    m_tableSize = size;
    for (int column = 0; column < GRID_COLUMNS; ++column) {
        for (int row = 0; row < GRID_ROWS; ++row) {
            const bool selected = static_cast<std::size_t>(column) < size.first && static_cast<std::size_t>(row) < size.second;
            cell(column, row)->setPalette(selected ? m_selectedPalette : m_normalPalette);
        }
    }
    // A zero size clears the highlight but is not reported, so listeners keep the last real size.
    if (size.first != 0 && size.second != 0)
        m_sizeChanged->emit(size);
}

void TableSizeSelectionWidget::cancel()
{
    // closeEvent() emits this flag, so it must be set before close().
    m_accepted = false;
    m_tableSize = {0, 0};
    stopWatching();
    close();
}

void TableSizeSelectionWidget::closeEvent(QCloseEvent* event)
{
    m_selectionFinished->emit(m_accepted);
    QWidget::closeEvent(event);
    stopWatching();
}

void TableSizeSelectionWidget::stopWatching()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

TableSizeSelectionWidget::TableSize TableSizeSelectionWidget::tableSizeFromPos(const QPoint& point) const
{
    const QRect first = m_gridLayout->cellRect(0, 0);
    const int cellWidth = first.width();
    const int cellHeight = first.height();
    // This guards the divisions below against zero; the {0, 0} answer makes setTableSize() clear
    // the highlight.
    if (cellWidth <= 0 || cellHeight <= 0) {
        JXV_WARN("Cell size is invalid.");
        return {0, 0};
    }
    const QPoint inGrid = m_gridFrame->mapFrom(this, point);
    std::size_t columns = 0;
    if (inGrid.x() > 0) {
        const int quotient = inGrid.x() / cellWidth;
        // With cells 20 wide, x = 45 gives quotient 2 and thus 3 columns; past the last column the
        // count becomes 0, which makes the function keep the current size.
        columns = quotient >= GRID_COLUMNS ? 0 : static_cast<std::size_t>(quotient) + 1;
    }
    if (inGrid.y() > 0) {
        const int quotient = inGrid.y() / cellHeight;
        if (quotient <= GRID_ROWS - 1 && columns != 0)
            return {columns, static_cast<std::size_t>(quotient) + 1};
    }
    return m_tableSize;
}

bool TableSizeSelectionWidget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint global = mouse->screenPos().toPoint();
        const QPoint local = mapFromGlobal(global);
        setTableSize(tableSizeFromPos(local));
        if (m_gridFrame->geometry().contains(local))
            QToolTip::showText(global, sizeText(m_tableSize), this);
        else
            QToolTip::hideText();
        return false;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint local = mapFromGlobal(mouse->screenPos().toPoint());
        if (mouse->button() == Qt::LeftButton)
            setTableSize(tableSizeFromPos(local));
        else
            m_accepted = false;
        stopWatching();
        close();
        // close() merely schedules the deletion, so rect() is still usable; a press inside the
        // popup is swallowed, one outside still reaches its target.
        return rect().contains(local);
    }
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            m_accepted = false;
            m_tableSize = {0, 0};
            stopWatching();
            close();
            // Consuming Escape keeps it from also acting on the window behind, such as closing a
            // dialog.
            return true;
        }
        return false;
    default:
        return QFrame::eventFilter(watched, event);
    }
}

} // namespace JXV::uibase
