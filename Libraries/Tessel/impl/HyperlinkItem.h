#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IHyperlinkItem.h>
#include <Tessel/IInternalLinkManager.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Lexica/UniString.h>

#include <Core/Signals/LazySignal.h>
#include <Core/Signals/Signal.h>

#include <memory>

namespace JXV::worksheet::model {

// The security level as stored: by name, and a number through the same table. A damaged or unknown
// value reads as the safest level.
class JXV_TESSEL_EXPORT SecurityLevelProperty final : public FieldProperty<IHyperlinkItem::SecurityLevel>
{
public:
    using FieldProperty<IHyperlinkItem::SecurityLevel>::FieldProperty;

    static IHyperlinkItem::SecurityLevel levelOf(const serialization::Json& value);

    void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                  serialization::DeSerializer* deserializer) override;
    serialization::Json adjustJsonValue(const serialization::Json& value) const override;
};

// An item that carries a link. It tells the internal link manager whenever it becomes or stops
// being an internal link, so it must be owned by a shared pointer. Reading a document stores the
// URL without registering the item: whoever loads a document registers its internal links. Its
// JSON has no "$(type)".
class JXV_TESSEL_EXPORT HyperlinkItem : public virtual IHyperlinkItem,
                                        public BaseItem,
                                        public Comparable<HyperlinkItem, INode>,
                                        public std::enable_shared_from_this<HyperlinkItem>
{
public:
    // Keeps the manager weakly.
    explicit HyperlinkItem(const std::shared_ptr<IInternalLinkManager>& linkManager);
    ~HyperlinkItem() override;

    const QString& type() const override;

    Target currentTarget() const override;
    void setTarget(Target target) override;
    std::optional<std::int32_t> internalLinkPageNumber() const override;
    void setInternalPageLink(int pageNumber) override;
    QString url() const override;
    void setUrl(const QString& url) override;
    Signals::Signal<>& urlChangedSignal() override;
    SecurityLevel securityLevel() const override;
    void setSecurityLevel(SecurityLevel level) override;

    bool equals(const HyperlinkItem& other) const;

    using Comparable<HyperlinkItem, INode>::operator==;
    using Comparable<HyperlinkItem, INode>::operator!=;

private:
    Signals::LazySignal<> m_urlChangedSignal;
    std::weak_ptr<IInternalLinkManager> m_linkManager;
    UniString m_url;
    FieldProperty<UniString> m_urlProperty{this, "url", m_url};
    SecurityLevel m_securityLevel = Maximum;
    SecurityLevelProperty m_securityLevelProperty{this, "securityLevel", m_securityLevel};
};

} // namespace JXV::worksheet::model
