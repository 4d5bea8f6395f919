// The five node checkers: the two combinations and the component, property and type tests.

#include <Plinth/impl/NodeCheckerAND.h>
#include <Plinth/impl/NodeCheckerOR.h>
#include <Plinth/impl/NodeComponentChecker.h>
#include <Plinth/impl/NodePropertyChecker.h>
#include <Plinth/impl/NodeTypeChecker.h>

#include <algorithm>

namespace JXV::worksheet::model {

NodeCheckerAND::NodeCheckerAND(const NodeCheckerList& checkers) : m_checkers(checkers) {}

// Stops at the first operand that rejects the node. An empty operand counts as true here, but as
// false in NodeCheckerOR; in both cases that is the value which leaves the outcome to the others.
bool NodeCheckerAND::check(const std::shared_ptr<INode>& node) const
{
    return std::all_of(m_checkers.begin(), m_checkers.end(),
                       [&node](const auto& checker) { return !checker || checker->check(node); });
}

NodeCheckerOR::NodeCheckerOR(const NodeCheckerList& checkers) : m_checkers(checkers) {}

bool NodeCheckerOR::check(const std::shared_ptr<INode>& node) const
{
    return std::any_of(m_checkers.begin(), m_checkers.end(),
                       [&node](const auto& checker) { return checker && checker->check(node); });
}

NodeComponentChecker::NodeComponentChecker(const ComponentAddress& componentAddress)
    : m_componentAddress(componentAddress)
{
}

// A null node fails here, as in the property and type tests below.
bool NodeComponentChecker::check(const std::shared_ptr<INode>& node) const
{
    return node && node->hasSubObject(m_componentAddress);
}

NodePropertyChecker::NodePropertyChecker(const ComponentAddress& componentAddress, const std::string& property,
                                         const QVariantList& whiteList, const QVariantList& blackList)
    : m_componentAddress(componentAddress), m_property(property), m_whiteList(whiteList), m_blackList(blackList)
{
}

bool NodePropertyChecker::check(const std::shared_ptr<INode>& node) const
{
    if (!node)
        return false;
    const PropertyValue value = node->findPropertyValue(m_componentAddress, m_property);
    // A node that reports no value fails even when both lists are empty, so with empty lists this
    // tests whether the property is present.
    if (!value)
        return false;
    // With white list 1, 2 and black list 2, the value 1 passes, 2 is stopped by the black list
    // and 3 by the white list.
    if (!m_whiteList.isEmpty() && !m_whiteList.contains(*value))
        return false;
    return !m_blackList.contains(*value);
}

NodeTypeChecker::NodeTypeChecker(const QStringList& whiteList, const QStringList& blackList)
    : m_whiteList(whiteList), m_blackList(blackList)
{
}

bool NodeTypeChecker::check(const std::shared_ptr<INode>& node) const
{
    if (!node)
        return false;
    const QString& type = node->type();
    if (!m_whiteList.isEmpty() && !m_whiteList.contains(type))
        return false;
    // Reached with an empty white list or a listed type, so the black list has the last word.
    return !m_blackList.contains(type);
}

} // namespace JXV::worksheet::model
