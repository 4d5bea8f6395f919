#include "VistrelTestSupport.h"

#include <Vistrel/IDocumentItemHelper.h>
#include <Vistrel/HyperlinkList.h>

#include <Core/LogCapture.h>

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace JXV::uibase {
namespace {

// Knows the items in its page table; records what it is asked to show.
class FakeItemHelper : public IDocumentItemHelper, public AbstractRegisteredObject
{
public:
    std::map<QObject*, int> pages;
    std::vector<std::pair<QObject*, bool>> shown;
    int destroyedLists = 0;

    bool hasItem(QObject* item) const override { return pages.count(item) != 0; }
    int pageIndexOfItem(QObject* item) const override { return pages.at(item); }
    void showItemInView(QObject* item, bool select) override { shown.emplace_back(item, select); }
    void onLinkListDestroyed() override { ++destroyedLists; }
    bool containsUnknownSourceItems() const override { return false; }
    QList<QListWidgetItem*> unknownSourceItems(bool*) const override { return {}; }
    std::map<QObject*, QString> linkedItems() const override { return {}; }
};

class HyperlinkListTest : public ::testing::Test
{
protected:
    HyperlinkListTest()
    {
        m_helper->pages = {{&m_first, 1}, {&m_second, 4}, {&m_third, 0}};
    }

    QObject m_first, m_second, m_third, m_unknown;
    std::shared_ptr<FakeItemHelper> m_helper = std::make_shared<FakeItemHelper>();
};

TEST_F(HyperlinkListTest, OneUseIsOneRowNamingItsPage)
{
    HyperlinkList list(nullptr);
    list.initialize(m_helper);
    list.addLink(QStringLiteral("https://example.org/a"), &m_first);
    ASSERT_EQ(list.topLevelItemCount(), 1);
    const QTreeWidgetItem* row = list.topLevelItem(0);
    EXPECT_EQ(row->text(0), QStringLiteral("Item on page 2: https://example.org/a"));
    EXPECT_EQ(row->text(1), QStringLiteral("https://example.org/a"));
    EXPECT_EQ(row->data(1, Qt::UserRole).value<QObject*>(), &m_first);
    EXPECT_TRUE(list.isColumnHidden(1));
    EXPECT_TRUE(list.isHeaderHidden());
    // Too long for its row, the text keeps both ends of the address; the tooltip shows it whole.
    EXPECT_EQ(row->toolTip(0), QStringLiteral("https://example.org/a"));
    EXPECT_EQ(list.textElideMode(), Qt::ElideMiddle);
    EXPECT_FALSE(list.wordWrap());
}

TEST_F(HyperlinkListTest, SharedUrlBecomesAGroupWithNumberedChildren)
{
    HyperlinkList list(nullptr);
    list.initialize(m_helper);
    list.addLink(QStringLiteral("https://example.org/A"), &m_first);
    list.addLink(QStringLiteral("HTTPS://EXAMPLE.ORG/a"), &m_second);
    list.addLink(QStringLiteral("https://Example.org/a"), &m_third);
    list.addLink(QStringLiteral("https://other.example"), &m_first);

    ASSERT_EQ(list.topLevelItemCount(), 2);
    const QTreeWidgetItem* group = list.findItem(QStringLiteral("https://example.org/a"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->text(0), QStringLiteral("Link from multiple items: https://example.org/A"));
    EXPECT_FALSE(group->data(1, Qt::UserRole).isValid());
    EXPECT_EQ(group->toolTip(0), QStringLiteral("https://example.org/A"));
    ASSERT_EQ(group->childCount(), 3);
    struct Expected
    {
        QString text;
        QObject* item;
        QString url;
    };
    const std::vector<Expected> children = {
        {QStringLiteral("Item 1 (page 2)"), &m_first, QStringLiteral("https://example.org/A")},
        {QStringLiteral("Item 2 (page 5)"), &m_second, QStringLiteral("HTTPS://EXAMPLE.ORG/a")},
        {QStringLiteral("Item 3 (page 1)"), &m_third, QStringLiteral("https://Example.org/a")},
    };
    // The children sort by their URL text; each keeps the number it was added with.
    for (const auto& [text, item, url] : children) {
        const QTreeWidgetItem* child = nullptr;
        for (int i = 0; i < group->childCount(); ++i) {
            if (group->child(i)->data(1, Qt::UserRole).value<QObject*>() == item)
                child = group->child(i);
        }
        ASSERT_NE(child, nullptr) << text.toStdString();
        EXPECT_EQ(child->text(0), text);
        EXPECT_EQ(child->text(1), url);
        EXPECT_EQ(child->toolTip(0), url);
    }
}

TEST_F(HyperlinkListTest, WithoutHelperOrForUnknownItemsTextsAreTheBareUrl)
{
    HyperlinkList bare(nullptr);
    bare.addLink(QStringLiteral("https://a.example"), &m_first);
    bare.addLink(QStringLiteral("https://a.example"), &m_second);
    ASSERT_EQ(bare.topLevelItemCount(), 1);
    EXPECT_EQ(bare.topLevelItem(0)->child(0)->text(0), QStringLiteral("https://a.example"));
    EXPECT_EQ(bare.topLevelItem(0)->child(1)->text(0), QStringLiteral("https://a.example"));

    HyperlinkList list(nullptr);
    list.initialize(m_helper);
    list.addLink(QStringLiteral("https://b.example"), &m_unknown);
    list.addLink(QStringLiteral("https://c.example"), nullptr);
    EXPECT_EQ(list.findItem(QStringLiteral("https://b.example"))->text(0), QStringLiteral("https://b.example"));
    EXPECT_EQ(list.findItem(QStringLiteral("https://c.example"))->text(0), QStringLiteral("https://c.example"));
}

TEST_F(HyperlinkListTest, ClicksShowTheItemAndAGroupShowsNone)
{
    HyperlinkList list(nullptr);
    list.initialize(m_helper);
    list.addLink(QStringLiteral("https://a.example"), &m_first);
    list.addLink(QStringLiteral("https://b.example"), &m_second);
    list.addLink(QStringLiteral("https://b.example"), &m_third);

    Q_EMIT list.itemClicked(list.findItem(QStringLiteral("https://a.example")), 0);
    Q_EMIT list.itemClicked(list.findItem(QStringLiteral("https://b.example")), 0);
    Q_EMIT list.itemClicked(list.findItem(QStringLiteral("https://b.example"))->child(1), 0);
    const std::vector<std::pair<QObject*, bool>> expected = {{&m_first, true}, {nullptr, true}, {&m_third, true}};
    EXPECT_EQ(m_helper->shown, expected);
}

TEST_F(HyperlinkListTest, NoCallAfterTheHelperIsGone)
{
    std::weak_ptr<FakeItemHelper> watch = m_helper;
    {
        HyperlinkList list(nullptr);
        list.initialize(m_helper);
        list.addLink(QStringLiteral("https://a.example"), &m_first);
        m_helper.reset();
        EXPECT_TRUE(watch.expired());
        Q_EMIT list.itemClicked(list.topLevelItem(0), 0);
        list.addLink(QStringLiteral("https://b.example"), &m_first);
        EXPECT_EQ(list.findItem(QStringLiteral("https://b.example"))->text(0), QStringLiteral("https://b.example"));
    }

    auto helper = std::make_shared<FakeItemHelper>();
    {
        HyperlinkList list(nullptr);
        list.initialize(helper);
    }
    EXPECT_EQ(helper->destroyedLists, 1);
}

TEST_F(HyperlinkListTest, OpensOnlyWebAndMailLinksAndLogsNoQueryOrUser)
{
    test::UrlRecorder recorder;
    LogCapture capture;
    HyperlinkList list(nullptr);
    list.openSelectedLink();
    EXPECT_TRUE(recorder.opened.empty()) << "nothing selected";

    const std::vector<QString> urls = {
        QStringLiteral("https://user:secret@example.org/path/page?token=abc#frag"),
        QStringLiteral("mailto:teacher@example.org"),
        QStringLiteral("file:///etc/passwd"),
        QStringLiteral("smb://server/share"),
        QStringLiteral("javascript:alert(1)"),
        QStringLiteral("custom-scheme://x"),
    };
    for (const QString& url : urls)
        list.addLink(url, nullptr);
    for (const QString& url : urls) {
        list.clearSelection();
        list.findItem(url)->setSelected(true);
        list.actions().front()->trigger();
    }
    ASSERT_EQ(recorder.opened.size(), 2u);
    EXPECT_EQ(recorder.opened[0].host(), QStringLiteral("example.org"));
    EXPECT_EQ(recorder.opened[1].scheme(), QStringLiteral("mailto"));

    const std::string log = test::logText(capture);
    EXPECT_NE(log.find("Url: https://example.org/path/page"), std::string::npos) << log;
    EXPECT_NE(log.find("openUrl"), std::string::npos);
    for (const char* hidden : {"secret", "token", "abc", "frag", "user:"})
        EXPECT_EQ(log.find(hidden), std::string::npos) << hidden;
    EXPECT_NE(log.find("'smb'"), std::string::npos) << "the refusal names the scheme";
}

TEST_F(HyperlinkListTest, OpenLinkOnAGroupOpensTheGroupsUrl)
{
    test::UrlRecorder recorder;
    HyperlinkList list(nullptr);
    list.addLink(QStringLiteral("https://a.example/x"), &m_first);
    list.addLink(QStringLiteral("https://A.example/x"), &m_second);
    list.topLevelItem(0)->setSelected(true);
    list.openSelectedLink();
    ASSERT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(recorder.opened[0], QUrl(QStringLiteral("https://a.example/x")));
}

TEST_F(HyperlinkListTest, FiveThousandUsesOfOneUrl)
{
    HyperlinkList list(nullptr);
    list.initialize(m_helper);
    std::vector<QObject> items(5000);
    for (auto& item : items)
        list.addLink(QStringLiteral("https://same.example"), &item);
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_EQ(list.topLevelItem(0)->childCount(), 5000);
    EXPECT_EQ(list.topLevelItem(0)->child(4999)->text(0), QStringLiteral("https://same.example"));
}

} // namespace
} // namespace JXV::uibase
