// INumberPyramidItem, a number pyramid on a page.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/ITypedExerciseItemX.h>
#include <Tessel/TesselExport.h>

#include <Drillforge/NumberPyramid/INumberPyramidExercise.h>

#include <QString>

#include <cstddef>
#include <memory>

namespace JXV::worksheet::model {

// A number pyramid on a page. Its cells, their visibility and its level count are the exercise's;
// the item keeps only its own font.
class JXV_TESSEL_EXPORT INumberPyramidItem : public virtual ITypedExerciseItemX<exercise::INumberPyramidExercise>
{
public:
    static const QString NODE_TYPE_ID;

    ~INumberPyramidItem() override = default;

    // Copies the other's exercise (configuration, then cells) into this item's; nothing else.
    virtual INumberPyramidItem& operator=(const INumberPyramidItem& other) = 0;
    // The cell count n(n+1)/2 of the configuration's current n levels; 0 below one level.
    virtual std::size_t numElements() const = 0;
    // The item's own font, never empty: a change made through it is a change of the item.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's own font; empty or the own font changes nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
};

} // namespace JXV::worksheet::model
