#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/INumberComparisonItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

namespace JXV::worksheet::model {

// Writes no "$(type)". Reads its solutions afresh from its children on every call.
class JXV_TESSEL_EXPORT NumberComparisonItem : public virtual INumberComparisonItem,
                                               public BaseItem,
                                               public Comparable<NumberComparisonItem, INode>
{
public:
    NumberComparisonItem();
    ~NumberComparisonItem() override;

    const QString& type() const override;

    int numRows() const override;
    void setNumRows(int count) override;
    int numColumns() const override;
    void setNumColumns(int count) override;
    bool showSolutionInManualMode() const override;
    void setShowSolutionInManualMode(bool show) override;
    double rowSpacingFactor() const override;
    void setRowSpacingFactor(double factor) override;

    // The texts of the result-only text lines among the tasks' child items, in child order (tasks
    // run column by column, three items each). The walk ends with the children, whatever the counts.
    QList<QString> solutions() const override;

    bool equals(const AbstractNode& other) const;

    using Comparable<NumberComparisonItem, INode>::operator==;
    using Comparable<NumberComparisonItem, INode>::operator!=;

private:
    int m_numRows = 1;
    FieldProperty<int> m_propYnumRows{this, "numRows", m_numRows};
    int m_numColumns = 1;
    FieldProperty<int> m_propYnumColumns{this, "numColumns", m_numColumns};
    bool m_showSolutionInManualMode = true;
    FieldProperty<bool> m_propYshowSolutionInManualMode{this, "showSolutionInManualMode", m_showSolutionInManualMode};
    double m_rowSpacingFactor = 1.0;
    FieldProperty<double> m_propYrowSpacingFactor{this, "rowSpacingFactor", m_rowSpacingFactor};
};

} // namespace JXV::worksheet::model
