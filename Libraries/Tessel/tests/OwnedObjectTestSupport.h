#pragma once

// The rules of a sub-object an item owns for good (a font record, a configuration): one table row
// per owned object, checked by expectOwnedObjectRules.

#include "ItemModelTestSupport.h"

#include <Tessel/IFontProperties.h>
#include <Tessel/INumberOperationsItem.h>
#include <Tessel/impl/NumberOperationsItem.h>
#include <Tessel/impl/NumberOperationsItemConfig.h>

#include <Serialization/ISerializationObject.h>

#include <Core/Signals/SignalBlocker.h>
#include <Core/Signals/SignalDelayer.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace JXV::worksheet::model::test {

struct OwnedObjectRow
{
    QString type;
    std::string key;
    // The owned object, as its getter hands it out.
    std::function<std::shared_ptr<serialization::ISerializationObject>(INode&)> get;
    std::function<void(INode&, const std::shared_ptr<serialization::ISerializationObject>&)> set;
    // A new object of the owned one's kind whose values differ from those of owned.
    std::function<std::shared_ptr<serialization::ISerializationObject>(const serialization::ISerializationObject& owned)>
        makeOther;
    // Changes a value of object in place; each step gives another value than the step before.
    std::function<void(serialization::ISerializationObject& object, int step)> change;
};

// The item's font record under "fontProperties", through the kind's interface I.
template <class I>
OwnedObjectRow ownedFontRow(const QString& type)
{
    using serialization::ISerializationObject;
    const auto font = [](const ISerializationObject& object) -> const IFontProperties& {
        return dynamic_cast<const IFontProperties&>(object);
    };
    return {type, "fontProperties",
            [](INode& node) -> std::shared_ptr<ISerializationObject> { return dynamic_cast<I&>(node).fontProperties(); },
            [](INode& node, const std::shared_ptr<ISerializationObject>& object) {
                dynamic_cast<I&>(node).setFontProperties(std::dynamic_pointer_cast<IFontProperties>(object));
            },
            [font](const ISerializationObject& owned) -> std::shared_ptr<ISerializationObject> {
                auto other = font(owned).copy();
                other->setFaceName(font(owned).faceName() + QStringLiteral("x"));
                other->setWeight(font(owned).weight() + 300);
                return other;
            },
            [](ISerializationObject& object, int step) {
                auto& record = dynamic_cast<IFontProperties&>(object);
                record.setHeight(record.height() + step);
            }};
}

// The number operations item's configuration under "config".
inline OwnedObjectRow ownedNumberOperationsConfigRow()
{
    using serialization::ISerializationObject;
    return {"NUMBEROPERATIONS_ITEM", "config",
            [](INode& node) -> std::shared_ptr<ISerializationObject> {
                return dynamic_cast<INumberOperationsItem&>(node).config();
            },
            [](INode& node, const std::shared_ptr<ISerializationObject>& object) {
                dynamic_cast<NumberOperationsItem&>(node).setConfig(
                    std::dynamic_pointer_cast<INumberOperationsItemConfig>(object));
            },
            [](const ISerializationObject& owned) -> std::shared_ptr<ISerializationObject> {
                auto other = std::make_shared<NumberOperationsItemConfig>(
                    dynamic_cast<const INumberOperationsItemConfig&>(owned));
                other->setNumColumns(other->numColumns() + 6);
                other->setShowRemainderFields(!other->showRemainderFields());
                return other;
            },
            [](ISerializationObject& object, int step) {
                auto& config = dynamic_cast<INumberOperationsItemConfig&>(object);
                config.setNumBlocksPerColumn(config.numBlocksPerColumn() + step);
            }};
}

inline Json ownedObjectJson(const serialization::ISerializationObject& object)
{
    return writeJsonShared(object);
}

// For a new item of row.type: null or the owned object itself change nothing; another object's values
// are copied into the same owned object with one change of the item, and later changes of the other
// never reach it; a change through the getter is one change (none while the item's signal is
// blocked, one for two while it is delayed); reading copies into the same object, and a document
// without the key keeps it.
inline void expectOwnedObjectRules(const OwnedObjectRow& row, const ModelServices& services)
{
    SCOPED_TRACE(row.type.toStdString() + " " + row.key);
    const auto item = services.nodeFactory->createNode(row.type);
    ASSERT_NE(item, nullptr);
    const auto owned = row.get(*item);
    ASSERT_NE(owned, nullptr);
    SignalCounter counter(item->changedSignal());
    const auto expectOwned = [&](const Json& values, int emissions) {
        EXPECT_EQ(row.get(*item), owned);
        EXPECT_EQ(ownedObjectJson(*owned), values);
        EXPECT_EQ(counter.count(), emissions);
        counter.reset();
    };

    const Json initial = ownedObjectJson(*owned);
    row.set(*item, nullptr);
    expectOwned(initial, 0);
    row.set(*item, owned);
    expectOwned(initial, 0);

    const auto other = row.makeOther(*owned);
    ASSERT_NE(ownedObjectJson(*other), initial);
    row.set(*item, other);
    const Json copied = ownedObjectJson(*other);
    expectOwned(copied, 1);
    row.change(*other, 1);
    expectOwned(copied, 0);

    row.change(*owned, 2);
    expectOwned(ownedObjectJson(*owned), 1);
    {
        const auto blocker = Signals::SignalBlocker::create(item->changedSignal());
        row.change(*owned, 3);
    }
    expectOwned(ownedObjectJson(*owned), 0);
    {
        const auto delayer = Signals::SignalDelayer::create(item->changedSignal());
        row.change(*owned, 4);
        row.change(*owned, 5);
        EXPECT_EQ(counter.count(), 0);
    }
    expectOwned(ownedObjectJson(*owned), 1);

    Json document = save(*item);
    const auto read = row.makeOther(*owned);
    document[row.key] = ownedObjectJson(*read);
    load(*item, document, services);
    expectOwned(ownedObjectJson(*read), 1);
    document.erase(row.key);
    load(*item, document, services);
    expectOwned(ownedObjectJson(*read), 0);
}

} // namespace JXV::worksheet::model::test
