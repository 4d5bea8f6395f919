// IQrCode, which turns a text into a QR code picture.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace JXV {

// Turns a text into a QR code picture.
class IQrCode
{
public:
    virtual ~IQrCode() = default;

    virtual std::optional<QImage> generateQrCodeImageFromText(const QString& text) const = 0;
};

} // namespace JXV
