// IChalkonExporter, the host's exporter of board worksheets.
#pragma once

#include <Core/IRegisteredObject.h>

#include <memory>
#include <string>

namespace JXV::worksheet::model {
class IDocumentNode;
}

namespace JXV::conveya {

class ChalkonZadozudev;

// The host's exporter of board worksheets. The controller always passes 1 and an empty text as the
// second and third arguments; their meaning is the host's.
class IChalkonExporter : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "ZAPT_BOARDWORK_EXPORTER";

    ~IChalkonExporter() override = default;

    virtual std::shared_ptr<ChalkonZadozudev> exportZadozudev(std::shared_ptr<worksheet::model::IDocumentNode> document,
                                                              int variant, const std::string& text) = 0;
};

} // namespace JXV::conveya
