#pragma once

#include <Lexica/ToUniString.h>
#include <Lexica/UniString.h>

#include <QString>

namespace JXV::worksheet::model {

// The text of a stored Unicode string for the model's Qt interfaces, through UTF-8 (the way back is
// toUniString).
inline QString toQString(const UniString& text)
{
    return QString::fromStdString(text.toUtf8StdString());
}

} // namespace JXV::worksheet::model
