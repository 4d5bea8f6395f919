/*
 * Tests the dialog that shows a text as a QR code, from the drawn pixels to the way it closes. The
 * picture is taken from the dialog's label, its side in modules is measured from the top left
 * corner, and the external program zbarimg reads it back, so the comparison covers the whole path
 * from text to screen. The other tests cover the fixed layout and the case of a text too long for
 * a code, where the dialog must reject itself instead of waiting for the user.
 */
#include "VistrelTestSupport.h"

#include <Vistrel/NimbetDialog.h>

#include <Core/LogCapture.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace JXV::uibase {
namespace {

// The label's picture on white with a quiet zone of four modules, read back by zbar.
QString decodeWithZbar(const QPixmap& code, int modules)
{
    const QImage image = code.toImage();
    // Pixels per module, so that the white frame scales with the code: 174 pixels at 29 modules
    // give 6 per module and a frame of 24.
    const int module = image.width() / modules;
    const int quiet = 4 * module;
    QImage framed(image.width() + 2 * quiet, image.height() + 2 * quiet, QImage::Format_RGB32);
    framed.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the drawing is complete before
    // the image is saved.
    QPainter(&framed).drawImage(quiet, quiet, image);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("code.png"));
    if (!framed.save(file, "PNG"))
        return QStringLiteral("<not written>");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
    // Also false when zbarimg cannot be started, so a machine without it fails the comparison with
    // this marker text.
    if (!zbar.waitForFinished(60000))
        return QStringLiteral("<zbarimg did not finish>");
    QString text = QString::fromUtf8(zbar.readAllStandardOutput());
    // zbarimg ends its output with a newline that is not part of the encoded text.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// The side of the code in modules: the width of the first dark run of the finder pattern is 7 modules.
int modulesOf(const QPixmap& code)
{
    const QImage image = code.toImage();
    int run = 0;
    while (run < image.width() && qGray(image.pixel(run, 0)) < 128)
        ++run;
    // A run of 42 pixels in a width of 174 gives 174 * 7 / 42 = 29 modules. A light corner gives
    // 0.
    return run == 0 ? 0 : image.width() * 7 / run;
}

TEST(NimbetDialog, ItsCodeDecodesToTheText)
{
    const QString texts[] = {
        QStringLiteral("tolvy://open-parcelo-collection?id=01ARZ3NDEKTSV4RRFFQ69G5FAV"),
        QStringLiteral("https://example.invalid/Schüler/Übungsblätter?größe=ä"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        NimbetDialog dialog(text, nullptr);
        EXPECT_TRUE(dialog.hasQrCode());
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("QR_Image"));
        ASSERT_NE(label, nullptr);
        const QPixmap code = label->pixmap(Qt::ReturnByValue);
        ASSERT_FALSE(code.isNull());
        EXPECT_EQ(code.width(), code.height());
        EXPECT_GT(code.width(), 150);
        EXPECT_LE(code.width(), 200);
        const int modules = modulesOf(code);
        // 21 modules is the smallest QR code; stopping here also keeps a result of 0 from becoming
        // a divisor in decodeWithZbar.
        ASSERT_GE(modules, 21);
        // Unsmoothed: only black and white.
        const QImage image = code.toImage();
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) {
                const int grey = qGray(image.pixel(x, y));
                ASSERT_TRUE(grey == 0 || grey == 255) << x << ',' << y;
            }
        EXPECT_EQ(decodeWithZbar(code, modules), text);
    }
}

TEST(NimbetDialog, FormIsFixedWithoutHelpButtonAndCloseRejects)
{
    NimbetDialog dialog(QStringLiteral("tolvy://open-parcelo-collection?id=1"), nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("NimbetDialogForm"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Connect with Nimbet"));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    dialog.show();
    test::runOneTurn();
    EXPECT_GE(dialog.width(), 600);
    EXPECT_GE(dialog.height(), 250);
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize()) << "the teacher cannot resize it";
    test::keepGrab(dialog, QStringLiteral("NimbetDialog"));

    // The steps read 1 to 4 from the top.
    int previous = -1;
    // The names are listed in the order on screen, where labelStep_4 stands above labelStep_3 and
    // carries the text numbered 3.
    for (const char* name : {"labelQuestion", "labelStep_1", "labelStep_2", "labelStep_4", "labelStep_3"}) {
        auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_GT(label->y(), previous) << name;
        previous = label->y();
    }
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("labelStep_4"))->text().startsWith(QLatin1String("3.")));

    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->button(QDialogButtonBox::Close), nullptr);
    // Queued before exec() because exec() blocks; the click is then delivered inside the dialog's
    // own event loop.
    QTimer::singleShot(0, box->button(QDialogButtonBox::Close), &QPushButton::click);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

TEST(NimbetDialog, ATextNoCodeCanHoldRejectsOnTheNextTurn)
{
    // Must exist before the dialog, since the warning is written while the dialog is constructed.
    LogCapture log;
    // Lower-case letters need the byte mode of a QR code, which holds at most 2953 bytes, so 8000
    // cannot fit.
    NimbetDialog dialog(QString(8000, QLatin1Char('x')), nullptr);
    EXPECT_FALSE(dialog.hasQrCode());
    ASSERT_FALSE(log.warnings().empty());
    EXPECT_NE(log.warnings().back().find("QR code"), std::string::npos);
    // exec() ends by itself, also when the first turn has passed already.
    test::runOneTurn();
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);

    // A later text that fits draws it.
    dialog.updateQrImage(QStringLiteral("short"));
    EXPECT_TRUE(dialog.hasQrCode());
}

} // namespace
} // namespace JXV::uibase
