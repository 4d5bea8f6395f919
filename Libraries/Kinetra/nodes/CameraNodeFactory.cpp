/*
 * Keeps the page shown and offers it with the page count at every step. The factory takes the
 * count from its document, and the constructor stores it as a property. In process the input slot
 * is applied first, then the queued events, and both outputs are written last from the properties,
 * so they show the final state of the step.
 */
#include <Kinetra/nodes/CameraNodeFactory.h>

#include <Kinetra/impl/NodeFactoryRegistry.h>
#include <Kinetra/nodes/NodeFactoryHelpers.h>

#include <climits>
#include <utility>

namespace JXV::Kinetra {

namespace {

// Compared before the cast, since a larger count does not fit an int: 12 stays 12, while
// 3000000000 becomes 2147483647.
int cutToInt(unsigned long count)
{
    return count > static_cast<unsigned long>(INT_MAX) ? INT_MAX : static_cast<int>(count);
}

} // namespace

CameraNode::CameraNode(unsigned long pageCount)
    : SystemNode<CameraNode>(UniString(NODE_TYPE_ID.c_str()))
    , m_totalPageCount(std::make_shared<Property<int>>(cutToInt(pageCount)))
{
    addInputSlot(m_activePageIdxInput, "activePageIdx");
    addOutputSlot(m_activePageIdxOutput, "activePageIdx");
    addOutputSlot(m_totalPageCountOutput, "totalPageCount");
    addProperty(m_activePageIdx, "activePageIdx");
    addProperty(m_totalPageCount, "totalPageCount");
}

CameraNode::~CameraNode() = default;

bool CameraNode::resolve()
{
    // With more pages the active page changes at run time, so only a single page is a constant.
    return m_totalPageCount->value() == 1 && SystemNode<CameraNode>::resolve();
}

void CameraNode::process()
{
    // Without a request the page of the last step stays. Events come after this, so a request for
    // page 3 and an event for page 5 in one step end on 5.
    if (const std::optional<int> requested = m_activePageIdxInput->value())
        m_activePageIdx->setValue(*requested);

    // Taken out first: an event that fails is not met again in the next step.
    const std::vector<std::shared_ptr<const IInputEvent>> events = std::exchange(pendingEvents, {});
    for (const std::shared_ptr<const IInputEvent>& event : events) {
        // The queue may hold events meant for other nodes; these are skipped, while a camera event
        // of an unknown kind fails the step.
        if (!dynamic_cast<const ICameraInputEvent*>(event.get()))
            continue;
        const auto* pageControl = dynamic_cast<const PageControlEvent*>(event.get());
        if (!pageControl)
            KINETRA_THROW("Unknown camera input event");
        m_activePageIdx->setValue(pageControl->pageIndex());
    }

    m_activePageIdxOutput->setValue(m_activePageIdx->value());
    m_totalPageCountOutput->setValue(m_totalPageCount->value());
}

std::string CameraNode::type() const { return NODE_TYPE_ID; }

std::shared_ptr<INode> CameraNodeFactory::internalCreateNode(const std::string& typeId,
                                                             const std::optional<UniString>& /*id*/,
                                                             const Json& /*json*/) const
{
    requireNodeType(typeId, CameraNode::NODE_TYPE_ID);
    return std::make_shared<CameraNode>(static_cast<unsigned long>(documentPageCount()));
}

KINETRA_NODE_FACTORY_REGISTRATOR(CameraNodeFactory, CameraNode::NODE_TYPE_ID)

} // namespace JXV::Kinetra
