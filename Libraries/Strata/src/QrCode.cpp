#include <Strata/QrCode.h>

#include <qrcodegen/qrcodegen.hpp>

#include <algorithm>
#include <vector>

namespace JXV {

namespace {

bool fitsLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
}

qrcodegen::QrCode encode(const QByteArray& bytes)
{
    constexpr auto level = qrcodegen::QrCode::Ecc::MEDIUM;
    // The text encoder stops at a zero byte; such a text goes in as plain bytes, whole.
    if (!bytes.contains('\0'))
        return qrcodegen::QrCode::encodeText(bytes.constData(), level);
    return qrcodegen::QrCode::encodeBinary(std::vector<std::uint8_t>(bytes.cbegin(), bytes.cend()), level);
}

QImage toImage(const qrcodegen::QrCode& code)
{
    const int size = code.getSize();
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, code.getModule(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

} // namespace

std::optional<QImage> QrCode::generateQrCodeImageFromText(const QString& text) const
{
    try {
        const QByteArray bytes = fitsLatin1(text) ? text.toLatin1() : text.toUtf8();
        QImage image = toImage(encode(bytes));
        if (image.isNull())
            return std::nullopt;
        return image;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace JXV
