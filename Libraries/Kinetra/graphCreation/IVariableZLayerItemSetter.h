// IVariableZLayerItemSetter, which marks the items whose z order can change while the document plays.
#pragma once

#include <memory>

namespace JXV::Kinetra {

class IDocument;

// Marks the items whose z order can change while the document plays.
class IVariableZLayerItemSetter
{
public:
    virtual ~IVariableZLayerItemSetter() = default;

    virtual void setVariableZValues(const std::shared_ptr<IDocument>& document) const = 0;
};

} // namespace JXV::Kinetra
