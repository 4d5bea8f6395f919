// QrCode, a QR code at error-correction level MEDIUM, one pixel per module, without a quiet zone.
#pragma once

#include <Strata/IQrCode.h>
#include <Strata/StrataExport.h>

namespace JXV {

// A QR code at error-correction level MEDIUM (raised when the same version holds more), one black or
// white pixel per module, without a quiet zone: callers scale and frame it. A text Latin-1 can hold
// is encoded as Latin-1 bytes, any other as UTF-8. Empty when the text does not fit version 40.
class STRATA_EXPORT QrCode : public IQrCode
{
public:
    std::optional<QImage> generateQrCodeImageFromText(const QString& text) const override;
};

} // namespace JXV
