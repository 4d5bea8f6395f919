#include <Kinetra/scene/Document.h>

#include <Kinetra/scene/IItem.h>
#include <Kinetra/scene/IPage.h>

#include <new>

namespace JXV::Kinetra {

std::shared_ptr<IItem> Document::item(ItemPath path)
{
    return findItem(path);
}

std::shared_ptr<const IItem> Document::item(ItemPath path) const
{
    return findItem(path);
}

// Every failure, wherever it arose, is reported as an invalid path: the whole path when the page
// index was at fault, the rest of it when the page or its items were. Only running out of memory
// passes as it is.
std::shared_ptr<IItem> Document::findItem(ItemPath& path) const
{
    try
    {
        // A page alone names no item, and an empty path names nothing at all.
        if (path.size() < 2 || path.front() >= m_pages.size())
            KINETRA_THROW_BUILT(InvalidItemPathException(path));
        const std::shared_ptr<IPage>& page = m_pages[path.front()];
        path.pop_front();
        if (!page)
            KINETRA_THROW("No page at the path's page index");
        return page->item(path);
    }
    catch (const std::bad_alloc&)
    {
        throw;
    }
    catch (const std::exception&)
    {
        KINETRA_THROW_BUILT(InvalidItemPathException(path));
    }
}

void Document::addPage(const std::shared_ptr<IPage>& page)
{
    if (!page)
        KINETRA_THROW("Invalid page");
    m_pages.push_back(page);
}

std::shared_ptr<IPage> Document::page(std::size_t index)
{
    if (index >= m_pages.size())
        KINETRA_THROW("Invalid page no");
    return m_pages[index];
}

std::shared_ptr<const IPage> Document::page(std::size_t index) const
{
    if (index >= m_pages.size())
        KINETRA_THROW("Invalid page no");
    return m_pages[index];
}

std::vector<std::shared_ptr<IPage>>& Document::pages()
{
    return m_pages;
}

std::vector<std::shared_ptr<const IPage>> Document::pages() const
{
    return {m_pages.begin(), m_pages.end()};
}

std::size_t Document::activePageIdx() const
{
    return m_activePageIdx;
}

void Document::setActivePageIdx(std::size_t index)
{
    m_activePageIdx = index;
}

void Document::sync(SceneEventList& events)
{
    for (const auto& page : m_pages)
        page->sync(events);
}

void to_json(Json& json, const IDocument& document)
{
    json = Json::object();
    json["activePageIdx"] = document.activePageIdx();
    const auto pages = document.pages();
    if (pages.empty())
        return;
    Json& pagesJson = json["pages"] = Json::array();
    for (const auto& page : pages)
    {
        Json pageJson;
        to_json(pageJson, *page);
        pagesJson.push_back(std::move(pageJson));
    }
}

} // namespace JXV::Kinetra
