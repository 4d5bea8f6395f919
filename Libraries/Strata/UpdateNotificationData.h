// UpdateNotificationData, the update service's answer to a version check.
#pragma once

#include <Strata/StrataExport.h>

#include <QString>

#include <cstdint>

namespace JXV {

// The update service's answer to a version check: the offered version, the page describing it, the
// download link and whether it only patches the running version.
struct STRATA_EXPORT UpdateNotificationData
{
    bool isValid = false;
    bool isMinorPatch = false;
    int32_t kind = 1;
    QString version;
    QString informationUrl;
    QString downloadUrl;

    // Reads the service's answer into data. True for an empty answer (no update; data untouched) and
    // for a notification read in full; false with errorMessage set for the service's own error text,
    // text that is not a small well-formed XML document, and a notification without version or page.
    // A patch claim that does not hold for currentVersion is withdrawn.
    static bool setupFromXml(QString xml, UpdateNotificationData& data, int kind, QString& errorMessage,
                             QString currentVersion);

    // True when this is a patch whose version keeps the first two sections of currentVersion and
    // raises the third.
    bool verifyPatch(QString currentVersion) const;
};

} // namespace JXV
