/*
 * Defines a pair of row and column, its shared Null value and the way it is read from JSON.
 */
#include <Tessel/RowCol.h>

namespace JXV::worksheet::model {

const RowCol RowCol::Null(-99, -99);

RowCol::RowCol() = default;

RowCol::RowCol(int row, int col) : m_row(row), m_col(col) {}

RowCol::~RowCol() = default;

void RowCol::fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                      serialization::DeSerializer* deserializer)
{
    // A JSON null keeps the row and column held so far; it does not turn them into Null.
    if (json.is_null())
        return;
    AbstractSerializationPropContainer::fromJson(path, json, deserializer);
}

} // namespace JXV::worksheet::model
