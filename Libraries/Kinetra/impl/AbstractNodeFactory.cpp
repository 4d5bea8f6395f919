/*
 * Builds a node from a json entry in two phases: the subclass creates the bare node from the type
 * id and the optional id, then the remaining members are applied to it one by one. Members on the
 * ignore list are skipped, so a subclass has to extend that list before createNode runs. An
 * exception in either phase reaches the caller, and a half-configured node is not returned.
 */
#include <Kinetra/impl/AbstractNodeFactory.h>

#include <Kinetra/INode.h>
#include <Kinetra/IProperty.h>
#include <Kinetra/ISlot.h>
#include <Kinetra/KinetraException.h>
#include <Kinetra/impl/NodeFactoryUtils.h>

#include <algorithm>

namespace JXV::Kinetra {

namespace {

const std::string kInputPrefix = "I:";

} // namespace

AbstractNodeFactory::AbstractNodeFactory() : m_ignoredEntries{"type", "id"} {}

void AbstractNodeFactory::addIgnoredEntries(const std::vector<std::string>& entries)
{
    m_ignoredEntries.insert(m_ignoredEntries.end(), entries.begin(), entries.end());
}

bool AbstractNodeFactory::isIgnored(const std::string& member) const
{
    return std::find(m_ignoredEntries.begin(), m_ignoredEntries.end(), member) != m_ignoredEntries.end();
}

std::shared_ptr<INode> AbstractNodeFactory::createNode(const Json& entry) const
{
    // Only objects have members; anything else fails as a string subscript on it would.
    if (!entry.is_object())
        throw Json::type_error::create(
            305, std::string("cannot use operator[] with a string argument with ") + entry.type_name(), &entry);
    const auto type = entry.find("type");
    if (type == entry.end())
        KINETRA_THROW("Invalid node json: " + nodeJsonText(entry));
    const std::string typeId = nodeTypeId(type->get<std::string>());

    std::optional<UniString> id;
    // An absent id reaches the subclass as nullopt, not as an empty string.
    if (const auto idMember = entry.find("id"); idMember != entry.end())
        id = idMember->get<UniString>();

    std::shared_ptr<INode> node = internalCreateNode(typeId, id, entry);

    for (const auto& [member, value] : entry.items()) {
        // Tested before the other cases, so an ignored entry also wins over "name" and the input
        // prefix.
        if (isIgnored(member))
            continue;
        if (member == "name") {
            node->setName(value.get<std::string>());
        } else if (member.size() >= kInputPrefix.size() && member.compare(0, kInputPrefix.size(), kInputPrefix) == 0) {
            // "I:speed" addresses the input slot "speed"; a bare "I:" asks for a slot with an
            // empty name.
            const std::string slotName = member.substr(kInputPrefix.size());
            const std::shared_ptr<IInputSlot> slot = node->inputSlot(slotName);
            if (!slot)
                KINETRA_THROW("Unknown input slot '" + slotName + "'");
            slot->setDefaultValue(value);
        } else {
            const std::shared_ptr<IProperty> property = node->property(member);
            if (!property)
                KINETRA_THROW("Unknown node property '" + member + "'");
            property->fromJson(value);
        }
    }
    return node;
}

} // namespace JXV::Kinetra
