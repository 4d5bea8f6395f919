// TableXFrameStack, the frame applications of a table, bottom first.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/ITableXFrameStackElement.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/SerializationProperty.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::worksheet::model::tableX {

class ITableXCell;

// The frame applications of a table, bottom first; the topmost application covering an edge decides
// its frame. Written as {"$(type)": "TableXFrameStack", "elements"}. A copy holds clones of the
// elements, which share the rules' formats.
class JXV_TESSEL_EXPORT TableXFrameStack : public serialization::AbstractSerializationPropContainer
{
public:
    static const std::string s_objectTypeID;

    using ElementPtr = std::shared_ptr<ITableXFrameStackElement>;

    TableXFrameStack();
    TableXFrameStack(const TableXFrameStack& other);
    TableXFrameStack& operator=(const TableXFrameStack& other);
    ~TableXFrameStack() override;

    const std::string& objectTypeID() const override;
    // Reading drops entries that make no element (null, an unknown type), each with an info line; a
    // missing "elements" reads as an empty stack.
    void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                  serialization::DeSerializer* deserializer) override;

    const std::vector<ElementPtr>& elements() const { return m_elements; }
    bool isTrivial() const { return m_elements.empty(); }

    // An invalid element is dropped; the top element may absorb it; otherwise it goes on top.
    void addElement(const ElementPtr& element);
    // newCell joins every selection that holds sourceCell.
    void addCellToExistingSelections(const std::shared_ptr<ITableXCell>& newCell,
                                     const std::shared_ptr<ITableXCell>& sourceCell);
    // The cell leaves every selection; elements left without meaning go.
    void removeCellFromExistingSelections(const std::shared_ptr<ITableXCell>& cell);
    void removeInvalidElements();
    std::optional<EdgeFormat> formatOfEdge(const std::shared_ptr<const ITableXCell>& cell, Side side,
                                           const std::shared_ptr<const ITableXCell>& otherCell) const;
    void updateStandardLineWidth(const std::optional<double>& width);
    void updateMinRenderedLineWidth(const double& width);

private:
    void setElements(const std::vector<ElementPtr>& elements);

    std::vector<ElementPtr> m_elements;
    serialization::SerializationProperty<std::vector<ElementPtr>> m_elementsProperty{
        this, "elements", [this] { return m_elements; },
        [this](const std::vector<ElementPtr>& elements) { setElements(elements); }};
};

} // namespace JXV::worksheet::model::tableX
