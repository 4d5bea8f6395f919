/*
 * Combines an exercise holder, an owned font and comparison operators into one node type for
 * number pyramids. The class itself adds little beyond its two ids and the forwarding of
 * assignment, counting and equality to the exercise.
 */
#pragma once

#include <Tessel/INumberPyramidItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/TypedExerciseItemX.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <cstddef>
#include <memory>
#include <string>

namespace JXV::worksheet::model {

// Writes "$(type)" "NumberPyramidItem", its exercise, then its own font.
class JXV_TESSEL_EXPORT NumberPyramidItem : public virtual INumberPyramidItem,
                                          public TypedExerciseItemX<exercise::INumberPyramidExercise>,
                                          public OwnedFontItem<INumberPyramidItem>,
                                          public Comparable<NumberPyramidItem, INode>
{
public:
    // Names the class in serialized data. It differs from the node type id returned by type(),
    // which is "NUMBERPYRAMID_ITEM", so the two cannot be swapped in lookups.
    static const std::string s_objectTypeID;

    explicit NumberPyramidItem(std::shared_ptr<exercise::INumberPyramidExercise> exercise);
    ~NumberPyramidItem() override;

    const QString& type() const override;
    const std::string& objectTypeID() const override;

    INumberPyramidItem& operator=(const INumberPyramidItem& other) override;
    std::size_t numElements() const override;

    // The using declarations below name Comparable's operators explicitly, so lookup does not
    // become ambiguous if another base declares its own.
    bool equals(const AbstractNode& other) const;

    using Comparable<NumberPyramidItem, INode>::operator==;
    using Comparable<NumberPyramidItem, INode>::operator!=;
};

} // namespace JXV::worksheet::model
