// The camera node, the page shown and the number of pages, and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/InputSlot.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/impl/SystemNode.h>
#include <Kinetra/nodes/DocumentNodeFactory.h>
#include <Kinetra/scene/IInputEvent.h>

#include <memory>
#include <vector>

namespace JXV::Kinetra {

// The page shown and the number of pages. A page index arriving at "activePageIdx" turns the page, and
// so does a page-control event handed in by the host; the last such event of a step wins. The index is
// taken as it comes, even outside the document's pages.
class JXV_KINETRA_EXPORT CameraNode : public SystemNode<CameraNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "camera";

    explicit CameraNode(unsigned long pageCount);
    ~CameraNode() override;

    bool resolve() override;
    void process() override;
    std::string type() const override;

    int activePageIdx() const { return m_activePageIdx->value(); }
    void setActivePageIdx(int index) { m_activePageIdx->setValue(index); }
    int totalPageCount() const { return m_totalPageCount->value(); }

    // The input events for the coming step, in arrival order; every process empties it, even one that fails.
    std::vector<std::shared_ptr<const IInputEvent>> pendingEvents;

private:
    std::shared_ptr<InputSlot<int>> m_activePageIdxInput = std::make_shared<InputSlot<int>>();
    std::shared_ptr<OutputSlot<int>> m_activePageIdxOutput = OutputSlot<int>::create(true);
    std::shared_ptr<OutputSlot<int>> m_totalPageCountOutput = OutputSlot<int>::create(true);
    std::shared_ptr<Property<int>> m_activePageIdx = std::make_shared<Property<int>>(0);
    std::shared_ptr<Property<int>> m_totalPageCount;
};

// Makes the camera with the page count of the document it was made for.
class JXV_KINETRA_EXPORT CameraNodeFactory : public DocumentNodeFactory
{
public:
    using DocumentNodeFactory::DocumentNodeFactory;

protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
