// IHyperlinkItem, an item that carries a link to a URL or to another page of the document.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <Serialization/EnumNameTable.h>

#include <Core/Signals/Signal.h>

#include <QString>

#include <cstdint>
#include <optional>

namespace JXV::worksheet::model {

// An item that carries a link: an external URL, or an internal link to another page of the same
// document ("jxv-internal-page://" followed by the page's 0-based index).
class JXV_TESSEL_EXPORT IHyperlinkItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;
    static const QString INTERNAL_TARGET_URL_PREFIX;

    // Derived from the URL every time, never stored.
    enum Target : std::int32_t
    {
        External = 0,
        Internal = 1
    };

    enum SecurityLevel : std::int32_t
    {
        Minimum = 0,
        Moderate = 1,
        Maximum = 2
    };

    ~IHyperlinkItem() override = default;

    virtual Target currentTarget() const = 0;
    // Internal: the bare prefix, without a page number; External: the empty URL.
    virtual void setTarget(Target target) = 0;
    // The page index of an internal link; empty for external links and unreadable numbers.
    virtual std::optional<std::int32_t> internalLinkPageNumber() const = 0;
    virtual void setInternalPageLink(int pageNumber) = 0;
    virtual QString url() const = 0;
    virtual void setUrl(const QString& url) = 0;
    virtual Signals::Signal<>& urlChangedSignal() = 0;
    virtual SecurityLevel securityLevel() const = 0;
    virtual void setSecurityLevel(SecurityLevel level) = 0;
};

// The first row is the fallback both ways, so a damaged or unknown level is read (and written) as
// the safest one, never as a weaker one.
JXV_SERIALIZATION_ENUM(IHyperlinkItem::SecurityLevel, {{IHyperlinkItem::Maximum, "Maximum"},
                                                       {IHyperlinkItem::Minimum, "Minimum"},
                                                       {IHyperlinkItem::Moderate, "Moderate"}})

} // namespace JXV::worksheet::model
