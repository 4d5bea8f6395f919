/*
 * Translates JSON descriptions into node checkers, choosing the kind by the "Type" text. create
 * calls itself for the operands of the two combinations, so nested descriptions become a tree of
 * checkers. The helpers read address, texts and values, and a missing key gives the same empty
 * result as an empty array.
 */
#include <Plinth/impl/NodeCheckerFactory.h>

#include <Plinth/impl/NodeCheckerAND.h>
#include <Plinth/impl/NodeCheckerOR.h>
#include <Plinth/impl/NodeComponentChecker.h>
#include <Plinth/impl/NodePropertyChecker.h>
#include <Plinth/impl/NodeTypeChecker.h>

#include <QJsonArray>
#include <QJsonValue>

namespace JXV::worksheet::model {

namespace {

std::string utf8(const QJsonValue& value)
{
    return value.toString().toStdString();
}

ComponentAddress readAddress(const QJsonObject& description)
{
    ComponentAddress address;
    // The order of the array is the order of the steps in the address.
    for (const QJsonValue& step : description.value(QStringLiteral("ComponentAddress")).toArray())
        address.push_back(utf8(step));
    return address;
}

QVariantList readVariants(const QJsonObject& description, const QString& key)
{
    QVariantList values;
    // Values keep their JSON kind as variants, so a number stays a number for the later comparison
    // with a property value.
    for (const QJsonValue& value : description.value(key).toArray())
        values.push_back(value.toVariant());
    return values;
}

QStringList readTexts(const QJsonObject& description, const QString& key)
{
    QStringList texts;
    for (const QJsonValue& value : description.value(key).toArray())
        texts.push_back(value.toString());
    return texts;
}

} // namespace

NodeCheckerFactory::NodeCheckerFactory(const std::shared_ptr<INodeCheckerFactory>& specialFactory)
    : m_specialFactory(specialFactory)
{
}

NodeCheckerFactory::~NodeCheckerFactory() = default;

std::shared_ptr<INodeChecker> NodeCheckerFactory::create(const QJsonObject& description) const
{
    const QString type = description.value(QStringLiteral("Type")).toString();
    const bool isAnd = type == QLatin1String("NodeCheckerAND");
    if (isAnd || type == QLatin1String("NodeCheckerOR")) {
        NodeCheckerList operands;
        // An operand that cannot be built is added as null. The combinations skip it, so it
        // neither restricts an AND nor satisfies an OR.
        for (const QJsonValue& operand : description.value(QStringLiteral("Checkers")).toArray())
            operands.push_back(create(operand.toObject()));
        if (isAnd)
            return std::make_shared<NodeCheckerAND>(operands);
        return std::make_shared<NodeCheckerOR>(operands);
    }
    if (type == QLatin1String("NodeComponentChecker"))
        return std::make_shared<NodeComponentChecker>(readAddress(description));
    // A list absent from the description arrives empty, and an empty white list sets no
    // restriction.
    if (type == QLatin1String("NodePropertyChecker"))
        return std::make_shared<NodePropertyChecker>(readAddress(description), utf8(description.value(QStringLiteral("Property"))),
                                                     readVariants(description, QStringLiteral("WhiteList")),
                                                     readVariants(description, QStringLiteral("BlackList")));
    if (type == QLatin1String("NodeTypeChecker"))
        return std::make_shared<NodeTypeChecker>(readTexts(description, QStringLiteral("WhiteList")),
                                                 readTexts(description, QStringLiteral("BlackList")));
    // Reached for nested operands too, so special types can appear inside a combination. Once the
    // special factory is gone, the result is null.
    if (const auto special = m_specialFactory.lock())
        return special->create(description);
    return nullptr;
}

} // namespace JXV::worksheet::model
