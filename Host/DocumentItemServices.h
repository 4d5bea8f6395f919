// The host's access to the items of an open worksheet for the base UI, its search and its help.
#pragma once

#include <Hostwork/ITextFindAndReplaceController.h>
#include <Vistrel/IContextHelp.h>
#include <Vistrel/IDocumentItemHelper.h>

#include <QObject>
#include <QString>

#include <iosfwd>
#include <map>
#include <memory>
#include <vector>

namespace JXV::worksheet::model {
class INode;
class IFormattedText;
} // namespace JXV::worksheet::model

namespace JXV::Host {

// The host's access to the items of an open worksheet for the base UI: each item is stood for by a
// QObject handle (named after the item's type) that knows its page. Showing an item prints a line.
class DocumentItemHelper : public uibase::IDocumentItemHelper, public AbstractRegisteredObject
{
public:
    DocumentItemHelper(const std::shared_ptr<worksheet::model::INode>& document, std::ostream& out);

    bool hasItem(QObject* item) const override;
    int pageIndexOfItem(QObject* item) const override;
    void showItemInView(QObject* item, bool select) override;
    void onLinkListDestroyed() override;
    bool containsUnknownSourceItems() const override;
    QList<QListWidgetItem*> unknownSourceItems(bool* flag) const override;
    std::map<QObject*, QString> linkedItems() const override;

    const std::vector<QObject*>& items() const { return m_items; }

private:
    void collect(const std::shared_ptr<worksheet::model::INode>& node, int page);

    std::shared_ptr<worksheet::model::INode> m_document;
    std::ostream& m_out;
    QObject m_handles;
    std::vector<QObject*> m_items;
    std::map<QObject*, int> m_pages;
    std::map<QObject*, QString> m_links;
};

// Searches the plain text of the worksheet's rich texts, page by page, and replaces in them.
class TextFindAndReplaceController : public Hostwork::ITextFindAndReplaceController
{
public:
    explicit TextFindAndReplaceController(const std::shared_ptr<worksheet::model::INode>& document);

    void find(const QString& text, bool wholeWordsOnly) override;
    bool findNext() override;
    int resultCount() override;
    bool replaceCurrent(const QString& replacement) override;
    void replaceAll(const QString& replacement) override;

private:
    struct Result
    {
        std::size_t text;
        int position;
        int length;
    };

    void search();

    std::vector<std::shared_ptr<worksheet::model::IFormattedText>> m_texts;
    QString m_searched;
    bool m_wholeWords = false;
    std::vector<Result> m_results;
    std::ptrdiff_t m_current = -1;
};

// Prints the topics asked for.
class ContextHelp : public uibase::IContextHelp, public AbstractRegisteredObject
{
public:
    explicit ContextHelp(std::ostream& out)
        : m_out(out)
    {
    }
    void showHelp(int topicId) override;

private:
    std::ostream& m_out;
};

} // namespace JXV::Host
