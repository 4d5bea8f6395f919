/*
 * Checks the small dialogs around a document id and the abuse report by clicking their real
 * buttons. The id widget is tested for its text and for what its copy button puts on the
 * clipboard, and again inside the upload dialog. Both dialogs are shown without an event loop of
 * their own, so result() can be read right after the click.
 */
#include <Bazaro/impl/DocumentIdDialog.h>
#include <Bazaro/impl/DocumentIdWidget.h>
#include <Bazaro/impl/ReportAbuseDialog.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace JXV::marketplace::ui {
namespace {

TEST(DocumentIdWidget, showsTheIdWithAHashAndCopiesItAsShown)
{
    // Id 0 stands for no id and shows nothing, not "#0". 4294967296 is 2^32, one more than 32 bits
    // can hold, so the row needs a 64-bit unsigned long and catches a narrowing on the way to the
    // text.
    const struct
    {
        unsigned long id;
        const char* shown;
    } cases[] = {{0, ""}, {1234, "#1234"}, {7, "#7"}, {4294967296ul, "#4294967296"}};
    for (const auto& [id, shown] : cases) {
        DocumentIdWidget widget;
        widget.setId(id);
        EXPECT_EQ(widget.text(), QString::fromLatin1(shown)) << id;
        // Known text goes in first, so the empty case shows that copying really replaced the
        // clipboard contents.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(widget.copyButton(), Qt::LeftButton);
        EXPECT_EQ(QApplication::clipboard()->text(), QString::fromLatin1(shown)) << id;
    }
    DocumentIdWidget widget;
    EXPECT_EQ(widget.copyButton()->toolTip(), QStringLiteral("Copy worksheet id to clipboard"));
}

TEST(DocumentIdDialog, showsTheMessageAndTheIdAndClosesOnOk)
{
    QWidget parent;
    DocumentIdDialog dialog(4711, QStringLiteral("Uploaded <b>now</b>"), &parent);
    EXPECT_EQ(dialog.parentWidget(), &parent);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Upload finished"));
    EXPECT_EQ(dialog.messageLabel()->text(), QStringLiteral("Uploaded <b>now</b>"));
    EXPECT_EQ(dialog.idWidget()->text(), QStringLiteral("#4711"));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    dialog.show();
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(ReportAbuseDialog, isATopLevelWindowWhoseButtonsAcceptAndReject)
{
    QWidget parent;
    for (const bool send : {true, false}) {
        // A parent is passed in, but the dialog is expected to report none.
        ReportAbuseDialog dialog(nullptr, nullptr, &parent);
        EXPECT_EQ(dialog.parent(), nullptr) << "a window of its own";
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.objectName(), QStringLiteral("ReportAbuseDialogForm"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Report a Zadozudev"));
        auto* report = dialog.findChild<QPlainTextEdit*>(QStringLiteral("teReport"));
        auto* mail = dialog.findChild<QLineEdit*>(QStringLiteral("leMailAddress"));
        ASSERT_NE(report, nullptr);
        ASSERT_NE(mail, nullptr);
        report->setPlainText(QStringLiteral("Copied <b>pages</b>\nsecond line"));
        mail->setText(QStringLiteral("teacher@example.org"));
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>(send ? QStringLiteral("btnSend") : QStringLiteral("btnCancel")),
                          Qt::LeftButton);
        EXPECT_EQ(dialog.result(), send ? QDialog::Accepted : QDialog::Rejected);
        // The entered text stays readable after the dialog closes, on cancel as well as on send,
        // with line breaks and markup characters unchanged.
        EXPECT_EQ(dialog.abuseMessage(), QStringLiteral("Copied <b>pages</b>\nsecond line"));
        EXPECT_EQ(dialog.mailAddress(), QStringLiteral("teacher@example.org"));
    }
}

} // namespace
} // namespace JXV::marketplace::ui
