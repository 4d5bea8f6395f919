/*
 * Declares an exercise item node that adds two persistent flags to the base item, one for
 * rendering operators and one for showing the solution in manual mode. Each flag is a plain field
 * paired with a property that stores it.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IDecompositionExerciseItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

namespace JXV::worksheet::model {

// Writes no "$(type)".
class JXV_TESSEL_EXPORT DecompositionExerciseItem : public virtual IDecompositionExerciseItem,
                                                    public BaseItem,
                                                    public Comparable<DecompositionExerciseItem, INode>
{
public:
    DecompositionExerciseItem();
    ~DecompositionExerciseItem() override;

    const QString& type() const override;

    bool renderOperators() const override;
    void setRenderOperators(bool render) override;
    bool showSolutionInManualMode() const override;
    void setShowSolutionInManualMode(bool show) override;

    bool equals(const AbstractNode& other) const;

    using Comparable<DecompositionExerciseItem, INode>::operator==;
    using Comparable<DecompositionExerciseItem, INode>::operator!=;

private:
    bool m_renderOperators = true;
    // The quoted name is the key in stored documents. Changing it would cut existing documents off
    // from their value, while renaming the C++ member has no such effect.
    FieldProperty<bool> m_propYrenderOperators{this, "renderOperators", m_renderOperators};
    // Starts as true like the flag above, so a new item has both switched on.
    bool m_showSolutionInManualMode = true;
    FieldProperty<bool> m_propYshowSolutionInManualMode{this, "showSolutionInManualMode", m_showSolutionInManualMode};
};

} // namespace JXV::worksheet::model
