// RowCol, one cell of a row-and-column figure, written as {"row", "col"} without a type.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/PropertyCopy.h>

namespace JXV::worksheet::model {

// One cell of a row-and-column figure, written as {"row", "col"} without a type. Any int is kept.
class JXV_TESSEL_EXPORT RowCol
    : public serialization::PropertyCopy<RowCol, serialization::AbstractSerializationPropContainer>
{
public:
    // No cell: row -99, column -99.
    static const RowCol Null;

    RowCol();
    RowCol(int row, int col);
    // A property list of its own with the other's values.
    RowCol(const RowCol& other) : RowCol() { *this = other; }
    // The values only.
    RowCol& operator=(const RowCol& other) { return assignProperties(other); }
    ~RowCol() override;

    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    int col() const { return m_col; }
    void setCol(int col) { m_col = col; }

    // A null cell reads as it is; a missing key keeps its value.
    void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                  serialization::DeSerializer* deserializer) override;

private:
    int m_row = 0;
    FieldProperty<int> m_propYrow{this, "row", m_row};
    int m_col = 0;
    FieldProperty<int> m_propYcol{this, "col", m_col};
};

} // namespace JXV::worksheet::model
