#pragma once

#include <Core/CoreExport.h>
#include <Core/ILocalization.h>
#include <Core/IRegisteredObject.h>

namespace JXV {

// The stand-in localization: no translations, English.
class JXV_CORE_EXPORT Localization : public virtual ILocalization, public AbstractRegisteredObject
{
public:
    QString translate(const QString& context, const QString& source) const override;
    QString languageCode() const override;
};

} // namespace JXV
