#pragma once

#include <Tessel/TesselExport.h>

#include <Content/IBasicContent.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Restores the contents of older documents; so far only the file name rule of fallback copies.
class JXV_TESSEL_EXPORT ILegacyContentSerializer
{
public:
    virtual ~ILegacyContentSerializer() = default;

    // The content's checksum, ".", and the suffix of its path. A null content or one without a path
    // gives the empty text after a warning.
    static QString createFallbackFileName(const std::shared_ptr<content::IBasicContent>& content);
};

} // namespace JXV::worksheet::model
