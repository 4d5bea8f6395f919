// IFontManagerProvider ("FONT_MANAGER_PROVIDER"), the host's fonts: the font new texts start with.
#pragma once

#include <Tessel/Font.h>

#include <Core/IRegisteredObject.h>

namespace JXV::worksheet::model {

// The host's fonts ("FONT_MANAGER_PROVIDER"): the font new texts start with.
class IFontManagerProvider : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "FONT_MANAGER_PROVIDER";

    ~IFontManagerProvider() override = default;

    virtual Font defaultFont() const = 0;
};

} // namespace JXV::worksheet::model
