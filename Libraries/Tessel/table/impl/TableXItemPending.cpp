// The table operations that join two tables or split one. They are not built yet: each throws,
// naming itself.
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

void TableXItem::mergeTable(std::shared_ptr<ITableXItem>, Side, bool)
{
    notAvailable("mergeTable");
}

std::shared_ptr<ITableXItem> TableXItem::splitTable(const double&, Direction)
{
    notAvailable("splitTable");
}

} // namespace JXV::worksheet::model::tableX
