// OpenHyperlinkBehavior, which asks the host to open a link when the item is clicked.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/behaviors/AbstractBehavior.h>
#include <Kinetra/types/Hyperlink.h>

#include <memory>
#include <string>

namespace JXV::Kinetra {

class IItem;

// Asks the host to open a link when the item is clicked.
class JXV_KINETRA_EXPORT OpenHyperlinkBehavior : public AbstractBehavior
{
public:
    // Attaches the new behaviour to the item.
    static std::shared_ptr<OpenHyperlinkBehavior> create(const std::shared_ptr<IItem>& item, const std::string& url,
                                                         ContentType contentType, int securityLevel);
    OpenHyperlinkBehavior(const std::shared_ptr<IItem>& item, const std::string& url, ContentType contentType,
                          int securityLevel);

    std::shared_ptr<IBehavior> clone() const override;
    // The link reaches the graph byte for byte, whatever quotes, backslashes or "$(n)" it holds.
    void applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const override;
    std::string behaviorId() const override;

private:
    std::weak_ptr<IItem> m_item;
    std::string m_url;
    ContentType m_contentType;
    int m_securityLevel;
};

} // namespace JXV::Kinetra
