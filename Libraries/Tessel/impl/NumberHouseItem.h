/*
 * Declares an exercise node that joins a typed exercise base with an owned font. It adds no data
 * fields of its own, so its content lies in those two bases.
 */
#pragma once

#include <Tessel/INumberHouseItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/TypedExerciseItemX.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <memory>
#include <string>

namespace JXV::worksheet::model {

// Writes "$(type)" "NumberHouseItem", its exercise, then its own font.
class JXV_TESSEL_EXPORT NumberHouseItem : public virtual INumberHouseItem,
                                          public TypedExerciseItemX<exercise::INumberHouseExercise>,
                                          public OwnedFontItem<INumberHouseItem>,
                                          public Comparable<NumberHouseItem, INode>
{
public:
    // Not interchangeable with the node type id: this one is "NumberHouseItem", while type()
    // returns "NUMBERHOUSE_ITEM".
    static const std::string s_objectTypeID;

    explicit NumberHouseItem(std::shared_ptr<exercise::INumberHouseExercise> exercise);
    ~NumberHouseItem() override;

    const QString& type() const override;
    const std::string& objectTypeID() const override;

    // Takes the interface, so the source may be another implementation of it.
    INumberHouseItem& operator=(const INumberHouseItem& other) override;

    bool equals(const AbstractNode& other) const;

    using Comparable<NumberHouseItem, INode>::operator==;
    using Comparable<NumberHouseItem, INode>::operator!=;
};

} // namespace JXV::worksheet::model
