// ISolutionItem, an item that carries a solution, its incorrect solutions, syllable colouring and a frame.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/ISyllableColorizer.h>
#include <Tessel/IVisualFrame.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// An item that carries a solution, its incorrect solutions as one text, syllable colouring and an
// optional visual frame.
class JXV_TESSEL_EXPORT ISolutionItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~ISolutionItem() override = default;

    virtual QString incorrectSolutionsAsString() const = 0;
    virtual void setIncorrectSolutionsAsString(const QString& text) = 0;
    // Never empty.
    virtual std::shared_ptr<ISyllableColorizer> syllableColorizer() const = 0;
    // Empty until one is set.
    virtual std::shared_ptr<IVisualFrame> visualFrame() const = 0;
};

} // namespace JXV::worksheet::model
