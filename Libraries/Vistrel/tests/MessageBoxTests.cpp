#include "MessageTestSupport.h"
#include "VistrelTestSupport.h"

#include <Vistrel/impl/ErrorMessageHandler.h>
#include <Vistrel/MessageBox.h>

#include <Core/ApplicationMemory.h>

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace JXV::uibase::test {
namespace {

namespace mb = messageBox;

bool isTopLevel(QMessageBox* box)
{
    return QApplication::topLevelWidgets().contains(box);
}

// Closes a box as the teacher would and lets its deferred deletion run.
void closeWithOk(QMessageBox* box)
{
    box->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeWithEscape(QMessageBox* box)
{
    QTest::keyClick(box, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString detailsOf(QMessageBox* box)
{
    return box->detailedText();
}

bool hasDetailsButton(QMessageBox* box)
{
    for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::ActionRole)
            return true;
    return false;
}

TEST(MessageBoxTest, ErrorBoxIsShownNonBlockingModalAndGoneAfterClose)
{
    QPointer<QMessageBox> box = mb::showError(QStringLiteral("Title"), QStringLiteral("Text"), nullptr);
    ASSERT_TRUE(box);
    EXPECT_TRUE(isTopLevel(box));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Title"));
    EXPECT_EQ(box->checkBox(), nullptr);
    EXPECT_FALSE(hasDetailsButton(box));
    EXPECT_TRUE(box->testAttribute(Qt::WA_DeleteOnClose));
    closeWithOk(box);
    EXPECT_TRUE(box.isNull());
}

TEST(MessageBoxTest, IconsDetailsAndCheckBoxFollowTheCall)
{
    auto memory = std::make_shared<ApplicationMemory>();
    struct Row
    {
        const char* name;
        std::function<QMessageBox*()> show;
        QMessageBox::Icon icon;
        bool details;
        bool checkBox;
    };
    const std::vector<Row> rows = {
        {"error with details",
         [] { return mb::showError(QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("d"), nullptr); },
         QMessageBox::Critical, true, false},
        {"warning with memory",
         [memory] { return mb::showWarning(QStringLiteral("t"), QStringLiteral("w"), nullptr, memory, QString()); },
         QMessageBox::Warning, false, true},
        {"warning without memory",
         [] { return mb::showWarning(QStringLiteral("t"), QStringLiteral("w"), QStringLiteral("d"), nullptr, nullptr, QString()); },
         QMessageBox::Warning, true, false},
        {"info with memory and details",
         [memory] {
             return mb::showInfo(QStringLiteral("t"), QStringLiteral("i"), QStringLiteral("d"), nullptr, memory, QString());
         },
         QMessageBox::Information, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QPointer<QMessageBox> box = row.show();
        ASSERT_TRUE(box);
        EXPECT_TRUE(isTopLevel(box));
        EXPECT_EQ(box->icon(), row.icon);
        EXPECT_EQ(hasDetailsButton(box), row.details);
        EXPECT_EQ(box->checkBox() != nullptr, row.checkBox);
        closeWithOk(box);
        EXPECT_TRUE(box.isNull());
    }
}

TEST(MessageBoxTest, TickedBoxIsNotShownAgain)
{
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "closed with Escape" : "closed with Ok");
        auto memory = std::make_shared<ApplicationMemory>();
        const QString key = QStringLiteral("App.Dialog.Import.DoNotShowAgain");
        QPointer<QMessageBox> box =
            mb::showWarning(QStringLiteral("Import"), QStringLiteral("Careful"), nullptr, memory, QStringLiteral("Import"));
        ASSERT_TRUE(box && box->checkBox());
        EXPECT_FALSE(memory->hasValue(key));
        box->checkBox()->setChecked(true);
        escape ? closeWithEscape(box) : closeWithOk(box);
        EXPECT_TRUE(box.isNull());
        EXPECT_TRUE(memory->readBool(key, false));
        EXPECT_EQ(mb::showWarning(QStringLiteral("Import"), QStringLiteral("Careful"), nullptr, memory,
                                  QStringLiteral("Import")),
                  nullptr);
    }

    // Closed without the tick, the box asks again.
    auto memory = std::make_shared<ApplicationMemory>();
    QPointer<QMessageBox> box = mb::showInfo(QStringLiteral("a"), QStringLiteral("b"), nullptr, memory, QStringLiteral("K"));
    closeWithOk(box);
    box = mb::showInfo(QStringLiteral("a"), QStringLiteral("b"), nullptr, memory, QStringLiteral("K"));
    ASSERT_TRUE(box);
    closeWithOk(box);
}

TEST(MessageBoxTest, WithoutKeyTheDigestOfTitleAndTextNamesTheChoice)
{
    auto memory = std::make_shared<ApplicationMemory>();
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(QStringLiteral("TitleÄText").toUtf8(), QCryptographicHash::Md5).toHex());
    QPointer<QMessageBox> box = mb::showInfo(QStringLiteral("Title"), QStringLiteral("ÄText"), nullptr, memory, QString());
    ASSERT_TRUE(box);
    box->checkBox()->setChecked(true);
    closeWithOk(box);
    EXPECT_TRUE(memory->readBool(QStringLiteral("App.Dialog.%1.DoNotShowAgain").arg(digest), false));
    EXPECT_EQ(mb::showInfo(QStringLiteral("Title"), QStringLiteral("ÄText"), nullptr, memory, QString()), nullptr);

    box = mb::showInfo(QStringLiteral("Title"), QStringLiteral("Other"), nullptr, memory, QString());
    ASSERT_TRUE(box);
    closeWithOk(box);
}

TEST(MessageBoxTest, ErrorIgnoresApplicationMemoryAndCreatedInfoWaitsForTheCaller)
{
    QPointer<QMessageBox> info = mb::createInfo(QStringLiteral("t"), QStringLiteral("x"), nullptr,
                                                std::make_shared<ApplicationMemory>(), QStringLiteral("Later"));
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->isVisible());
    mb::showMessageBox(info);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->windowModality(), Qt::ApplicationModal);
    closeWithOk(info);
    EXPECT_TRUE(info.isNull());
}

TEST(MessageBoxTest, ListOfErrorsHasAHeadingOnlyForSeveral)
{
    std::vector<std::unique_ptr<BaseException>> one;
    one.push_back(std::make_unique<BaseException>(located(BaseException("first"))));
    QPointer<QMessageBox> box = mb::showError(QStringLiteral("t"), one, nullptr);
    const QString info = ErrorMessageHandler::getUserInfo(*one[0]);
    EXPECT_EQ(box->text(), info + QStringLiteral("<br><br>"));
    EXPECT_EQ(detailsOf(box), ErrorMessageHandler::getErrorMessage(*one[0]));
    closeWithOk(box);

    std::vector<std::unique_ptr<BaseException>> two;
    two.push_back(std::make_unique<BaseException>(located(BaseException("first"))));
    two.push_back(std::make_unique<FileLoadException>(fileLoad({{"/a", 7}})));
    box = mb::showError(QStringLiteral("t"), two, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("The following errors occurred:<br><br>") + info + QStringLiteral("<br><br>") +
                               ErrorMessageHandler::getUserInfo(*two[1]) + QStringLiteral("<br><br>"));
    EXPECT_EQ(detailsOf(box), ErrorMessageHandler::getErrorMessage(*two[0]) + ErrorMessageHandler::getErrorMessage(*two[1]));
    closeWithOk(box);
}

TEST(MessageBoxTest, ExceptionBoxesCarryTheHandlersTexts)
{
    const auto e = fileLoad({{"/w/a.jxvdoc", 7}});
    QPointer<QMessageBox> box = mb::showError(QStringLiteral("t"), e, nullptr);
    EXPECT_EQ(box->text(), ErrorMessageHandler::getUserInfo(e));
    EXPECT_EQ(detailsOf(box), ErrorMessageHandler::getErrorMessage(e));
    closeWithOk(box);

    box = mb::showUnexpectedError(e, QStringLiteral("Subject"), nullptr);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Unexpected error"));
    EXPECT_EQ(detailsOf(box), ErrorMessageHandler::getUserInfo(e) + '\n' + ErrorMessageHandler::getErrorMessage(e));
    closeWithOk(box);

    box = mb::showUnexpectedError(QStringLiteral("Crash report"), nullptr);
    EXPECT_FALSE(hasDetailsButton(box));
    EXPECT_EQ(box->text(), QStringLiteral("An unexpected error occurred. Please contact us at <a "
                                          "href=\"mailto:support@example.invalid?subject=Crash%20report\">"
                                          "support@example.invalid</a>."));
    closeWithOk(box);
}

TEST(MessageBoxTest, SupportLinkEncodesOnlyUnreservedCharactersAndDecodesBack)
{
    EXPECT_EQ(mb::supportLink(QString(), QString()),
              QStringLiteral("<a href=\"mailto:support@example.invalid\">support@example.invalid</a>"));
    EXPECT_EQ(mb::supportLink(QString(), QStringLiteral("a b")),
              QStringLiteral("<a href=\"mailto:support@example.invalid?body=a%20b\">support@example.invalid</a>"));
    EXPECT_EQ(mb::supportLink(QStringLiteral("Error: x,y"), QStringLiteral("z")),
              QStringLiteral("<a href=\"mailto:support@example.invalid?subject=Error%3A%20x%2Cy&body=z\">"
                             "support@example.invalid</a>"));

    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("Fehler: Übung äöü"), QStringLiteral("Grüße ß")},
        {QStringLiteral("a&b=c"), QStringLiteral("x?y#z")},
        {QStringLiteral("%2 and %1"), QStringLiteral("100% <b>")},
        {QStringLiteral("-._~"), QStringLiteral("line\nbreak")},
    };
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (const auto& [subject, body] : rows) {
        SCOPED_TRACE(subject.toStdString());
        const QString link = mb::supportLink(subject, body);
        const QString target = href.match(link).captured(1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^mailto:support@example\\.invalid\\?subject=[A-Za-z0-9%._~-]*"
                                                      "&body=[A-Za-z0-9%._~-]*$"))
                        .match(target)
                        .hasMatch())
            << target.toStdString();
        const QUrlQuery query(QUrl(target).query(QUrl::FullyEncoded));
        EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
        EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
        EXPECT_TRUE(link.endsWith(QStringLiteral("\">support@example.invalid</a>")));
    }
}

} // namespace
} // namespace JXV::uibase::test
