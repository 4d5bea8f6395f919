#include <Strata/QrCode.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <qrcodegen/qrcodegen.hpp>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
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

// Texts of every version's length, in each of the library's modes and both byte paths, with random
// characters so that every mask and every raised level wins somewhere.
std::vector<QString> textsOfEveryVersion()
{
    std::mt19937 engine(7);
    const auto randomText = [&engine](int length, const QString& alphabet) {
        std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
        QString text;
        for (int i = 0; i < length; ++i)
            text.append(alphabet.at(pick(engine)));
        return text;
    };
    const QString digits = QStringLiteral("0123456789");
    const QString alphanumeric = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:");
    const QString latin1 = QStringLiteral("abcxyzQ09 .\u00e9\u00fc\u00df\u00ff");
    const QString withZero = QStringLiteral("ab") + QChar(0);
    const QString wide = QStringLiteral("a\u20ac\u041f");
    std::vector<QString> texts;
    // Level QUARTILE is only reached between the lengths that fit HIGH and those that need MEDIUM.
    for (int length = 0; length < 13; ++length)
        texts.push_back(randomText(length, latin1));
    // No version holds 14 bytes more than the one before it at level MEDIUM.
    for (int length = 13; length <= 2331; length += 13)
        texts.push_back(randomText(length, latin1));
    texts.push_back(randomText(2331, latin1));
    for (int length = 1; length <= 5596; length += 140)
        texts.push_back(randomText(length, digits));
    for (int length = 1; length <= 3391; length += 85)
        texts.push_back(randomText(length, alphanumeric));
    for (int length = 1; length <= 2331; length += 233)
        texts.push_back(randomText(length, withZero));
    for (int length = 1; length <= 777; length += 111)
        texts.push_back(randomText(length, wide));
    texts.push_back(QString(2331, QLatin1Char('q')));
    return texts;
}

TEST(QrCodeTest, TheModulesAreTheLibrarysOwnWithItsAutomaticMask)
{
    std::set<int> versions;
    std::set<int> masks;
    std::set<qrcodegen::QrCode::Ecc> levels;
    for (const QString& text : textsOfEveryVersion()) {
        const bool latin1 = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xff; });
        const QByteArray bytes = latin1 ? text.toLatin1() : text.toUtf8();
        const qrcodegen::QrCode expected =
            bytes.contains('\0')
                ? qrcodegen::QrCode::encodeBinary(std::vector<std::uint8_t>(bytes.cbegin(), bytes.cend()),
                                                  qrcodegen::QrCode::Ecc::MEDIUM)
                : qrcodegen::QrCode::encodeText(bytes.constData(), qrcodegen::QrCode::Ecc::MEDIUM);
        versions.insert(expected.getVersion());
        masks.insert(expected.getMask());
        levels.insert(expected.getErrorCorrectionLevel());
        const std::optional<QImage> image = QrCode().generateQrCodeImageFromText(text);
        ASSERT_TRUE(image) << text.size();
        ASSERT_EQ(image->width(), expected.getSize()) << text.size();
        int wrong = 0;
        for (int y = 0; y < expected.getSize(); ++y)
            for (int x = 0; x < expected.getSize(); ++x)
                wrong += image->pixel(x, y) != (expected.getModule(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        EXPECT_EQ(wrong, 0) << "length " << text.size() << ", version " << expected.getVersion() << ", mask "
                            << expected.getMask();
    }
    // The table is only as strong as what it reaches.
    EXPECT_EQ(versions.size(), 40u);
    EXPECT_EQ(masks.size(), 8u);
    EXPECT_EQ(levels.size(), 3u);
}

TEST(QrCodeTest, AReaderDecodesTheBytesOfTheText)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        << "zbarimg (Debian zbar-tools) is needed";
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
