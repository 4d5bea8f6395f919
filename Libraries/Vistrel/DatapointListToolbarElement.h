// DatapointListToolbarElement, an editable table of data points with add and remove buttons.
#pragma once

#include <Vistrel/VistrelExport.h>
#include <Vistrel/impl/ToolbarElement.h>

#include <Core/Signals/Signal.h>

#include <QPointer>
#include <QString>

#include <cstddef>
#include <memory>
#include <vector>

class QGridLayout;
class QLineEdit;

namespace JXV::uibase {

class VerticalScrollArea;

// An editable table of data points (value, legend, colour) with add and remove buttons. Edits and
// colour choices change the element's copy and are reported; add and remove are requests the owner
// answers with addDatapoint, removeDatapoint or setDatapoints.
class JXV_VISTREL_EXPORT DatapointListToolbarElement : public ToolbarElement
{
    Q_OBJECT

public:
    struct Datapoint
    {
        QString value;
        QString legend;
        QString color;

        bool operator==(const Datapoint&) const = default;
    };

    DatapointListToolbarElement(const QString& title, const std::vector<Datapoint>& datapoints, int maximumHeight);
    ~DatapointListToolbarElement() override;

    void setDatapoints(const std::vector<Datapoint>& datapoints);
    void addDatapoint(const Datapoint& datapoint);
    void removeDatapoint(std::size_t index);
    void updateGridFromData();
    void createGridFromData();
    // Null for an index or column outside the grid.
    QWidget* widgetForDatapoint(std::size_t index, int column) const;
    void showColorPicker(std::size_t index);
    void ensureAddButtonIsAlignedWithRemoveButtons();

    const std::vector<Datapoint>& datapoints() const { return m_datapoints; }
    std::size_t lastTouchedRow() const { return m_lastTouchedRow; }
    VerticalScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* addButtonRow() const { return m_addButtonRow; }

    const std::shared_ptr<Signals::Signal<std::size_t, Datapoint>>& datapointSignal() const
    {
        return m_datapointSignal;
    }
    const std::shared_ptr<Signals::Signal<>>& addSignal() const { return m_addSignal; }
    const std::shared_ptr<Signals::Signal<std::size_t>>& removeSignal() const { return m_removeSignal; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColorStyle(QWidget* button, const QString& color);
    void scrollToLastTouchedRowLater();

    std::shared_ptr<Signals::Signal<std::size_t, Datapoint>> m_datapointSignal;
    std::shared_ptr<Signals::Signal<>> m_addSignal;
    std::shared_ptr<Signals::Signal<std::size_t>> m_removeSignal;
    VerticalScrollArea* m_scrollArea = nullptr;
    QWidget* m_addButtonRow = nullptr;
    std::vector<QLineEdit*> m_valueEditors;
    std::vector<QLineEdit*> m_legendEditors;
    std::vector<QWidget*> m_colorButtons;
    std::vector<Datapoint> m_datapoints;
    std::size_t m_lastTouchedRow = 0;
    QPointer<QWidget> m_gridWidget;
    QGridLayout* m_grid = nullptr;
};

} // namespace JXV::uibase
