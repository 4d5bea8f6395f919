// IDecompositionExerciseItem, the presentation settings of a decomposition exercise on a page.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// The presentation settings of a decomposition exercise on a page; it holds no numbers.
class JXV_TESSEL_EXPORT IDecompositionExerciseItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IDecompositionExerciseItem() override = default;

    virtual bool renderOperators() const = 0;
    virtual void setRenderOperators(bool render) = 0;
    virtual bool showSolutionInManualMode() const = 0;
    virtual void setShowSolutionInManualMode(bool show) = 0;
};

} // namespace JXV::worksheet::model
