// INumberRayItem, a number ray on a page: its steps, step marks and drawing flags, with its own font.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// A number ray on a page: its steps, the repeats and offset of its step marks and three drawing flags,
// with its own font. The model only keeps them; the view gives them their meaning.
class JXV_TESSEL_EXPORT INumberRayItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~INumberRayItem() override = default;

    virtual int numSteps() const = 0;
    virtual void setNumSteps(int value) = 0;
    virtual int midSizeStepRepeat() const = 0;
    virtual void setMidSizeStepRepeat(int value) = 0;
    virtual int fullSizeStepRepeat() const = 0;
    virtual void setFullSizeStepRepeat(int value) = 0;
    virtual int midHighStepsOffset() const = 0;
    virtual void setMidHighStepsOffset(int value) = 0;
    virtual bool onlyBorderFullSizeSteps() const = 0;
    virtual void setOnlyBorderFullSizeSteps(bool value) = 0;
    virtual bool arrowAtEnd() const = 0;
    virtual void setArrowAtEnd(bool value) = 0;
    virtual bool crossingStepLines() const = 0;
    virtual void setCrossingStepLines(bool value) = 0;
    // The item's own font, never empty: a change made through it is a change of the item.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's own font; empty or the own font changes nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
};

} // namespace JXV::worksheet::model
