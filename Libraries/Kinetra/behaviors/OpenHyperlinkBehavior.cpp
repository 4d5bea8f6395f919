/*
 * Opens a link through a graph template filled with the item id, the link, its content type and
 * the security level. create stores these and attaches the behaviour; the link is kept raw and
 * escaped only on application.
 */
#include <Kinetra/behaviors/OpenHyperlinkBehavior.h>

#include <Kinetra/behaviors/ItemBehaviorSupport.h>
#include <Kinetra/impl/Utils.h>
#include <Kinetra/scene/IItem.h>

namespace JXV::Kinetra {

using namespace BehaviorSupport;

std::shared_ptr<OpenHyperlinkBehavior> OpenHyperlinkBehavior::create(const std::shared_ptr<IItem>& item,
                                                                     const std::string& url,
                                                                     ContentType contentType, int securityLevel)
{
    auto behavior = std::make_shared<OpenHyperlinkBehavior>(item, url, contentType, securityLevel);
    attachToItem(item, behavior);
    return behavior;
}

OpenHyperlinkBehavior::OpenHyperlinkBehavior(const std::shared_ptr<IItem>& item, const std::string& url,
                                             ContentType contentType, int securityLevel)
    : m_item(item), m_url(url), m_contentType(contentType), m_securityLevel(securityLevel)
{
}

std::shared_ptr<IBehavior> OpenHyperlinkBehavior::clone() const
{
    // Passes on the raw link, so the copy does not escape it twice; create attaches the copy to
    // the item as well.
    return create(lockedItem(m_item), m_url, m_contentType, m_securityLevel);
}

void OpenHyperlinkBehavior::applyToBehaviorGraph(const std::shared_ptr<IGraphBuilder>& builder) const
{
    const auto item = lockedItem(m_item);
    std::string text = readBehaviorTemplate("OpenHyperlink.jxvbg");
    // Values are replaced index by index, so an unescaped "$(2)" inside the link, which is value
    // 1, would be overwritten by the content type.
    addTemplateGraph(*this, builder, text,
                     {itemIdText(*item), escapedJsonStringContent(m_url), Utils::to_string(m_contentType),
                      std::to_string(m_securityLevel)});
}

std::string OpenHyperlinkBehavior::behaviorId() const
{
    return "OpenHyperlinkBehavior";
}

} // namespace JXV::Kinetra
