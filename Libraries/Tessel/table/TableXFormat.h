// TableXFormat, a named table style: cell formats by cell attribute and their own reference colours.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/CellFormat.h>
#include <Tessel/table/CellFormatStack.h>
#include <Tessel/table/ReferenceColor.h>
#include <Tessel/table/impl/IdentityComparedProperty.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/JsonSerializer.h>
#include <Serialization/SerializationProperty.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace JXV::worksheet::model::tableX {

// A named table style: cell formats keyed by cell attribute flags (CellAttribute), earlier entries
// first, and private copies of the reference colours they use, so that recolouring one table leaves
// every other alone.
class JXV_TESSEL_EXPORT TableXFormat : public serialization::AbstractSerializationPropContainer
{
public:
    using Entry = std::pair<int, std::shared_ptr<CellFormat>>;
    using Entries = std::vector<Entry>;

    TableXFormat();
    // Shares the cell formats with the caller and gives them colour objects of this format.
    TableXFormat(const std::string& id, const Entries& formats, double previewCellWidth, double previewCellHeight);
    // Copies of the cell formats, with reference and relative colours of its own.
    TableXFormat(const TableXFormat& other);
    TableXFormat& operator=(const TableXFormat&) = delete;
    ~TableXFormat() override;

    std::string id() const { return m_id; }
    const Entries& formats() const { return m_formats; }
    double previewCellWidth() const { return m_previewCellWidth; }
    double previewCellHeight() const { return m_previewCellHeight; }

    // The cell formats of the entries whose key has no flag outside attributes, in list order.
    CellFormatStack formatStack(int attributes) const;
    std::vector<std::shared_ptr<ReferenceColor>> referenceColors() const { return m_referenceColors; }
    // Replaces every reference and relative colour of the cell formats' backgrounds and own frame
    // lines by a copy of this format's, and lists the reference colours.
    void initColors();

    void initAfterDeserialization() override;

private:
    std::string m_id;
    serialization::SerializationProperty<std::string, serialization::FieldAccess<std::string>> m_idProperty{
        this, "id", serialization::FieldAccess<std::string>(m_id)};
    Entries m_formats;
    IdentityComparedProperty<Entries> m_formatsProperty{this, "formats", m_formats};
    std::vector<std::shared_ptr<ReferenceColor>> m_referenceColors;
    double m_previewCellWidth = 0.6;
    double m_previewCellHeight = 0.45;
};

} // namespace JXV::worksheet::model::tableX
