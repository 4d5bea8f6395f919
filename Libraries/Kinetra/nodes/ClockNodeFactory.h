// The clock node, which offers its "currentTime" property as an output at every step, and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/OutputSlot.h>
#include <Kinetra/impl/Property.h>
#include <Kinetra/impl/SystemNode.h>
#include <Kinetra/nodes/DocumentNodeFactory.h>

#include <memory>

namespace JXV::Kinetra {

// Offers its "currentTime" property as an output at every step. The engine never advances it: whoever
// drives the clock sets the property (in milliseconds) between steps.
class JXV_KINETRA_EXPORT ClockNode : public SystemNode<ClockNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "clock";

    // The page count is not used.
    explicit ClockNode(unsigned long pageCount);
    ~ClockNode() override;

    bool resolve() override;
    void process() override;
    std::string type() const override;

    int currentTime() const { return m_currentTime->value(); }
    void setCurrentTime(int milliseconds) { m_currentTime->setValue(milliseconds); }

private:
    std::shared_ptr<OutputSlot<int>> m_output = OutputSlot<int>::create(true);
    std::shared_ptr<Property<int>> m_currentTime = std::make_shared<Property<int>>(0);
};

class JXV_KINETRA_EXPORT ClockNodeFactory : public DocumentNodeFactory
{
public:
    using DocumentNodeFactory::DocumentNodeFactory;

protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
