// The table operations that reshape the grid, edit rows, columns and cells, and join or split
// tables. They are not built yet: each throws, naming itself.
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

void TableXItem::moveAnchor(std::shared_ptr<Anchor>, double, double)
{
    notAvailable("moveAnchor");
}

void TableXItem::moveAnchor(std::shared_ptr<Anchor>, double)
{
    notAvailable("moveAnchor");
}

bool TableXItem::optimizeAnchorPos(std::shared_ptr<Anchor>)
{
    notAvailable("optimizeAnchorPos");
}

void TableXItem::consolidateAnchors()
{
    notAvailable("consolidateAnchors");
}

void TableXItem::replaceAnchor(std::shared_ptr<XAnchor>, std::shared_ptr<XAnchor>)
{
    notAvailable("replaceAnchor");
}

std::shared_ptr<XAnchor> TableXItem::replaceByNewAnchor(std::shared_ptr<XAnchor>, const Edges&)
{
    notAvailable("replaceByNewAnchor");
}

void TableXItem::replaceAnchor(std::shared_ptr<YAnchor>, std::shared_ptr<YAnchor>)
{
    notAvailable("replaceAnchor");
}

std::shared_ptr<YAnchor> TableXItem::replaceByNewAnchor(std::shared_ptr<YAnchor>, const Edges&)
{
    notAvailable("replaceByNewAnchor");
}

std::vector<std::shared_ptr<Column>> TableXItem::columns() const
{
    notAvailable("columns");
}

std::vector<double> TableXItem::columnWidths() const
{
    notAvailable("columnWidths");
}

void TableXItem::setColumnWidth(std::shared_ptr<Column>, const double&)
{
    notAvailable("setColumnWidth");
}

std::size_t TableXItem::columnCount(const Cells&) const
{
    notAvailable("columnCount");
}

std::vector<std::shared_ptr<Column>> TableXItem::insertColumns(const Cells&, RelativePosition)
{
    notAvailable("insertColumns");
}

void TableXItem::deleteColumns(const Cells&)
{
    notAvailable("deleteColumns");
}

void TableXItem::evenlyDivideColumns(const Cells&)
{
    notAvailable("evenlyDivideColumns");
}

std::vector<std::shared_ptr<Row>> TableXItem::rows() const
{
    notAvailable("rows");
}

std::vector<double> TableXItem::rowHeights() const
{
    notAvailable("rowHeights");
}

void TableXItem::setRowHeight(std::shared_ptr<Row>, const double&)
{
    notAvailable("setRowHeight");
}

std::size_t TableXItem::rowCount(const Cells&) const
{
    notAvailable("rowCount");
}

std::vector<std::shared_ptr<Row>> TableXItem::insertRows(const Cells&, RelativePosition)
{
    notAvailable("insertRows");
}

void TableXItem::deleteRows(const Cells&)
{
    notAvailable("deleteRows");
}

void TableXItem::evenlyDivideRows(const Cells&)
{
    notAvailable("evenlyDivideRows");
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
