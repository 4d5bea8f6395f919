#include <Strata/QrCode.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <vector>

namespace {

using JXV::QrCode;

constexpr int kScale = 8;
constexpr int kQuietModules = 4;

// The code as a reader sees it printed: each module 8 pixels, with a 4-module white border.
QImage printable(const QImage& modules)
{
    const int border = kQuietModules * kScale;
    QImage page(modules.width() * kScale + 2 * border, modules.height() * kScale + 2 * border, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QImage scaled = modules.scaled(modules.size() * kScale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            page.setPixel(x + border, y + border, scaled.pixel(x, y));
    return page;
}

// The bytes zbarimg reads from the picture.
std::optional<QByteArray> decodeWithZbar(const QImage& modules)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("code.png");
    if (!printable(modules).save(file))
        return std::nullopt;
    QProcess zbar;
    // Binary output: the symbol's bytes as stored, without a line end.
    zbar.start(QStringLiteral("zbarimg"),
               {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), QStringLiteral("--nodbus"), file});
    if (!zbar.waitForFinished(60000) || zbar.exitCode() != 0)
        return std::nullopt;
    return zbar.readAllStandardOutput();
}

TEST(QrCodeTest, TheSizeFollowsTheTextUpToVersionForty)
{
    // Lower-case letters go in byte mode: version 40 at level MEDIUM holds 2331 of them.
    const std::vector<std::tuple<QString, std::optional<int>>> cases = {
        {QStringLiteral("abc"), 21},
        {QString(), 21},
        {QString(2331, QLatin1Char('q')), 177},
        {QString(2332, QLatin1Char('q')), std::nullopt},
        {QString(3000, QLatin1Char('q')), std::nullopt},
    };
    for (const auto& [text, size] : cases) {
        const std::optional<QImage> image = QrCode().generateQrCodeImageFromText(text);
        ASSERT_EQ(image.has_value(), size.has_value()) << text.size();
        if (!size)
            continue;
        EXPECT_EQ(image->size(), QSize(*size, *size)) << text.size();
        EXPECT_EQ(image->format(), QImage::Format_RGB32);
    }
}

TEST(QrCodeTest, ModulesAreBlackOrWhiteWithTheFinderPatternInTheCorner)
{
    const std::optional<QImage> image = QrCode().generateQrCodeImageFromText(QStringLiteral("https://example.org/"));
    ASSERT_TRUE(image);
    for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
            const QRgb pixel = image->pixel(x, y);
            EXPECT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255)) << x << ", " << y;
        }
    // The finder's outer ring is dark, the ring inside it light, its centre dark; no border.
    EXPECT_EQ(image->pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image->pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(image->pixel(3, 3), qRgb(0, 0, 0));
}

TEST(QrCodeTest, AReaderDecodesTheBytesOfTheText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed: decoding not checked";
    // Texts Latin-1 can hold are written as Latin-1; any other as UTF-8, never as question marks.
    const std::vector<std::tuple<QString, QByteArray>> cases = {
        {QStringLiteral("HELLO worksheet 42"), QByteArray("HELLO worksheet 42")},
        {QStringLiteral("Gr\u00fc\u00dfe \u00e0 bient\u00f4t \u00a7"), QByteArray("Gr\xfc\xdf" "e \xe0 bient\xf4t \xa7")},
        {QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442 \u20ac \U0001F600"),
         QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442 \u20ac \U0001F600").toUtf8()},
    };
    for (const auto& [text, bytes] : cases) {
        const std::optional<QImage> image = QrCode().generateQrCodeImageFromText(text);
        ASSERT_TRUE(image) << text.toStdString();
        EXPECT_EQ(decodeWithZbar(*image), bytes) << text.toStdString();
    }
}

} // namespace
