// The "browser" node, which asks the host to open every hyperlink arriving at "link", and its factory.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/impl/AllInputSlot.h>
#include <Kinetra/impl/SystemNode.h>
#include <Kinetra/nodes/DocumentNodeFactory.h>
#include <Kinetra/types/Hyperlink.h>

#include <memory>

namespace JXV::Kinetra {

// Asks the host to open hyperlinks: every hyperlink arriving at "link" in a step (its defaults first,
// then its sources in connection order) becomes one open event of that step, repeats included. The
// simulator reads the slot; the node's own process does nothing.
class JXV_KINETRA_EXPORT BrowserNode : public SystemNode<BrowserNode>
{
public:
    static inline const std::string NODE_TYPE_ID = "browser";

    BrowserNode();
    ~BrowserNode() override;

    bool resolve() override;
    void process() override;
    std::string type() const override;

private:
    std::shared_ptr<AllInputSlot<Hyperlink>> m_link = std::make_shared<AllInputSlot<Hyperlink>>();
};

// Making a browser does not need the document.
class BrowserNodeFactory : public DocumentNodeFactory
{
public:
    using DocumentNodeFactory::DocumentNodeFactory;

protected:
    std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                              const Json& json) const override;
};

} // namespace JXV::Kinetra
