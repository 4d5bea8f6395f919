// IDiagramSubItem, an item standing for one part of a chart, the graph area or the legend.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model::diagram {

class IDiagramItem;

// An item standing for one part of a chart, the graph area or the legend. It is linked to its
// chart afterwards and never keeps the chart alive.
class JXV_TESSEL_EXPORT IDiagramSubItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID_GRAPH;
    static const QString NODE_TYPE_ID_LEGEND;

    ~IDiagramSubItem() override = default;

    // Empty when no chart is linked or the chart no longer exists.
    virtual std::shared_ptr<IDiagramItem> itemContent() const = 0;
    virtual std::shared_ptr<IDiagramItem> itemContent() = 0;
    // An empty pointer unlinks; no signal.
    virtual void setItemContent(std::shared_ptr<IDiagramItem> item) = 0;
};

} // namespace JXV::worksheet::model::diagram
