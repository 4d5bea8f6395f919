#include <Strata/QrCode.h>

#include "QrMaskChoice.h"

#include <qrcodegen/qrcodegen.hpp>

#include <algorithm>
#include <vector>

namespace JXV {

namespace {

bool fitsLatin1(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
}

// The segments of the library's text encoder; it stops at a zero byte, so such a text goes in as
// plain bytes, whole.
std::vector<qrcodegen::QrSegment> qrSegments(const QByteArray& bytes)
{
    if (!bytes.contains('\0'))
        return qrcodegen::QrSegment::makeSegments(bytes.constData());
    return {qrcodegen::QrSegment::makeBytes(std::vector<std::uint8_t>(bytes.cbegin(), bytes.cend()))};
}

// The library's own mask choice draws and scores all eight masks; one fixed-mask encoding tells the
// same choice, and only a different one is encoded again.
qrcodegen::QrCode encodeBytes(const QByteArray& bytes)
{
    using qrcodegen::QrCode;
    constexpr auto level = QrCode::Ecc::MEDIUM;
    const std::vector<qrcodegen::QrSegment> segments = qrSegments(bytes);
    QrCode code = QrCode::encodeSegments(segments, level, QrCode::MIN_VERSION, QrCode::MAX_VERSION, 0);
    const int mask = qrmask::leastPenaltyMask(code);
    if (mask == code.getMask())
        return code;
    return QrCode::encodeSegments(segments, level, code.getVersion(), code.getVersion(), mask);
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
