#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/BaseItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/diagram/IDiagramSubItem.h>

#include <Plinth/Comparable.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model::diagram {

// A plain item with a weak link to its chart. Writes the base item's keys and no "$(type)"; two
// sub-items compare by their base items only, whatever their kind or chart.
class JXV_TESSEL_EXPORT AbstractDiagramSubItem : public virtual IDiagramSubItem,
                                                 public BaseItem,
                                                 public Comparable<AbstractDiagramSubItem, INode>
{
public:
    ~AbstractDiagramSubItem() override;

    std::shared_ptr<IDiagramItem> itemContent() const override;
    std::shared_ptr<IDiagramItem> itemContent() override;
    void setItemContent(std::shared_ptr<IDiagramItem> item) override;

    bool equals(const AbstractNode& other) const;

    using Comparable<AbstractDiagramSubItem, INode>::operator==;
    using Comparable<AbstractDiagramSubItem, INode>::operator!=;

protected:
    AbstractDiagramSubItem();

private:
    std::weak_ptr<IDiagramItem> m_item;
};

// Stands for a chart's graph area.
class JXV_TESSEL_EXPORT DiagramGraphSubItem : public AbstractDiagramSubItem
{
public:
    DiagramGraphSubItem();
    ~DiagramGraphSubItem() override;

    const QString& type() const override;
};

// Stands for a chart's legend.
class JXV_TESSEL_EXPORT DiagramLegendSubItem : public AbstractDiagramSubItem
{
public:
    DiagramLegendSubItem();
    ~DiagramLegendSubItem() override;

    const QString& type() const override;
};

// Makes "DIAGRAM_GRAPH_SUB_ITEM" and "DIAGRAM_LEGEND_SUB_ITEM" nodes, unlinked, with the default
// components of every item.
class JXV_TESSEL_EXPORT DiagramSubItemFactory : public AbstractItemFactory
{
public:
    explicit DiagramSubItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~DiagramSubItemFactory() override;

    // Empty for any other type id.
    std::shared_ptr<INode> createNode(QString type) const override;
};

// Adds the sub-item factory under both type ids, graph first, while the library loads.
class JXV_TESSEL_EXPORT DiagramSubItemFactoryRegistrator
{
public:
    DiagramSubItemFactoryRegistrator();
};

} // namespace JXV::worksheet::model::diagram
