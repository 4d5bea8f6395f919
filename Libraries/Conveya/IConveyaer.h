// IConveyaer, the host's exporter of tablet worksheets.
#pragma once

#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::worksheet::model {
class IDocumentNode;
}

namespace JXV::conveya {

class ZaptZadozudev;

// The host's exporter of tablet worksheets.
class IConveyaer : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "ZAPT_TABLET_EXPORTER";

    ~IConveyaer() override = default;

    virtual std::shared_ptr<ZaptZadozudev> exportZadozudev(std::shared_ptr<worksheet::model::IDocumentNode> document) = 0;
};

} // namespace JXV::conveya
