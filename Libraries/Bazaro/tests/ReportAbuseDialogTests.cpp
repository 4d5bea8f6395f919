/*
 * Drives ReportAbuseDialog through the widgets of its form and checks what the dialog derives from
 * them: whether Send is enabled, when the address is bordered in red, how the worksheet line reads
 * and how the header looks. The rules for report and address need no marketplace, so those tests
 * pass null for all three constructor arguments. The worksheet line needs a fake client with a
 * category tree and a worksheet that points into it by group id.
 */
#include "BazaroTestSupport.h"

#include <Bazaro/impl/ReportAbuseDialog.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace JXV::marketplace::ui {
namespace {

using test::FakeMarketplaceAL;

// The tests compare the whole style sheet with this string, so a change of the dialog's border
// must be repeated here character for character.
const QString redBorder = QStringLiteral("border: 2px solid #AA0000;");

// Only id and group are filled in, as the worksheet line is made of those and the name. The id is
// 64 bits wide so that a test can go beyond the 32-bit range.
std::shared_ptr<MarketplaceContent> worksheet(std::uint64_t id, const QString& name, unsigned long groupId)
{
    content::MarketplaceDocumentInfo info;
    info.id = id;
    info.groupId = groupId;
    return std::make_shared<MarketplaceContent>(info, name, 1);
}

TEST(ReportAbuseDialog, acceptsOnlyAWholeAddressWithTwoToFourLettersAfterTheLastDot)
{
    // The part after the last dot decides: "example.co.uk" passes on the two letters of "uk",
    // while "museum" has six, "abcde" five and "c" one. "de1" fails on its digit. Blanks are not
    // trimmed away, so one before or after a good address makes it invalid.
    const struct
    {
        const char* address;
        bool valid;
    } cases[] = {
        {"teacher@example.de", true},
        {"Teacher@Example.ORG", true},
        {"t@school.info", true},
        {"t@school.InFo", true},
        {"first.last+tag%x@mail.example.co.uk", true},
        {"a_b-c@sub-domain.example.com", true},
        {"t@school.museum", false},
        {"t@school.abcde", false},
        {"t@school.c", false},
        {"t@school.de1", false},
        {"t@school", false},
        {"t@school.de.", false},
        {"@school.de", false},
        {"teacher.school.de", false},
        {"tea cher@school.de", false},
        {"teacher@sch ool.de", false},
        {" teacher@school.de", false},
        {"teacher@school.de ", false},
        {"teacher@school.de, other@school.de", false},
        {"", false},
    };
    ReportAbuseDialog dialog(nullptr, nullptr, nullptr);
    // With the report filled in, Send depends on the address alone. If it were empty, Send would
    // stay disabled in the valid rows too.
    dialog.form().teReport->setPlainText(QStringLiteral("Kopierte Bilder"));
    for (const auto& [address, valid] : cases) {
        dialog.form().leMailAddress->setText(QString::fromLatin1(address));
        EXPECT_EQ(dialog.hasValidMailAddress(), valid) << address;
        EXPECT_EQ(dialog.form().btnSend->isEnabled(), valid) << address;
        // The address comes back exactly as typed, blanks included, even when it is not valid.
        EXPECT_EQ(dialog.mailAddress(), QString::fromLatin1(address));
    }
}

TEST(ReportAbuseDialog, sendNeedsAReportAndAValidAddressAndOnlyAWrongAddressIsMarkedRed)
{
    // An empty address blocks Send but is not marked, since nothing wrong has been typed yet. A
    // wrong one is marked whether or not there is a report, as the last row shows.
    const struct
    {
        const char* report;
        const char* address;
        bool sendEnabled;
        bool red;
    } cases[] = {
        {"", "", false, false},
        {"Kopiert", "", false, false},
        {"", "teacher@school.de", false, false},
        {"Kopiert", "teacher@school.de", true, false},
        // Blanks are a report too.
        {"   ", "teacher@school.de", true, false},
        {"\n", "teacher@school.de", true, false},
        {"Kopiert", "teacher@school", false, true},
        {"", "teacher@school.museum", false, true},
    };
    for (const auto& [report, address, sendEnabled, red] : cases) {
        // A new dialog for each row, so that no text or border is carried over from the row
        // before.
        ReportAbuseDialog dialog(nullptr, nullptr, nullptr);
        EXPECT_FALSE(dialog.form().btnSend->isEnabled()) << "nothing typed yet";
        dialog.show();
        // Edited after the dialog was built, so only the form's own change signals update the buttons.
        QTest::keyClicks(dialog.form().leMailAddress, QString::fromLatin1(address));
        dialog.form().teReport->setPlainText(QString::fromLatin1(report));
        const auto context = QStringLiteral("'%1' '%2'").arg(QLatin1String(report), QLatin1String(address));
        EXPECT_EQ(dialog.form().btnSend->isEnabled(), sendEnabled) << context.toStdString();
        EXPECT_EQ(dialog.form().leMailAddress->styleSheet(), red ? redBorder : QString()) << context.toStdString();
        EXPECT_EQ(dialog.abuseMessage(), QString::fromLatin1(report));
    }
}

TEST(ReportAbuseDialog, correctingTheAddressClearsTheBorderAndEmptyingItDisablesSend)
{
    ReportAbuseDialog dialog(nullptr, nullptr, nullptr);
    dialog.form().teReport->setPlainText(QStringLiteral("Kopiert"));
    QLineEdit* mail = dialog.form().leMailAddress;
    // Five letters after the last dot are one too many. Taking one away below gives four, the
    // longest ending allowed, which must clear the border and enable Send at once.
    mail->setText(QStringLiteral("teacher@school.abcde"));
    EXPECT_EQ(mail->styleSheet(), redBorder);
    mail->setText(QStringLiteral("teacher@school.abcd"));
    EXPECT_EQ(mail->styleSheet(), QString());
    EXPECT_TRUE(dialog.form().btnSend->isEnabled());
    mail->clear();
    EXPECT_EQ(mail->styleSheet(), QString());
    EXPECT_FALSE(dialog.form().btnSend->isEnabled());
    // The other half of the condition: with the report emptied, even a valid address leaves Send
    // disabled.
    dialog.form().teReport->clear();
    mail->setText(QStringLiteral("teacher@school.de"));
    EXPECT_FALSE(dialog.form().btnSend->isEnabled());
}

TEST(ReportAbuseDialog, worksheetLineNamesCategoryNameAndIdAsPlainText)
{
    const auto client = std::make_shared<FakeMarketplaceAL>();
    // Category 12 lies below category 1, yet the line is expected to show only its own name and
    // not the path from "Mathematik". The markup in the name must appear literally.
    client->groupList = {MarketplaceGroup(1, QStringLiteral("Mathematik"),
                                          {MarketplaceGroup(12, QStringLiteral("Bruchrechnen <i>Klasse 6</i>"))})};
    const struct
    {
        unsigned long groupId;
        const char* name;
        const char* line;
    } cases[] = {
        {12, "Brüche & Anteile", "Bruchrechnen <i>Klasse 6</i> / Brüche & Anteile (#4294967301)"},
        {1, "<b>Fett</b>", "Mathematik / <b>Fett</b> (#4294967301)"},
        {99, "Unbekannt", " / Unbekannt (#4294967301)"},
        {0, "Ohne Kategorie", " / Ohne Kategorie (#4294967301)"},
    };
    for (const auto& [groupId, name, line] : cases) {
        ReportAbuseDialog dialog(client, worksheet(4294967301ull, QString::fromUtf8(name), groupId), nullptr);
        const QLabel* label = dialog.form().lblZadozudevId;
        EXPECT_EQ(label->text(), QString::fromUtf8(line)) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
    // Without the client the category stays empty; without a worksheet the placeholder stays.
    std::weak_ptr<FakeMarketplaceAL> gone;
    {
        auto shortLived = std::make_shared<FakeMarketplaceAL>();
        shortLived->groupList = client->groupList;
        gone = shortLived;
        ReportAbuseDialog dialog(shortLived, worksheet(7, QStringLiteral("Blatt"), 12), nullptr);
        EXPECT_EQ(dialog.form().lblZadozudevId->text(), QStringLiteral("Bruchrechnen <i>Klasse 6</i> / Blatt (#7)"));
    }
    EXPECT_TRUE(gone.expired()) << "the dialog keeps no strong hold of the client";
    ReportAbuseDialog placeholder(client, nullptr, nullptr);
    EXPECT_EQ(placeholder.form().lblZadozudevId->text(), QStringLiteral("<Zadozudev Description>"));
}

TEST(ReportAbuseDialog, showsTheReportIconAndATitleTwiceTheFormsSize)
{
    ReportAbuseDialog dialog(nullptr, nullptr, nullptr);
    const QPixmap icon = dialog.form().lblIcon->pixmap(Qt::ReturnByValue);
    ASSERT_FALSE(icon.isNull());
    // A pixmap's size counts device pixels. Divided by the ratio it is 32 x 32 on a high-density
    // screen as well, where the pixmap itself may be 64 x 64.
    EXPECT_EQ(icon.size() / icon.devicePixelRatio(), QSize(32, 32));
    EXPECT_EQ(icon.toImage(),
              test::iconImage(QIcon(QStringLiteral(":/icons/common/report_abuse_32px.png")), QSize(32, 32)));
    const QFont title = dialog.form().lblDialogTitle->font();
    // Measured against another label of the form instead of a fixed number, so the check holds for
    // whatever font size the platform gives.
    EXPECT_EQ(title.pointSize(), 2 * dialog.form().label->font().pointSize());
    EXPECT_TRUE(title.bold());
    EXPECT_EQ(dialog.form().lblDialogTitle->text(), QStringLiteral("Report a Zadozudev"));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(dialog.minimumWidth(), 421);
}

} // namespace
} // namespace JXV::marketplace::ui
