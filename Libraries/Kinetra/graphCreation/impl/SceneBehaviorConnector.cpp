/*
 * Ties scene items to the graph nodes that compute their properties. Each item node found in the
 * graph is matched to an item by the path in its id, and its inner nodes with one of four fixed
 * names are registered on that item as the source of a property. Parent item nodes held inside an
 * item node are followed too, with a shared visited set so that each is handled once.
 */
#include <Kinetra/graphCreation/SceneBehaviorConnector.h>

#include <Kinetra/BehaviorGraph.h>
#include <Kinetra/nodes/ItemNode.h>
#include <Kinetra/scene/IDocument.h>
#include <Kinetra/scene/IItem.h>
#include <Kinetra/scene/ThrowBuilt.h>

#include <algorithm>
#include <array>
#include <limits>

namespace JXV::Kinetra {

namespace {

struct DrivingNode
{
    const char* name;
    IItem::Property property;
    const char* outputSlot;
};

// The name must match exactly; the slot is the output the property reads, which for z is "result"
// and for the others "value".
constexpr std::array<DrivingNode, 4> kDrivingNodes = {{
    {"Item: relBounds", IItem::Property::RelBounds, "value"},
    {"Item: relTrafo", IItem::Property::RelTrafo, "value"},
    {"Item: visibilityFlag", IItem::Property::VisibilityFlag, "value"},
    {"Item: z", IItem::Property::Z, "result"},
}};

// Leading zeros are skipped and the leading digits read, anything after them ignored; no leading
// digit reads as 0. A number past the unsigned range names no item.
std::size_t pathElement(const std::string& piece, const ItemPath& pathSoFar)
{
    std::size_t value = 0;
    for (const char character : piece) {
        if (character < '0' || character > '9')
            break;
        const auto digit = static_cast<std::size_t>(character - '0');
        // Tested before multiplying, so the value never wraps. With a limit of 255, value 25 and
        // digit 5 pass (250 / 10 is 25), while digit 6 fails (249 / 10 is 24).
        if (value > (std::numeric_limits<std::size_t>::max() - digit) / 10) {
            // The error names the elements read so far, then this one without the digit that no
            // longer fits.
            ItemPath named = pathSoFar;
            named.push_back(value);
            KINETRA_THROW_BUILT(InvalidItemPathException(named));
        }
        value = value * 10 + digit;
    }
    return value;
}

// An id "0:2:5" gives the path {0, 2, 5}.
ItemPath itemPathOf(const UniString& id)
{
    ItemPath path;
    for (const UniString& piece : id.split(UniString(":")))
        path.push_back(pathElement(piece.toUtf8StdString(), path));
    return path;
}

} // namespace

void SceneBehaviorConnector::addNodeReferences(const std::shared_ptr<IDocument>& document,
                                               const std::shared_ptr<const BehaviorGraph>& graph) const
{
    std::set<std::shared_ptr<const ItemNode>> visited;
    for (const auto& node : graph->nodes())
        if (auto itemNode = std::dynamic_pointer_cast<const ItemNode>(node))
            checkItemNode(document, itemNode, visited);
}

void SceneBehaviorConnector::checkItemNode(const std::shared_ptr<IDocument>& document,
                                           const std::shared_ptr<const ItemNode>& itemNode,
                                           std::set<std::shared_ptr<const ItemNode>>& visited) const
{
    // Siblings hold the same parent node, so without this check the parent's references would be
    // added once per child.
    if (!itemNode || !visited.insert(itemNode).second)
        return;
    const std::shared_ptr<IItem> item = document->item(itemPathOf(itemNode->id().value_or(UniString())));
    for (const auto& node : static_cast<const BehaviorGraph&>(*itemNode).nodes()) {
        const auto& name = node->name();
        // The name is tested before the id, so a node with a driving name is never followed as a
        // parent.
        const auto driving = std::find_if(kDrivingNodes.begin(), kDrivingNodes.end(),
                                          [&](const DrivingNode& entry) { return name && *name == entry.name; });
        if (driving != kDrivingNodes.end())
            item->addNodeReference(driving->property, node, {driving->outputSlot});
        else if (node->id())
            // The parent's item node, which an item node's graph holds.
            checkItemNode(document, std::dynamic_pointer_cast<const ItemNode>(node), visited);
    }
}

} // namespace JXV::Kinetra
