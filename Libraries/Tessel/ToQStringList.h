// The strings' UTF-8 texts as Qt strings, in the same order.
#pragma once

#include <Tessel/TesselExport.h>

#include <Lexica/ToUniString.h>
#include <Lexica/UniString.h>

#include <QStringList>

#include <vector>

namespace JXV::worksheet::model {

// The strings' UTF-8 texts as Qt strings, in the same order; toUniString is the way back.
JXV_TESSEL_EXPORT QStringList toQStringList(const std::vector<UniString>& strings);

} // namespace JXV::worksheet::model
