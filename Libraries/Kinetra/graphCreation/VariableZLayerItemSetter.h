// VariableZLayerItemSetter, which gives the draggable items and those after them a variable z value.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/graphCreation/IVariableZLayerItemSetter.h>

#include <memory>
#include <vector>

namespace JXV::Kinetra {

class IItem;

// Within one list of siblings, the first item that can be dragged and is not the last of the list,
// every item after it and all their descendants get a variable z value; other items' children are
// examined as lists of their own. Flags are only ever set, never cleared.
class JXV_KINETRA_EXPORT VariableZLayerItemSetter : public IVariableZLayerItemSetter
{
public:
    void setVariableZValues(const std::shared_ptr<IDocument>& document) const override;
    void setVariableZValues(const std::vector<std::shared_ptr<IItem>>& items) const;
    // The item and all its descendants, depth first.
    void enableVariableZValueRecurively(const std::shared_ptr<IItem>& item) const;
};

} // namespace JXV::Kinetra
