/*
 * Implements a calculation item with an optional highlight for one box and a solution read from
 * its children. The solution is not stored: each request searches the hierarchy for the result
 * line and takes the text from it. The highlight setters signal only on a change.
 */
#include <Tessel/impl/SinglePartialWrittenMethodItem.h>

#include <Tessel/impl/NodeProperties.h>
#include <Tessel/impl/ResultLine.h>
#include <Tessel/impl/SetAndNotify.h>

#include <cstddef>

namespace JXV::worksheet::model {

SinglePartialWrittenMethodItem::SinglePartialWrittenMethodItem()
    : BaseItem(NoGeneratorMode)
{
}

SinglePartialWrittenMethodItem::~SinglePartialWrittenMethodItem() = default;

const QString& SinglePartialWrittenMethodItem::type() const
{
    return ISinglePartialWrittenMethodItem::NODE_TYPE_ID;
}

bool SinglePartialWrittenMethodItem::highlightSecondSummandBox() const
{
    return m_highlightSecondSummandBox;
}

void SinglePartialWrittenMethodItem::setHighlightSecondSummandBox(bool highlight)
{
    setAndNotify(m_highlightSecondSummandBox, highlight, changedSignal());
}

QColor SinglePartialWrittenMethodItem::highlightSecondSummandBoxColor() const
{
    // Checked first: Qt warns about components out of range.
    return m_highlightSecondSummandBoxColor.isValid() ? m_highlightSecondSummandBoxColor.toQColor() : QColor();
}

void SinglePartialWrittenMethodItem::setHighlightSecondSummandBoxColor(const QColor& color)
{
    // Converted before the call, so that the comparison and the stored value are both of type
    // Color.
    setAndNotify(m_highlightSecondSummandBoxColor, Color(color), changedSignal());
}

QList<QString> SinglePartialWrittenMethodItem::solutions() const
{
    return resultLineSolutions(resultLine());
}

// The third child that is an item; children of other kinds are not counted.
std::shared_ptr<INode> SinglePartialWrittenMethodItem::resultLine() const
{
    const auto hierarchy = this->hierarchy();
    // An item without a hierarchy has no result line, and solutions() then returns an empty list.
    if (!hierarchy)
        return nullptr;
    int items = 0;
    for (std::size_t index = 0; index < hierarchy->childCount(); ++index) {
        auto child = hierarchy->child(index);
        // A null child fails the cast as well and is skipped.
        if (!std::dynamic_pointer_cast<IItem>(child))
            continue;
        // The counter holds the items passed so far, so 2 means this is the third. With the
        // children item, other, item, item it is 0, 1, 1 and 2, and the child at index 3 is
        // returned.
        if (items == 2)
            return child;
        ++items;
    }
    // Reached with fewer than three items among the children.
    return nullptr;
}

bool SinglePartialWrittenMethodItem::equals(const SinglePartialWrittenMethodItem& other) const
{
    return nodeProperties::equal(*this, other);
}

} // namespace JXV::worksheet::model
