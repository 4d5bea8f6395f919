#pragma once

#include <QString>

#include <map>
#include <optional>

namespace JXV {

// One control's advanced tooltip; all three fields absent means it has none.
struct AdvancedToolTipData
{
    std::optional<QString> localVideoFile;
    std::optional<QString> webLink;
    std::optional<QString> previewFile;

    bool isEmpty() const { return !localVideoFile && !webLink && !previewFile; }
    bool operator==(const AdvancedToolTipData&) const = default;
};

// The records by widget id, ordered by QString comparison.
using AdvancedToolTipTable = std::map<QString, AdvancedToolTipData>;

} // namespace JXV
