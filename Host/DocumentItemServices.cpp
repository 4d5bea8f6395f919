/*
 * Gives the base UI handles for worksheet items, and a search and replace over the worksheet's
 * rich texts. Both classes walk the node tree once, in their constructors, so items added later
 * are not seen. The item helper answers from the maps filled then. The search keeps each match as
 * a text's index with a position in its plain text, and searches afresh after a replacement
 * because positions shift.
 */
#include <Host/DocumentItemServices.h>

#include <Tessel/IHyperlinkItem.h>
#include <Tessel/ITextBoxEditorItem.h>

#include <Plinth/INode.h>

#include <QTextCursor>
#include <QTextDocument>

#include <ostream>

namespace JXV::Host {

using worksheet::model::INode;

namespace {

// Children of a node in order.
template <class F>
void forEachChild(const INode& node, F&& visit)
{
    if (const auto hierarchy = node.hierarchy())
        for (std::size_t i = 0; i < hierarchy->childCount(); ++i)
            visit(hierarchy->child(i));
}

void collectTexts(const std::shared_ptr<INode>& node,
                  std::vector<std::shared_ptr<worksheet::model::IFormattedText>>& texts)
{
    if (const auto editor = std::dynamic_pointer_cast<worksheet::model::ITextBoxEditorItem>(node))
        if (const auto data = editor->editorData())
            texts.push_back(data);
    forEachChild(*node, [&](const auto& child) { collectTexts(child, texts); });
}

} // namespace

DocumentItemHelper::DocumentItemHelper(const std::shared_ptr<INode>& document, std::ostream& out)
    : m_document(document)
    , m_out(out)
{
    int page = 0;
    // Each direct child of the document counts as a page, from 0, and gets no handle itself; only
    // the nodes below it do.
    if (m_document)
        forEachChild(*m_document, [&](const auto& pageNode) { collect(pageNode, page++); });
}

void DocumentItemHelper::collect(const std::shared_ptr<INode>& node, int page)
{
    forEachChild(*node, [&](const std::shared_ptr<INode>& item) {
        // Owned by m_handles, so the handles given out die with the helper.
        auto* handle = new QObject(&m_handles);
        handle->setObjectName(item->type());
        m_items.push_back(handle);
        m_pages[handle] = page;
        if (const auto link = std::dynamic_pointer_cast<worksheet::model::IHyperlinkItem>(item))
            if (!link->url().isEmpty())
                m_links[handle] = link->url();
        collect(item, page);
    });
}

bool DocumentItemHelper::hasItem(QObject* item) const
{
    return m_pages.count(item) != 0;
}

int DocumentItemHelper::pageIndexOfItem(QObject* item) const
{
    const auto found = m_pages.find(item);
    // 0 is also the index of the first page, so hasItem has to tell an unknown handle from an item
    // there.
    return found == m_pages.end() ? 0 : found->second;
}

void DocumentItemHelper::showItemInView(QObject* item, bool select)
{
    if (!hasItem(item)) {
        m_out << "Shows no item\n";
        return;
    }
    m_out << "Shows the " << item->objectName().toStdString() << " on page " << pageIndexOfItem(item) + 1
          << (select ? ", selected" : "") << '\n';
}

void DocumentItemHelper::onLinkListDestroyed()
{
    m_out << "The link list closed\n";
}

bool DocumentItemHelper::containsUnknownSourceItems() const
{
    return false;
}

QList<QListWidgetItem*> DocumentItemHelper::unknownSourceItems(bool* flag) const
{
    if (flag)
        *flag = false;
    return {};
}

std::map<QObject*, QString> DocumentItemHelper::linkedItems() const
{
    return m_links;
}

TextFindAndReplaceController::TextFindAndReplaceController(const std::shared_ptr<INode>& document)
{
    if (document)
        collectTexts(document, m_texts);
}

void TextFindAndReplaceController::find(const QString& text, bool wholeWordsOnly)
{
    m_searched = text;
    m_wholeWords = wholeWordsOnly;
    search();
}

void TextFindAndReplaceController::search()
{
    m_results.clear();
    // -1 stands before the first result, so the next findNext lands on index 0.
    m_current = -1;
    if (m_searched.isEmpty())
        return;
    const QTextDocument::FindFlags flags = m_wholeWords ? QTextDocument::FindWholeWords : QTextDocument::FindFlags();
    // Positions count characters of the document built from the HTML, not of the HTML itself. The
    // replacing methods build it the same way, so that the positions fit.
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        QTextDocument document;
        document.setHtml(QString::fromStdString(m_texts[i]->text()));
        QTextCursor cursor = document.find(m_searched, 0, flags);
        while (!cursor.isNull()) {
            m_results.push_back({i, cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()});
            cursor = document.find(m_searched, cursor, flags);
        }
    }
}

// True only when the step wraps from the last result to the first. With three results the calls
// reach 0, 1 and 2 with false, then 0 with true. Without results it is false as well.
bool TextFindAndReplaceController::findNext()
{
    if (m_results.empty())
        return false;
    ++m_current;
    if (m_current < static_cast<std::ptrdiff_t>(m_results.size()))
        return false;
    m_current = 0;
    return true;
}

int TextFindAndReplaceController::resultCount()
{
    return static_cast<int>(m_results.size());
}

bool TextFindAndReplaceController::replaceCurrent(const QString& replacement)
{
    // Without a current result nothing is replaced; the call only moves to the first one.
    if (m_current < 0 || m_current >= static_cast<std::ptrdiff_t>(m_results.size()))
        return findNext();
    const Result result = m_results[static_cast<std::size_t>(m_current)];
    QTextDocument document;
    document.setHtml(QString::fromStdString(m_texts[result.text]->text()));
    QTextCursor cursor(&document);
    cursor.setPosition(result.position);
    cursor.setPosition(result.position + result.length, QTextCursor::KeepAnchor);
    cursor.insertText(replacement);
    m_texts[result.text]->setText(document.toHtml().toStdString());

    // Go on with the first result after the replaced text.
    search();
    // Matches inside the inserted text are passed over. Replacing aa with aaa at the start of "aa
    // aa" leaves matches at 0 and 4; only 4 is at or past 0 + 3, so it becomes current.
    for (std::size_t i = 0; i < m_results.size(); ++i) {
        const Result& next = m_results[i];
        if (next.text > result.text ||
            (next.text == result.text && next.position >= result.position + replacement.size())) {
            m_current = static_cast<std::ptrdiff_t>(i);
            return false;
        }
    }
    // Nothing lies further on, so this wraps to the first result and returns true for it, as
    // findNext does.
    m_current = m_results.empty() ? -1 : 0;
    return !m_results.empty();
}

void TextFindAndReplaceController::replaceAll(const QString& replacement)
{
    // From the last result back, so the earlier positions stay right.
    for (auto result = m_results.rbegin(); result != m_results.rend(); ++result) {
        QTextDocument document;
        document.setHtml(QString::fromStdString(m_texts[result->text]->text()));
        QTextCursor cursor(&document);
        cursor.setPosition(result->position);
        cursor.setPosition(result->position + result->length, QTextCursor::KeepAnchor);
        cursor.insertText(replacement);
        m_texts[result->text]->setText(document.toHtml().toStdString());
    }
    // A replacement that holds the searched text gives new results here, but is not replaced
    // again.
    search();
}

void ContextHelp::showHelp(int topicId)
{
    m_out << "Help topic " << topicId << '\n';
}

} // namespace JXV::Host
