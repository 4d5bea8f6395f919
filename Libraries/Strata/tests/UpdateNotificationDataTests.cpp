/*
 * Checks how an XML update notice becomes an UpdateNotificationData record, and when its claim to
 * be a minor patch is believed. Most tests write a text by hand or with notice, pass it through
 * readNotice, and compare the return value, error text, record and captured warnings. A refused
 * text leaves the record at its defaults, while a parsed notice that lacks required fields still
 * fills in what it had. verifyPatch is also called directly, on a record set up by hand.
 */
#include <Strata/UpdateNotificationData.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using JXV::UpdateNotificationData;

// The patch tables depend on this value: an offered 5.2.3 counts as a patch because its third
// section, 3, is above 1.
const QString kRunningVersion = QStringLiteral("5.2.1");

struct ReadOutcome
{
    bool result = false;
    QString errorMessage;
    // Starts with kind 1 and isValid false, so finding those values after a read shows that the
    // record was not touched.
    UpdateNotificationData data;
    std::vector<std::string> warnings;
};

// The default kind 7 differs from the record's initial 1, which lets a test see whether the read
// got as far as storing it.
ReadOutcome readNotice(const QString& xml, int kind = 7, const QString& currentVersion = kRunningVersion)
{
    // Has to exist before the read, because the warnings are taken from it afterwards.
    const JXV::LogCapture log;
    ReadOutcome outcome;
    outcome.result = UpdateNotificationData::setupFromXml(xml, outcome.data, kind, outcome.errorMessage, currentVersion);
    outcome.warnings = log.warnings();
    return outcome;
}

// A null version leaves out the attribute and a null patch leaves out the element. Both URLs are
// always written, so a notice made here never fails for want of them.
QString notice(const QString& version, const QString& patch = {})
{
    QString xml = QStringLiteral("<Update") + (version.isNull() ? QString() : " version=\"" + version + "\"") +
                  QStringLiteral("><InformationURL>https://example.org/news</InformationURL>"
                                 "<DownloadURL>https://example.org/setup.exe</DownloadURL>");
    // Asks for null rather than empty: an empty but non-null text still writes an IsMinorPatch
    // element.
    if (!patch.isNull())
        xml += "<IsMinorPatch>" + patch + "</IsMinorPatch>";
    return xml + "</Update>";
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The size test must come first. With a shorter text the unsigned subtraction would wrap and
    // compare would throw std::out_of_range.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(UpdateNotificationTest, TheServicesErrorTextIsReportedAndTheRecordLeftAlone)
{
    // The two spellings show that the case of the leading word does not matter.
    for (const QString& text : {QStringLiteral("Error: no such product"), QStringLiteral("ERROR: down for maintenance")}) {
        const ReadOutcome outcome = readNotice(text);
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.errorMessage, text);
        EXPECT_EQ(outcome.data.kind, 1);
        EXPECT_FALSE(outcome.data.isValid);
        // An ASSERT, because the lines below index the first warning and must not run on an empty
        // list.
        ASSERT_EQ(outcome.warnings.size(), 1U);
        EXPECT_TRUE(endsWith(outcome.warnings[0], "Failed to perform update check. Received error message: " + text.toStdString()));
        // The path is matched only up to the opening parenthesis, so what follows it in the log
        // line may change freely.
        EXPECT_NE(outcome.warnings[0].find("Libraries/Strata/src/UpdateNotificationData.cpp("), std::string::npos);
        EXPECT_NE(outcome.warnings[0].find("[setupFromXml] "), std::string::npos);
    }
}

// Success alone does not mean an update is on offer: here the result is true while isValid stays
// false. A text of blanks is different and fails to parse.
TEST(UpdateNotificationTest, AnEmptyAnswerOffersNothing)
{
    const ReadOutcome outcome = readNotice(QString());
    EXPECT_TRUE(outcome.result);
    EXPECT_FALSE(outcome.data.isValid);
    EXPECT_EQ(outcome.data.kind, 1);
    EXPECT_TRUE(outcome.warnings.empty());
}

TEST(UpdateNotificationTest, ACompleteNoticeIsRead)
{
    // The root's name, the extra attribute and the unknown element are ignored, and the first of
    // two InformationURL elements wins.
    const ReadOutcome outcome = readNotice(
        "<?xml version=\"1.0\"?>\n<Answer version=\"5.2.3\" extra=\"x\">\n <Other/>"
        "<InformationURL>https://example.org/a</InformationURL><InformationURL>https://example.org/b</InformationURL>"
        "<DownloadURL>https://example.org/d</DownloadURL></Answer>");
    EXPECT_TRUE(outcome.result);
    EXPECT_TRUE(outcome.data.isValid);
    EXPECT_FALSE(outcome.data.isMinorPatch);
    EXPECT_EQ(outcome.data.kind, 7);
    EXPECT_EQ(outcome.data.version, "5.2.3");
    EXPECT_EQ(outcome.data.informationUrl, "https://example.org/a");
    EXPECT_EQ(outcome.data.downloadUrl, "https://example.org/d");
    EXPECT_TRUE(outcome.warnings.empty());
}

TEST(UpdateNotificationTest, MissingFieldsAreReportedAndWhatWasReadKept)
{
    struct Case
    {
        QString xml;
        bool result;
        QString version;
        QString informationUrl;
        QString downloadUrl;
    };
    // Only the download URL may be absent. Element names are case-sensitive, and text inside a
    // nested element does not count as the field's own.
    const std::vector<Case> cases = {
        {"<U version=\"5.2.3\"><InformationURL>i</InformationURL></U>", true, "5.2.3", "i", ""},
        {"<U><InformationURL>i</InformationURL><DownloadURL>d</DownloadURL></U>", false, "", "i", "d"},
        {"<U version=\"5.2.3\"><DownloadURL>d</DownloadURL></U>", false, "5.2.3", "", "d"},
        {"<U version=\"5.2.3\"><informationurl>i</informationurl></U>", false, "5.2.3", "", ""},
        {"<U version=\"5.2.3\"><InformationURL><b>i</b></InformationURL></U>", false, "5.2.3", "", ""},
    };
    for (const Case& c : cases) {
        const ReadOutcome outcome = readNotice(c.xml);
        EXPECT_EQ(outcome.result, c.result) << c.xml.toStdString();
        EXPECT_EQ(outcome.data.isValid, c.result) << c.xml.toStdString();
        // The kind is stored even when fields are missing, unlike after a parse failure, where it
        // stays 1.
        EXPECT_EQ(outcome.data.kind, 7) << c.xml.toStdString();
        EXPECT_EQ(outcome.data.version, c.version) << c.xml.toStdString();
        EXPECT_EQ(outcome.data.informationUrl, c.informationUrl) << c.xml.toStdString();
        EXPECT_EQ(outcome.data.downloadUrl, c.downloadUrl) << c.xml.toStdString();
        if (!c.result) {
            EXPECT_EQ(outcome.errorMessage, "Retrieved invalid notification fields");
            ASSERT_EQ(outcome.warnings.size(), 1U);
            EXPECT_TRUE(endsWith(outcome.warnings[0], "[setupFromXml] Retrieved invalid notification fields"));
        }
    }
}

TEST(UpdateNotificationTest, APatchClaimHoldsOnlyForAHigherThirdSection)
{
    // isPatch alone cannot tell a notice that made no claim from one whose claim was dropped;
    // withdrawn marks the latter, which logs a warning.
    struct Case
    {
        QString version;
        QString patchText;
        bool isPatch;
        bool withdrawn;
    };
    // Blanks around the 1 are accepted, but "true" is no claim and so brings no warning. Against
    // 5.2.1, 5.3.0 differs in the second section, 5.2.1 is not higher, and 5.2 has no third
    // section to be higher with.
    const std::vector<Case> cases = {
        {"5.2.3", " 1 ", true, false},  {"5.2.3", "1", true, false},    {"5.2.3", "true", false, false},
        {"5.2.3", QString(), false, false}, {"5.3.0", "1", false, true}, {"5.2.1", "1", false, true},
        {"6.2.3", "1", false, true},    {"5.2", "1", false, true},      {"5.2.x", "1", false, true},
    };
    for (const Case& c : cases) {
        const ReadOutcome outcome = readNotice(notice(c.version, c.patchText));
        // A withdrawn claim does not spoil the notice: it stays valid and is merely no longer a
        // patch.
        EXPECT_TRUE(outcome.result) << c.version.toStdString();
        EXPECT_TRUE(outcome.data.isValid);
        EXPECT_EQ(outcome.data.isMinorPatch, c.isPatch) << c.version.toStdString() << " " << c.patchText.toStdString();
        ASSERT_EQ(outcome.warnings.size(), c.withdrawn ? 1U : 0U) << c.version.toStdString();
        if (c.withdrawn) {
            EXPECT_TRUE(endsWith(outcome.warnings[0], "[setupFromXml] Server declared update as minor patch although it "
                                                      "seems to be a major update. Removed the 'patch' tag."));
        }
    }
}

TEST(UpdateNotificationTest, VerifyPatchComparesTheFirstThreeSections)
{
    UpdateNotificationData data;
    data.version = QStringLiteral("5.2.3");
    // The same pair of versions passes in the table below; only the unset isMinorPatch makes it
    // false here.
    EXPECT_FALSE(data.verifyPatch(QStringLiteral("5.2.1")));
    data.isMinorPatch = true;
    const std::vector<std::pair<QString, bool>> cases = {
        {"5.2.1", true}, {"5.2.2", true}, {"5.2.3", false}, {"5.2.4", false}, {"5.1.1", false},
        {"4.2.1", false}, {"5.2", true},  {"", false},      {"5.2.1.9", true},
    };
    for (const auto& [current, expected] : cases)
        EXPECT_EQ(data.verifyPatch(current), expected) << current.toStdString();
}

TEST(UpdateNotificationTest, TextsThatAreNoSmallWellFormedDocumentFailToParse)
{
    const QString deep = QString("<a>").repeated(100000) + QString("</a>").repeated(100000);
    // Properly nested and carrying a version, so its depth is what gets it refused.
    const QString moderatelyDeep =
        QString("<a version=\"5.2.3\">").repeated(1000) + QString("</a>").repeated(1000);
    // Well formed apart from its size: the information URL becomes 10 x 1024 x 1024 = 10,485,760
    // characters.
    const QString huge = notice("5.2.3").replace("https://example.org/news", QString(10 * 1024 * 1024, 'x'));
    // Expands to just 10 x 10 = 100 characters, so the refusal does not depend on a large
    // expansion.
    const QString entities = "<!DOCTYPE U [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                             "<U version=\"5.2.3\"><InformationURL>&b;</InformationURL></U>";
    const std::vector<std::pair<QString, const char*>> cases = {
        {"<U version=\"5.2.3\"><InformationURL>i</U>", "mismatched tags"},
        {"not xml at all", "plain text"},
        {"   ", "white space"},
        {"<U version=\"5.2.3\"/><V/>", "two document elements"},
        {deep, "100,000 levels"},
        {moderatelyDeep, "1,000 levels"},
        {huge, "10 MB"},
        {entities, "document type with entities"},
    };
    for (const auto& [xml, name] : cases) {
        // Made anew for each case, so a slow text cannot use up the time of the next.
        const JXV::ThreadCpuTimer timer;
        const ReadOutcome outcome = readNotice(xml);
        EXPECT_FALSE(outcome.result) << name;
        EXPECT_EQ(outcome.errorMessage, "Failed to parse the update notification string") << name;
        EXPECT_FALSE(outcome.data.isValid) << name;
        EXPECT_EQ(outcome.data.kind, 1) << name;
        ASSERT_EQ(outcome.warnings.size(), 1U) << name;
        EXPECT_TRUE(endsWith(outcome.warnings[0], "[setupFromXml] Failed to parse the update notification string"));
        // Refused before any tree is built: far below what reading it would take.
        EXPECT_LT(timer.milliseconds(), 2000) << name;
    }
}

} // namespace
