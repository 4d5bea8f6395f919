#pragma once

#include <Tessel/table/TableXItem.h>

namespace JXV::worksheet::model::tableX {

// Raises the counter for the life of one grid transformation, however it ends.
class TableXItem::Transformation
{
public:
    explicit Transformation(TableXItem& item) : m_item(item) { ++m_item.m_transformationCounter; }
    Transformation(const Transformation&) = delete;
    Transformation& operator=(const Transformation&) = delete;
    ~Transformation() { --m_item.m_transformationCounter; }

private:
    TableXItem& m_item;
};

} // namespace JXV::worksheet::model::tableX
