// TableXFormatManager, which owns the five built-in table formats and their previews.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/ITableXFormatManager.h>
#include <Tessel/table/TableXFormat.h>

#include <Core/IRegisteredObject.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QImage;

namespace JXV::worksheet::model::tableX {

// Owns the five built-in table formats and their previews: one picture per format rendered from a
// 4 x 4 sample table, and sets of them scaled to a height, each set made once and kept as made.
class JXV_TESSEL_EXPORT TableXFormatManager : public AbstractRegisteredObject, public virtual ITableXFormatManager
{
public:
    using Previews = std::map<std::string, std::shared_ptr<QImage>>;

    // The longest side of a full-size preview, in pixels.
    static constexpr int s_maxPreviewSide = 2400;

    TableXFormatManager();
    ~TableXFormatManager() override;

    std::vector<std::string> formatIDList() const override;
    std::shared_ptr<TableXFormat> createFormat(const std::optional<std::string>& id) const override;
    std::shared_ptr<QImage> preview(const std::string& id, int height) const override;

    // The format of that id, "Default" without one; throws when there is none.
    const TableXFormat& format(const std::optional<std::string>& id) const;
    void createScaledPreviews(int height) const;
    // Renders the format's sample table and keeps the picture, replacing an earlier one.
    void createPreview(const std::string& id);
    // The full-size preview of the id, empty before createPreview.
    std::shared_ptr<QImage> fullSizePreview(const std::string& id) const;

private:
    std::vector<TableXFormat> m_formats;
    Previews m_previews;
    mutable std::map<int, Previews> m_scaledPreviews;
};

} // namespace JXV::worksheet::model::tableX
