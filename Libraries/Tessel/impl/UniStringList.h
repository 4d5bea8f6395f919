#pragma once

#include <Lexica/ToUniString.h>
#include <Lexica/UniString.h>

#include <QStringList>

#include <cstddef>
#include <vector>

namespace JXV::worksheet::model {

// The list setters' first step: each string through toUniString, in the same order.
inline std::vector<UniString> toUniStringList(const QStringList& strings)
{
    std::vector<UniString> list;
    list.reserve(static_cast<std::size_t>(strings.size()));
    for (const QString& string : strings)
        list.push_back(toUniString(string));
    return list;
}

} // namespace JXV::worksheet::model
