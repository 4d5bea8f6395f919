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

qrcodegen::QrCode encodeBytes(const QByteArray& bytes)
{
    constexpr auto level = qrcodegen::QrCode::Ecc::MEDIUM;
    // The text encoder stops at a zero byte; such a text goes in as plain bytes, whole.
    if (!bytes.contains('\0'))
        return qrcodegen::QrCode::encodeText(bytes.constData(), level);
    return qrcodegen::QrCode::encodeBinary(std::vector<std::uint8_t>(bytes.cbegin(), bytes.cend()), level);
}

// One byte per module, light or dark, turned into the RGB picture at the end: much cheaper than
// setting each RGB pixel through the picture's checked setter.
QImage modulePicture(const qrcodegen::QrCode& code)
{
    const int size = code.getSize();
    QImage modules(size, size, QImage::Format_Indexed8);
    modules.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < size; ++y) {
        uchar* line = modules.scanLine(y);
        for (int x = 0; x < size; ++x)
            line[x] = code.getModule(x, y) ? 1 : 0;
    }
    return modules.convertToFormat(QImage::Format_RGB32);
}

} // namespace

std::optional<QImage> QrCode::generateQrCodeImageFromText(const QString& text) const
{
    try {
        const QByteArray bytes = fitsLatin1(text) ? text.toLatin1() : text.toUtf8();
        QImage image = modulePicture(encodeBytes(bytes));
        if (image.isNull())
            return std::nullopt;
        return image;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace JXV
