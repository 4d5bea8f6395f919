#pragma once

#include <Core/ILocalization.h>
#include <Core/IRegisteredObject.h>

namespace JXV {

// The stand-in localization: no translations, English.
class Localization : public virtual ILocalization, public AbstractRegisteredObject
{
public:
    QString translate(const QString& context, const QString& source) const override;
    QString languageCode() const override;
};

} // namespace JXV
