// ILocalization ("LOCALIZATION_ID"): texts in the user's language and that language's short code.
#pragma once

#include <Core/IRegisteredObject.h>

#include <QString>

namespace JXV {

// The application's translations ("LOCALIZATION_ID"): texts shown to the user in the user's
// language, and that language's short code for services that take it.
class ILocalization : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "LOCALIZATION_ID";

    ~ILocalization() override = default;

    // The translation of source in context; source itself when there is none.
    virtual QString translate(const QString& context, const QString& source) const = 0;
    // The current language as a short code ("en", "de").
    virtual QString languageCode() const = 0;
};

} // namespace JXV
