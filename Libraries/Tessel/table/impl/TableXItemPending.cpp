// The table operations that insert and delete rows and columns, merge and split cells, and join or
// split tables. They are not built yet: each throws, naming itself.
#include <Tessel/table/TableXItem.h>

#include <Core/BaseException.h>

#include <string>

namespace JXV::worksheet::model::tableX {

namespace {

[[noreturn]] void notAvailable(const char* operation)
{
    throwAt("Libraries/Tessel/table/impl/TableXItem", "0", operation,
            std::string("TableXItem::") + operation + " is not supported yet");
}

} // namespace

void TableXItem::adjustGridColumns(std::size_t)
{
    notAvailable("adjustGridColumns");
}

void TableXItem::adjustGridRows(std::size_t)
{
    notAvailable("adjustGridRows");
}

std::vector<std::shared_ptr<Column>> TableXItem::insertColumns(const Cells&, RelativePosition)
{
    notAvailable("insertColumns");
}

std::vector<std::shared_ptr<Column>> TableXItem::insertColumns(const std::vector<std::shared_ptr<Column>>&, RelativePosition)
{
    notAvailable("insertColumns");
}

void TableXItem::deleteColumns(const Cells&)
{
    notAvailable("deleteColumns");
}

void TableXItem::deleteColumns(const std::vector<std::shared_ptr<Column>>&)
{
    notAvailable("deleteColumns");
}

std::vector<std::shared_ptr<Row>> TableXItem::insertRows(const Cells&, RelativePosition)
{
    notAvailable("insertRows");
}

std::vector<std::shared_ptr<Row>> TableXItem::insertRows(const std::vector<std::shared_ptr<Row>>&, RelativePosition)
{
    notAvailable("insertRows");
}

void TableXItem::deleteRows(const Cells&)
{
    notAvailable("deleteRows");
}

void TableXItem::deleteRows(const std::vector<std::shared_ptr<Row>>&)
{
    notAvailable("deleteRows");
}

TableXItem::CellPtr TableXItem::mergeCells(const Cells&)
{
    notAvailable("mergeCells");
}

TableXItem::CellPtr TableXItem::mergeCells(GridPosition, GridPosition)
{
    notAvailable("mergeCells");
}

ITableXItem::Cells TableXItem::unmergeCells(const Cells&)
{
    notAvailable("unmergeCells");
}

ITableXItem::Cells TableXItem::splitCells(const Cells&, std::size_t, std::size_t)
{
    notAvailable("splitCells");
}

void TableXItem::mergeTable(std::shared_ptr<ITableXItem>, Side, bool)
{
    notAvailable("mergeTable");
}

std::shared_ptr<ITableXItem> TableXItem::splitTable(const double&, Direction)
{
    notAvailable("splitTable");
}

} // namespace JXV::worksheet::model::tableX
