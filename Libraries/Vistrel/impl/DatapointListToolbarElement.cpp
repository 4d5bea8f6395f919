/*
 * Shows a list of data points as rows with number, value, legend, colour and a remove button,
 * inside a scroll area with an add button below. Text edits and picked colours change m_datapoints
 * and are then reported by m_datapointSignal. The add and remove buttons only emit a signal; the
 * list changes when the owner answers with addDatapoint, removeDatapoint or setDatapoints. A
 * different number of points rebuilds the grid, while the same number updates the existing
 * widgets. m_lastTouchedRow carries the row the user worked on across a rebuild, so that it can be
 * scrolled into view.
 */
#include <Vistrel/DatapointListToolbarElement.h>

#include <Vistrel/UndoRedoLineEdit.h>
#include <Vistrel/VerticalScrollArea.h>

#include <Vistrel/Utils.h>

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

namespace JXV::uibase {

namespace {

// A button as wide as it is high.
class QuadraticButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

    // Takes the height of the normal hint for both sides: a hint of 80 by 24 becomes 24 by 24.
    QSize sizeHint() const override
    {
        const int side = QPushButton::sizeHint().height();
        return {side, side};
    }
};

QPushButton* makeFlatIconButton(const QString& icon)
{
    auto* button = new QPushButton;
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(icon));
    button->setStyleSheet(QStringLiteral("QPushButton { min-width: 0px; }"));
    utils::applyFlatButtonStyle(button, false, QStringLiteral("transparent"), QString(), QString());
    return button;
}

} // namespace

DatapointListToolbarElement::DatapointListToolbarElement(const QString& title,
                                                         const std::vector<Datapoint>& datapoints,
                                                         int maximumHeight)
    : ToolbarElement(title, false, QBoxLayout::TopToBottom)
    , m_datapointSignal(std::make_shared<Signals::Signal<std::size_t, Datapoint>>())
    , m_addSignal(std::make_shared<Signals::Signal<>>())
    , m_removeSignal(std::make_shared<Signals::Signal<std::size_t>>())
    , m_datapoints(datapoints)
{
    m_scrollArea = new VerticalScrollArea;
    m_scrollArea->setMaximumHeight(maximumHeight);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background-color: transparent; border: none; }"));
    layout()->addWidget(m_scrollArea);

    createGridFromData();

    auto* addButton = makeFlatIconButton(QStringLiteral(":/Toolbar/add.png"));
    connect(addButton, &QPushButton::clicked, this, [this] {
        // One past the last row, which is the index the new point gets if the owner appends it:
        // with three points this is 3, and the rebuild then scrolls to the fourth row.
        m_lastTouchedRow = m_datapoints.size();
        m_addSignal->emit();
    });

    m_addButtonRow = new QWidget;
    auto* rowLayout = new QHBoxLayout(m_addButtonRow);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    rowLayout->addStretch();
    rowLayout->addWidget(addButton);
    m_addButtonRow->setContentsMargins(0, 0, 0, 0);
    layout()->addWidget(m_addButtonRow);

    connect(m_scrollArea, &VerticalScrollArea::verticalScrollBarVisibilityChanged, this,
            [this] { ensureAddButtonIsAlignedWithRemoveButtons(); });
    // Whether the scroll bar is visible is known only after the first layout, so the alignment
    // waits for the event loop.
    QTimer::singleShot(0, this, [this] { ensureAddButtonIsAlignedWithRemoveButtons(); });
}

DatapointListToolbarElement::~DatapointListToolbarElement()
{
    // The scroll area outlives this part of the element while the base deletes its children.
    m_scrollArea->disconnect(this);
}

// Takes over the owner's list without emitting a signal. Keeping the widgets when the count is
// unchanged preserves focus and cursor while the user types and the owner sends the same list
// back.
void DatapointListToolbarElement::setDatapoints(const std::vector<Datapoint>& datapoints)
{
    if (datapoints.size() != m_datapoints.size()) {
        m_datapoints = datapoints;
        createGridFromData();
        return;
    }
    if (datapoints == m_datapoints)
        return;
    m_datapoints = datapoints;
    updateGridFromData();
}

void DatapointListToolbarElement::addDatapoint(const Datapoint& datapoint)
{
    m_datapoints.push_back(datapoint);
    createGridFromData();
}

// An index out of range is ignored. The rows after the removed one need new numbers and new
// indexes in their handlers, hence the full rebuild.
void DatapointListToolbarElement::removeDatapoint(std::size_t index)
{
    if (index >= m_datapoints.size())
        return;
    m_datapoints.erase(m_datapoints.begin() + static_cast<std::ptrdiff_t>(index));
    createGridFromData();
}

void DatapointListToolbarElement::updateGridFromData()
{
    // Only what changed is touched: a style sheet costs a re-polish of the button.
    for (std::size_t i = 0; i < m_datapoints.size() && i < m_valueEditors.size(); ++i) {
        const Datapoint& point = m_datapoints[i];
        // setText moves the cursor to the end, so equal text is left alone. It doesn't emit
        // textEdited, so an update from the owner is not reported back as an edit.
        if (m_valueEditors[i]->text() != point.value)
            m_valueEditors[i]->setText(point.value);
        if (m_legendEditors[i]->text() != point.legend)
            m_legendEditors[i]->setText(point.legend);
        applyColorStyle(m_colorButtons[i], point.color);
    }
}

// Builds a new grid for the current list and swaps it in. The handlers hold the index of their
// row, so they fit only as long as the number and order of points stay the same.
void DatapointListToolbarElement::createGridFromData()
{
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Value")), 0, 1);
    grid->addWidget(new QLabel(tr("Legend")), 0, 2);

    m_valueEditors.resize(m_datapoints.size());
    m_legendEditors.resize(m_datapoints.size());
    m_colorButtons.resize(m_datapoints.size());

    for (std::size_t i = 0; i < m_datapoints.size(); ++i) {
        // The titles fill row 0, so point 0 lands in row 1, which is also the number shown.
        // widgetForDatapoint relies on this offset of one.
        const int row = grid->rowCount();
        const Datapoint& point = m_datapoints[i];

        auto* number = new QLabel(QString::number(row));
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(number, row, 0);

        // An edit changes the element's copy of the data point and reports it.
        const auto addEditor = [&](QString Datapoint::*field, int width, int column) {
            auto* editor = new UndoRedoLineEdit(point.*field);
            editor->setFixedWidth(width);
            connect(editor, &QLineEdit::textEdited, this, [this, i, field](const QString& text) {
                // A replaced grid lives until its deferred deletion, so its index may lie beyond a
                // list that has become shorter.
                if (i >= m_datapoints.size())
                    return;
                m_lastTouchedRow = i;
                m_datapoints[i].*field = text;
                m_datapointSignal->emit(i, m_datapoints[i]);
            });
            grid->addWidget(editor, row, column);
            return editor;
        };
        m_valueEditors[i] = addEditor(&Datapoint::value, 120, 1);
        m_legendEditors[i] = addEditor(&Datapoint::legend, 180, 2);

        auto* color = new QuadraticButton;
        color->setCursor(Qt::PointingHandCursor);
        applyColorStyle(color, point.color);
        connect(color, &QPushButton::clicked, this, [this, i] {
            m_lastTouchedRow = i;
            showColorPicker(i);
        });
        grid->addWidget(color, row, 3);
        m_colorButtons[i] = color;

        auto* remove = makeFlatIconButton(QStringLiteral(":/Toolbar/remove.png"));
        connect(remove, &QPushButton::clicked, this, [this, i] {
            m_lastTouchedRow = i;
            m_removeSignal->emit(i);
        });
        grid->addWidget(remove, row, 4);
    }

    auto* gridWidget = new QWidget;
    gridWidget->setLayout(grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    gridWidget->setContentsMargins(6, 0, 0, 0);

    // Keeps a scroll bar that was not there from appearing while the grids are swapped;
    // resizeEvent sets the policy back to AsNeeded.
    if (!m_scrollArea->verticalScrollBar()->isVisible())
        m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The old grid may hold the editor or button whose signal brought us here: it goes on a later turn.
    if (QWidget* old = m_scrollArea->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // The old grid has to be taken out before this, as setWidget deletes the widget it replaces.
    m_scrollArea->setWidget(gridWidget);
    m_gridWidget = gridWidget;
    m_grid = grid;

    scrollToLastTouchedRowLater();
}

// Waits for the event loop because the new rows have no positions yet. If the last row was
// removed, its index equals the new size and nothing is scrolled.
void DatapointListToolbarElement::scrollToLastTouchedRowLater()
{
    QTimer::singleShot(0, this, [this] {
        if (m_lastTouchedRow >= m_datapoints.size() || !m_gridWidget)
            return;
        if (QWidget* label = widgetForDatapoint(m_lastTouchedRow, 0))
            m_scrollArea->ensureWidgetVisible(label, 50, 50);
    });
}

// Columns are 0 number, 1 value, 2 legend, 3 colour and 4 remove. Anything outside the list or the
// columns gives null.
QWidget* DatapointListToolbarElement::widgetForDatapoint(std::size_t index, int column) const
{
    if (!m_grid || index >= m_datapoints.size() || column < 0 || column > 4)
        return nullptr;
    QLayoutItem* item = m_grid->itemAtPosition(static_cast<int>(index) + 1, column);
    return item ? item->widget() : nullptr;
}

void DatapointListToolbarElement::showColorPicker(std::size_t index)
{
    if (index >= m_datapoints.size())
        return;
    QColor initial;
    initial.setNamedColor(m_datapoints[index].color);
    QPointer<QColorDialog> dialog = new QColorDialog(initial, window());
    // exec() blocks, so the centring is queued and runs inside the dialog's own event loop.
    QTimer::singleShot(0, dialog, [dialog] { utils::centerDialogOnParentWidget(dialog, 0.0f, false); });
    const int result = dialog->exec();
    // The element may have been rebuilt or the dialog gone while it ran.
    if (dialog && result == QDialog::Accepted && dialog->currentColor().isValid() && index < m_datapoints.size()) {
        // name() gives the form #rrggbb, for example #ff0000 for red, without the alpha part.
        m_datapoints[index].color = dialog->currentColor().name();
        // Looked up now instead of being remembered from before exec(), since a rebuild replaces
        // the buttons.
        if (QWidget* button = widgetForDatapoint(index, 3))
            applyColorStyle(button, m_datapoints[index].color);
        m_datapointSignal->emit(index, m_datapoints[index]);
    }
    delete dialog.data();
}

// Indents the add button by the width of the scroll bar, which pushes the remove buttons to the
// left: with a bar 12 wide the right margin becomes 12, without one 0. An unchanged margin is not
// set again, which avoids a needless layout.
void DatapointListToolbarElement::ensureAddButtonIsAlignedWithRemoveButtons()
{
    if (!m_scrollArea->widget() || !m_addButtonRow)
        return;
    const int width = m_scrollArea->isScrollBarVisible() ? m_scrollArea->verticalScrollBar()->width() : 0;
    QLayout* rowLayout = m_addButtonRow->layout();
    if (rowLayout->contentsMargins().right() != width)
        rowLayout->setContentsMargins(0, 0, width, 0);
}

void DatapointListToolbarElement::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Restores the policy that createGridFromData switched off, one event loop turn later, when
    // the new grid has been laid out.
    if (event->type() == QEvent::Resize && m_scrollArea->verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded)
        QTimer::singleShot(0, this, [this] { m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded); });
}

// The colour goes into the style sheet as it stands, so it must be in a form style sheets
// understand, such as #ff0000.
void DatapointListToolbarElement::applyColorStyle(QWidget* button, const QString& color)
{
    const QString sheet = QStringLiteral("min-width: 0px; background-color: %1; border: none;").arg(color);
    if (button->styleSheet() != sheet)
        button->setStyleSheet(sheet);
}

} // namespace JXV::uibase
