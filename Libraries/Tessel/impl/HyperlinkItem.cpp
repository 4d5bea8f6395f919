/*
 * Implements an item whose link target is derived from its URL alone: a fixed prefix marks an
 * internal page link, and anything else is external. Every change of the URL made through the
 * item's methods runs through setUrl, which tells the link manager when the target kind flips and
 * then emits the signals. The security level is stored by name, with numbers also accepted on
 * reading.
 */
#include <Tessel/impl/HyperlinkItem.h>

#include <Tessel/impl/SetAndNotify.h>

#include <Lexica/ToUniString.h>

#include <QStringList>

namespace JXV::worksheet::model {

using serialization::Json;

const QString IHyperlinkItem::INTERNAL_TARGET_URL_PREFIX = QStringLiteral("jxv-internal-page://");

IHyperlinkItem::SecurityLevel SecurityLevelProperty::levelOf(const Json& value)
{
    const auto& table = serialization::enumNameTable<IHyperlinkItem::SecurityLevel>();
    if (!value.is_number_integer())
        return table.value(value);
    // Only numbers that equal a listed level are accepted, so an arbitrary integer is never cast
    // to the enum.
    for (const auto& [level, name] : table.rows())
        if (value == static_cast<std::int32_t>(level))
            return level;
    // An unknown number falls back to the table's first row, so the order of the rows decides the
    // fallback level.
    return table.rows().front().first;
}

void SecurityLevelProperty::fromJson(const serialization::JsonPointer&, const Json& json,
                                     serialization::DeSerializer* deserializer)
{
    // When the member is absent, the current level stays unchanged.
    if (const Json* member = serialization::detail::findMember(json, name(), deserializer))
        set(levelOf(*member));
}

Json SecurityLevelProperty::adjustJsonValue(const Json& value) const
{
    // Names pass through as they are; only integers are rewritten to the name of their level, so
    // both spellings end up in one form.
    if (!value.is_number_integer())
        return value;
    return serialization::enumNameTable<IHyperlinkItem::SecurityLevel>().name(levelOf(value));
}

HyperlinkItem::HyperlinkItem(const std::shared_ptr<IInternalLinkManager>& linkManager)
    : BaseItem(NoGeneratorMode),
      m_linkManager(linkManager)
{
}

HyperlinkItem::~HyperlinkItem() = default;

const QString& HyperlinkItem::type() const
{
    return IHyperlinkItem::NODE_TYPE_ID;
}

IHyperlinkItem::Target HyperlinkItem::currentTarget() const
{
    return url().startsWith(INTERNAL_TARGET_URL_PREFIX) ? Internal : External;
}

void HyperlinkItem::setTarget(Target target)
{
    // Choosing Internal stores the bare prefix, which drops any page number and leaves
    // internalLinkPageNumber empty. Choosing External clears the URL, even one that was already
    // external.
    if (target == Internal)
        setUrl(INTERNAL_TARGET_URL_PREFIX);
    else if (target == External)
        setUrl(QString());
}

std::optional<std::int32_t> HyperlinkItem::internalLinkPageNumber() const
{
    if (currentTarget() != Internal)
        return std::nullopt;
    const QStringList parts = url().split(QStringLiteral("://"));
    if (parts.size() != 2 || parts[1].isEmpty())
        return std::nullopt;
    bool ok = false;
    const int number = parts[1].toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    // The number is not range checked, so "-3" comes back as -3.
    return number;
}

void HyperlinkItem::setInternalPageLink(int pageNumber)
{
    setUrl(INTERNAL_TARGET_URL_PREFIX + QString::number(pageNumber));
}

QString HyperlinkItem::url() const
{
    return QString::fromStdString(m_url.toUtf8StdString());
}

void HyperlinkItem::setUrl(const QString& url)
{
    if (this->url() == url)
        return;
    // Must be read before m_url is overwritten, as the target is computed from the URL.
    const Target before = currentTarget();
    m_url = toUniString(url);
    const Target after = currentTarget();
    // Going from page 3 to page 4 stays internal and leaves the manager alone; only the signals
    // report it.
    if (before != after) {
        if (const auto manager = m_linkManager.lock()) {
            // shared_from_this throws std::bad_weak_ptr when no shared pointer owns the item. If
            // the manager is gone, the URL still changes.
            if (after == Internal)
                manager->registerHyperlinkItem(shared_from_this());
            else
                manager->unregisterHyperlinkItem(shared_from_this());
        }
    }
    // Emitted after the manager has been told, so listeners find the registration already up to
    // date.
    m_urlChangedSignal.emit();
    changedSignal().emit();
}

Signals::Signal<>& HyperlinkItem::urlChangedSignal()
{
    return m_urlChangedSignal.get();
}

IHyperlinkItem::SecurityLevel HyperlinkItem::securityLevel() const
{
    return m_securityLevel;
}

void HyperlinkItem::setSecurityLevel(SecurityLevel level)
{
    setAndNotify(m_securityLevel, level, changedSignal());
}

bool HyperlinkItem::equals(const HyperlinkItem& other) const
{
    return BaseItem::equals(other) && url() == other.url() && securityLevel() == other.securityLevel();
}

} // namespace JXV::worksheet::model
