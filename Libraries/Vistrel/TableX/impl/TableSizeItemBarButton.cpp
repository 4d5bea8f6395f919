/*
 * A button that keeps a table size and lets the user change it through a popup grid. Each click
 * opens a new grid and subscribes to its two signals: size changes are copied into the button at
 * once, and the final signal either keeps the last size or restores the one held at opening.
 * Switching the button off cancels an open grid.
 */
#include "TableSizeItemBarButton.h"

#include <QFont>

namespace JXV::uibase {

TableSizeItemBarButton::TableSizeItemBarButton(QWidget* parent)
    : TaggedPushButton(parent)
    , m_selectionFinished(std::make_shared<Signals::Signal<bool>>())
{
    init();
}

TableSizeItemBarButton::TableSizeItemBarButton(QIcon icon, QString text, QWidget* parent)
    : TaggedPushButton(icon, text, parent)
    , m_selectionFinished(std::make_shared<Signals::Signal<bool>>())
{
    init();
}

void TableSizeItemBarButton::init()
{
    QFont font(QStringLiteral("Monospace"));
    font.setPixelSize(11);
    setFont(font);
    connect(this, &QPushButton::clicked, this, [this](bool checked) { onClicked(checked); });
    connect(this, &QPushButton::toggled, this, [this](bool checked) { onToggled(checked); });
    updateButtonText();
}

void TableSizeItemBarButton::updateButtonText()
{
    setText(TableSizeSelectionWidget::sizeText(m_tableSize));
}

void TableSizeItemBarButton::setSelectedTableSize(const TableSize& size)
{
    m_tableSize = size;
    updateButtonText();
}

void TableSizeItemBarButton::onClicked(bool)
{
    m_popup = new TableSizeSelectionWidget(this, m_tableSize);
    m_sizeChangedConnection = m_popup->sizeChangedSignal()->connect([this](TableSize size) { setSelectedTableSize(size); });
    const TableSize before = m_tableSize;
    // Restoring comes before emitting, so listeners that read tableSize() see the final value:
    // opened at {3, 2}, hovered to {5, 4} and cancelled, they find {3, 2}.
    m_selectionFinishedConnection = m_popup->selectionFinishedSignal()->connect([this, before](bool accepted) {
        if (!accepted)
            setSelectedTableSize(before);
        m_selectionFinished->emit(accepted);
        m_popup = nullptr;
    });
    m_popup->show();
}

void TableSizeItemBarButton::onToggled(bool checked)
{
    if (!checked && m_popup)
        m_popup->cancel();
}

} // namespace JXV::uibase
