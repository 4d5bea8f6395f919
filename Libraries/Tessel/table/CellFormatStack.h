// CellFormatStack, the fallback of a cell format: other formats, first entry first.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/AbstractColor.h>
#include <Tessel/table/Alignment.h>
#include <Tessel/table/FrameFormat.h>
#include <Tessel/table/Side.h>

#include <memory>
#include <optional>
#include <vector>

namespace JXV::worksheet::model::tableX {

class CellFormat;

// The fallback of a cell format: other formats, first entry first. A lookup searches each entry's
// whole fallback chain before the next entry. Copies share the formats; entries are never null and
// no chain leads back to where it started.
class JXV_TESSEL_EXPORT CellFormatStack
{
public:
    using Formats = std::vector<std::shared_ptr<const CellFormat>>;

    CellFormatStack();
    explicit CellFormatStack(const Formats& formats);

    const Formats& formats() const { return m_formats; }

    std::optional<FrameFormat> frame(Side side) const;
    std::optional<double> padding(Side side) const;
    std::optional<HAlignment> hAlignment() const;
    std::optional<VAlignment> vAlignment() const;
    std::optional<std::shared_ptr<AbstractColor>> backgroundColor() const;

private:
    Formats m_formats;
};

} // namespace JXV::worksheet::model::tableX
