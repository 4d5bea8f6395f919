#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/ITenTwentyFrameItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/OwnedFontItem.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <vector>

namespace JXV::worksheet::model {

// Writes no "$(type)": after the base item's keys its font, two flags, rows, columns and the points,
// each point with its "$(type)", an empty entry as null and a point met again as a "$(ref)". Compared
// property by property, the points by value.
class JXV_TESSEL_EXPORT TenTwentyFrameItem : public virtual ITenTwentyFrameItem,
                                             public BaseItem,
                                             public OwnedFontItem<ITenTwentyFrameItem>,
                                             public Comparable<TenTwentyFrameItem, INode>
{
public:
    TenTwentyFrameItem();
    ~TenTwentyFrameItem() override;

    const QString& type() const override;

    bool showExerciseRowInManualMode() const override;
    void setShowExerciseRowInManualMode(bool value) override;
    bool showDividingLines() const override;
    void setShowDividingLines(bool value) override;
    int numColumns() const override;
    void setNumColumns(int value) override;
    int numRows() const override;
    void setNumRows(int value) override;
    const Points& points() const override;
    void setPoints(const Points& points) override;
    void fillDefaultPoints() override;
    std::shared_ptr<ITenTwentyFramePoint> createPoint() const override;
    void resetPoints(ItemVisibility visibility) override;
    void setPointsVisibility(ItemVisibility visibility) override;
    bool isInteractivelySolvable() const override;

    bool equals(const AbstractNode& other) const;

    using Comparable<TenTwentyFrameItem, INode>::operator==;
    using Comparable<TenTwentyFrameItem, INode>::operator!=;

private:
    using PointsBase = serialization::SerializationProperty<Points>;

    // Reading hands the points it made (shared as the document shares them) to setPoints; assignment
    // hands over copies, so two items never share a point by assignment. A stored list must be an
    // array (or null) of objects and nulls.
    class PointsProperty : public PointsBase
    {
    public:
        explicit PointsProperty(TenTwentyFrameItem* item);
        void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                      serialization::DeSerializer* deserializer) override;
        void assignFrom(const serialization::ISerializationProperty* other) override;

    private:
        TenTwentyFrameItem* m_item;
    };

    // Under one delayer of the item's signal, apply to every point the list holds now.
    template <class Change>
    void changeEveryPoint(Change change);
    Points copiesOf(const Points& points) const;

    bool m_showExerciseRowInManualMode = true;
    FieldProperty<bool> m_propYshowExerciseRowInManualMode{this, "showExerciseRowInManualMode",
                                                           m_showExerciseRowInManualMode};
    bool m_showDividingLines = false;
    FieldProperty<bool> m_propYshowDividingLines{this, "showDividingLines", m_showDividingLines};
    int m_numRows = 2;
    FieldProperty<int> m_propYnumRows{this, "numRows", m_numRows};
    int m_numColumns = 10;
    FieldProperty<int> m_propYnumColumns{this, "numColumns", m_numColumns};
    Points m_points;
    PointsProperty m_propYpoints{this};
    // One per point entry, dropped before the points.
    std::vector<nod::scoped_connection> m_pointConnections;
};

} // namespace JXV::worksheet::model
